#include "text/source_text.hpp"

#include <cstring>

namespace zqd::text {

namespace {

const char* find(std::string_view text, char c) {
  return static_cast<const char*>(std::memchr(text.data(), c, text.size()));
}

}  // namespace

LineReader::LineReader(std::string_view raw) : rest_(raw) {
  if (const char* ctrl_z = find(raw, '\x1a')) rest_ = raw.substr(0, ctrl_z - raw.data());
}

bool LineReader::peek(std::string_view& raw_line) {
  if (!has_pending_) {
    if (rest_.empty()) return false;
    const char* end = find(rest_, '\n');
    std::size_t length = end ? static_cast<std::size_t>(end - rest_.data()) : rest_.size();
    pending_ = rest_.substr(0, length);
    rest_.remove_prefix(end ? length + 1 : length);
    has_pending_ = true;
  }
  raw_line = pending_;
  return true;
}

void LineReader::skip() {
  has_pending_ = false;
  ++number_;
}

bool LineReader::next(std::string_view& line) {
  if (!peek(line)) return false;
  skip();
  was_decoded_ = find(line, '\r') != nullptr;
  if (was_decoded_) {
    decoded_.clear();
    for (std::size_t i = 0; i < line.size(); ++i) {
      // the byte after a CR is delivered in its place, even when it is a CR too
      if (line[i] == '\r' && ++i == line.size()) break;
      decoded_.push_back(line[i]);
    }
    line = decoded_;
  }
  if (const char* nul = find(line, '\0')) line = line.substr(0, nul - line.data());
  return true;
}

}  // namespace zqd::text
