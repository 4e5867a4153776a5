/*
 * Reads and writes length-prefixed messages over C streams. read_message() takes header lines up
 * to the empty one, keeps the content length, checks it against the limit and only then allocates
 * and reads the body; write_message() sends the same form.
 */
#include "transport.hpp"

#include <cstdlib>
#include <cstring>

namespace zqdlsp {

namespace {

// One header line without its CR LF; false at the end of the input.
bool read_header_line(std::FILE* in, std::string& line) {
  line.clear();
  for (int c; (c = std::fgetc(in)) != EOF;) {
    if (c == '\n') {
      if (!line.empty() && line.back() == '\r') line.pop_back();
      return true;
    }
    // a header is short: anything longer is no header
    if (line.size() > 1024) return true;
    line.push_back(static_cast<char>(c));
  }
  return !line.empty();
}

}  // namespace

ReadResult read_message(std::FILE* in) {
  std::string line;
  long long length = -1;
  bool any = false;
  while (read_header_line(in, line)) {
    any = true;
    if (line.empty()) break;
    constexpr char name[] = "content-length:";
    if (line.size() > sizeof name - 1 && strncasecmp(line.c_str(), name, sizeof name - 1) == 0) {
      char* end = nullptr;
      // An overflowing number comes back as the largest long long, which the size limit below then
      // turns down. An end that hasn't moved means there were no digits.
      length = std::strtoll(line.c_str() + sizeof name - 1, &end, 10);
      if (end == line.c_str() + sizeof name - 1 || length < 0) return {ReadStatus::bad_header, {}};
    }
  }
  // Input that stops before any header is an ordinary end; headers without a length are an error.
  if (!any) return {ReadStatus::end_of_input, {}};
  if (length < 0) return {ReadStatus::bad_header, {}};
  if (static_cast<unsigned long long>(length) > largest_message) return {ReadStatus::too_large, {}};
  std::string body(static_cast<std::size_t>(length), '\0');
  if (std::fread(body.data(), 1, body.size(), in) != body.size())
    return {ReadStatus::end_of_input, {}};
  return {ReadStatus::message, std::move(body)};
}

bool write_message(std::FILE* out, const std::string& body) {
  std::fprintf(out, "Content-Length: %zu\r\n\r\n", body.size());
  std::fwrite(body.data(), 1, body.size(), out);
  return std::fflush(out) == 0 && !std::ferror(out);
}

}  // namespace zqdlsp
