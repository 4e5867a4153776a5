// The number readers and the error stop.
//
// A reader starts one column after the one it is entered on (the command
// character, the '%' of a length, the '-' of a pitch bend) and leaves
// `mmlstringpos` on the first column it did not take. Only the characters
// 0 to 9 are digits: a sign, a blank or a point ends a number, and so does
// the end of the line. Digits beyond the most a reader takes stay in the line
// for the scanner, which passes over them.
#include "mml/interpreter.hpp"

namespace zqd::mml {

namespace {

bool is_digit(char c) {
  return c >= '0' && c <= '9';
}

}  // namespace

// Up to `most` digits after the current column; -1, with the column on the
// character found, when the first is no digit.
int Interpreter::read_digits(int most) {
  mmlstringpos += 1;
  if (!is_digit(here())) return -1;
  int value = 0;
  for (int taken = 0; taken < most && is_digit(here()); ++taken) {
    value = value * 10 + (here() - '0');
    mmlstringpos += 1;
  }
  return value;
}

// number3: digit [digit [digit]]      -- a missing number is the error stop
int Interpreter::GetThreeDigits() {
  int value = read_digits(3);
  if (value < 0) missing_number("a number of 1 to 3 digits");
  return value;
}

// count: [digit [digit [digit]]]      -- no digit counts as 0
int Interpreter::GetThreeDigits2() {
  return std::max(read_digits(3), 0);
}

// number2: digit [digit]              -- a missing number is the error stop
int Interpreter::GetTwoDigits() {
  int value = read_digits(2);
  if (value < 0) missing_number("a number of 1 or 2 digits");
  return value;
}

// One character after the command, taken whether it is a digit or not; -1
// when it is not. The command decides what a non-digit means.
int Interpreter::single_digit_read() {
  char c = at(mmlstringpos + 1);
  mmlstringpos += 2;
  return is_digit(c) ? c - '0' : -1;
}

// The command as written up to where its number should begin: "t", "c+%", "!-".
std::string_view Interpreter::command_text() const {
  return Buffer.substr(command_column_ - 1, mmlstringpos - command_column_);
}

void Interpreter::missing_number(const char* expected) {
  error_stop(mmlstringpos, "'" + std::string(command_text()) + "' needs " + expected + ", found " +
                               describe_character(here()));
}

void Interpreter::error_stop(std::size_t column, const std::string& message) {
  Diagnostic diagnostic{Severity::error, line_number_, column, message};
  // a line without a part letter fails in the first part that compiles it
  if (in_every_part_) {
    diagnostic.message += std::string(" (part ") + songfile::part_letter(currentchannel) + ")";
  }
  stop(std::move(diagnostic));
}

void Interpreter::stop(Diagnostic diagnostic) {
  report_.console += "error\n";
  report_.diagnostics.push_back(std::move(diagnostic));
  throw ErrorStop{};
}

void Interpreter::warning(std::size_t column, const std::string& message) {
  // a line in every part would say the same thing ten times
  if (!in_every_part_ || currentchannel == 0) {
    report_.diagnostics.push_back({Severity::warning, line_number_, column, message});
  }
}

}  // namespace zqd::mml
