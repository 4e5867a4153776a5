// The Language Server Protocol's framing: a header of "Content-Length: N"
// lines ended by an empty line, then N bytes of JSON.
#pragma once

#include <cstddef>
#include <cstdio>
#include <string>

namespace zqdlsp {

// A message body no larger than this is read; a larger one ends the server.
constexpr std::size_t largest_message = std::size_t{64} << 20;

enum class ReadStatus { message, end_of_input, too_large, bad_header };

struct ReadResult {
  ReadStatus status;
  std::string body;
};

ReadResult read_message(std::FILE* in);
// Writes one message and flushes; false when the output failed.
bool write_message(std::FILE* out, const std::string& body);

}  // namespace zqdlsp
