# What the command-level test scripts share: a scratch folder removed at the
# end, named checks that count and report, and the summary that sets the
# exit status. Source it, then cd "$work".
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
passed=0
failed=0

check() {  # check NAME CONDITION...: shows the last run's out and err on failure
  local name=$1
  shift
  if "$@"; then
    passed=$((passed + 1))
  else
    failed=$((failed + 1))
    echo "FAIL: $name"
    echo "  stdout: $(head -c 300 out 2>/dev/null)"
    echo "  stderr: $(head -c 600 err 2>/dev/null)"
  fi
}

is() { [ "$1" = "$2" ]; }

summary() {
  echo "$passed passed, $failed failed"
  [ "$failed" -eq 0 ]
}
