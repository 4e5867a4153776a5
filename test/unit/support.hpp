// Helpers shared by the unit tests: compile MML lines and take the song file
// apart again by its header.
#pragma once

#include <gtest/gtest.h>

#include <array>
#include <cstdint>
#include <string>
#include <vector>

#include "zqd/compile.hpp"

namespace zqd::test {

using Bytes = std::vector<std::uint8_t>;

// The records of each part, without their end-of-part records.
inline std::array<Bytes, 10> part_streams(const Bytes& song) {
  std::array<Bytes, 10> parts;
  auto offset = [&](std::size_t field) {
    return std::size_t{song.at(field)} << 8 | song.at(field + 1);
  };
  for (std::size_t part = 0; part < 10; ++part) {
    std::size_t end = (part < 9 ? offset(2 * part + 2) : offset(22)) - 2;
    parts[part].assign(song.begin() + static_cast<long>(offset(2 * part)),
                       song.begin() + static_cast<long>(end));
  }
  return parts;
}

// A source with a short title and timer B line in front of `mml`.
inline std::string source_of(const std::string& mml) {
  return "test\n100\n" + mml;
}

// The part streams of a source that must compile.
inline std::array<Bytes, 10> compile_parts(const std::string& mml) {
  Outcome outcome = compile(source_of(mml));
  EXPECT_TRUE(outcome.ok) << (outcome.diagnostics.empty() ? "" : outcome.diagnostics[0].message);
  if (!outcome.ok) return {};
  return part_streams(outcome.song);
}

// Part A's records of one line of MML, compiled as a line of part A.
inline Bytes part_a_records(const std::string& line) {
  return compile_parts("A " + line)[0];
}

struct RecordCase {
  std::string line;  // compiled as a line of part A
  Bytes records;
};

inline void expect_records(std::initializer_list<RecordCase> cases) {
  for (const RecordCase& c : cases) {
    SCOPED_TRACE(c.line);
    EXPECT_EQ(part_a_records(c.line), c.records);
  }
}

// A line of MML that must fail, and where.
struct ErrorCase {
  std::string mml;
  std::size_t line;
  std::size_t column;
  std::string message;  // the whole diagnostic message
};

// The message as the programs print it, behind "error: " or "warning: ".
inline std::string printed_message(const Diagnostic& diagnostic) {
  std::string line = format_diagnostic("", diagnostic);
  return line.substr(
      line.find(
          ": ",
          line.find(diagnostic.severity == Severity::error ? ": error: " : ": warning: ") + 1) +
      2);
}

struct ExpectedDiagnostic {
  Severity severity;
  std::size_t line;
  std::size_t column;
  std::string message;  // as printed
};

inline void expect_diagnostic(const Diagnostic& actual, const ExpectedDiagnostic& expected) {
  EXPECT_EQ(actual.severity, expected.severity);
  EXPECT_EQ(actual.line, expected.line);
  EXPECT_EQ(actual.first_column, expected.column);
  EXPECT_EQ(printed_message(actual), expected.message);
}

// A compile that stopped: "error", no song file and exactly this one error.
inline void expect_failure(const Outcome& outcome, std::size_t line, std::size_t column,
                           const std::string& message) {
  EXPECT_FALSE(outcome.ok);
  EXPECT_TRUE(outcome.song.empty());
  EXPECT_EQ(outcome.console, "error\n");
  ASSERT_EQ(outcome.diagnostics.size(), 1u);
  expect_diagnostic(outcome.diagnostics[0], {Severity::error, line, column, message});
}

inline void expect_error(const ErrorCase& c) {
  SCOPED_TRACE(c.mml);
  expect_failure(compile(source_of(c.mml)), c.line, c.column, c.message);
}

}  // namespace zqd::test
