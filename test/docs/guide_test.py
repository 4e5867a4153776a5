#!/usr/bin/python3
"""The guide's sessions, run: every ```console block of docs/guide.md is a
shell session whose "$ " lines are run in a scratch folder holding the
guide's examples, and whose other lines are what they must print.

usage: guide_test.py BUILD_DIR [--update]   (--update writes what they print)"""
import os
import re
import shutil
import subprocess
import sys
import tempfile

build = os.path.abspath(sys.argv[1])
update = "--update" in sys.argv
root = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "..")
guide_path = os.path.join(root, "docs", "guide.md")
work = tempfile.mkdtemp()
for name in os.listdir(os.path.join(root, "docs", "guide")):
    shutil.copy(os.path.join(root, "docs", "guide", name), work)
env = dict(os.environ, PATH=build + os.pathsep + os.environ["PATH"])


def run(command):
    done = subprocess.run(["bash", "-c", command], cwd=work, env=env,
                          stdout=subprocess.PIPE, stderr=subprocess.STDOUT, text=True)
    return done.stdout.rstrip("\n").split("\n") if done.stdout else []


text = open(guide_path).read()
out, failures = [], []
for block in re.split(r"(```console\n.*?```)", text, flags=re.S):
    if not block.startswith("```console"):
        out.append(block)
        continue
    lines = block.split("\n")[1:-1]
    rebuilt = ["```console"]
    i = 0
    while i < len(lines):
        command = lines[i][2:]
        expected = []
        i += 1
        while i < len(lines) and not lines[i].startswith("$ "):
            expected.append(lines[i])
            i += 1
        actual = run(command)
        rebuilt += ["$ " + command] + actual
        if actual != expected:
            failures.append(f"$ {command}\n  expected:\n    " + "\n    ".join(expected) +
                            "\n  printed:\n    " + "\n    ".join(actual))
    out.append("\n".join(rebuilt + ["```"]))
if update:
    open(guide_path, "w").write("".join(out))
elif failures:
    print("\n".join(failures))
    sys.exit(1)
print("guide: every session prints what the guide says")
