// The number readers and the error stop.
//
// A reader starts at the cursor, right behind the command character (or the
// '%' of a length, or the '-' of a pitch bend), and leaves the cursor on the
// first character it did not take. Only the characters 0 to 9 are digits: a
// sign, a blank or a point ends a number, and so does the end of the line.
// Digits beyond the most a reader takes are passed over.
#include "mml/interpreter.hpp"

namespace zqd::mml {

// number3: digit [digit [digit]]      -- a missing number is the error stop
int Interpreter::read_number3() {
  int value = cursor_.digits(3);
  if (value < 0) missing_number("a number of 1 to 3 digits");
  return value;
}

// count: [digit [digit [digit]]]      -- no digit counts as 0
int Interpreter::read_count() {
  cursor_.advance();
  return std::max(cursor_.digits(3), 0);
}

// number2: digit [digit]              -- a missing number is the error stop
int Interpreter::read_number2() {
  int value = cursor_.digits(2);
  if (value < 0) missing_number("a number of 1 or 2 digits");
  return value;
}

// digit: any-character      -- taken whether it is a digit or not; -1 when
// it is not, and the command decides what that means
int Interpreter::read_digit() {
  cursor_.advance();
  char c = cursor_.take_any();
  return is_digit(c) ? c - '0' : -1;
}

void Interpreter::missing_number(const char* expected) {
  // the command as written up to where its number should begin: "t", "c+%", "!-"
  std::string command(cursor_.text_from(command_start_));
  error_stop(
      "missing-number", cursor_.column(),
      "'" + command + "' needs " + expected + ", found " + describe_character(cursor_.peek()));
}

Diagnostic Interpreter::diagnostic_here(Severity severity, std::string code, std::size_t column,
                                        std::string message) const {
  Diagnostic diagnostic{severity,     std::move(code), source_.line_number(line_offset_),
                        column,       column,          std::move(message),
                        std::nullopt, every_part_};
  if (severity == Severity::error || !every_part_) diagnostic.part = part_;
  return diagnostic;
}

void Interpreter::error_stop(std::string code, std::size_t column, std::string message) {
  if (observer_) report_command(*command_start_, writer_.position(), true);
  stop(diagnostic_here(Severity::error, std::move(code), column, std::move(message)));
}

void Interpreter::stop(Diagnostic diagnostic) {
  report_.console += "error\n";
  report_.diagnostics.add(std::move(diagnostic));
  throw ErrorStop{};
}

void Interpreter::warning(Warning warning, const char* first, const char* last,
                          std::string message) {
  // a line in every part would say the same thing ten times
  if (every_part_ && part_ != 0) return;
  warning_at(warning, line_offset_, cursor_.column_of(first), cursor_.column_of(last),
             std::move(message), every_part_);
}

void Interpreter::warning_at(Warning warning, std::size_t line_offset, std::size_t first,
                             std::size_t last, std::string message, bool every_part) {
  if (!asked_.contains(warning)) return;
  Diagnostic diagnostic = warning_diagnostic(warning, source_.line_number(line_offset), first, last,
                                             std::move(message));
  if (!every_part) diagnostic.part = part_;
  diagnostic.every_part = every_part;
  report_.diagnostics.add(std::move(diagnostic));
}

}  // namespace zqd::mml
