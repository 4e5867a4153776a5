#include "text/source_text.hpp"

#include <cstring>

namespace zqd::text {

namespace {

constexpr char ctrl_z = '\x1a';

std::string_view before_ctrl_z(std::string_view raw) {
  return raw.substr(0, raw.find(ctrl_z));
}

}  // namespace

std::string decode_dos_text(std::string_view raw) {
  raw = before_ctrl_z(raw);
  std::string out;
  out.reserve(raw.size());
  for (std::size_t i = 0; i < raw.size(); ++i) {
    // the byte after a CR is delivered in its place, even when it is a CR too
    if (raw[i] == '\r' && ++i == raw.size()) break;
    out.push_back(raw[i]);
  }
  return out;
}

SourceText::SourceText(std::string_view raw) {
  raw = before_ctrl_z(raw);
  if (raw.find('\r') == std::string_view::npos) {
    text_ = raw;  // the common case reads in place, with no copy
  } else {
    decoded_ = decode_dos_text(raw);
    text_ = decoded_;
  }
  std::size_t start = 0;
  while (start < text_.size()) {
    std::size_t end = text_.find('\n', start);
    if (end == std::string_view::npos) end = text_.size();
    std::string_view whole = text_.substr(start, end - start);
    lines_.emplace_back(start, whole.substr(0, whole.find('\0')).size());
    start = end + 1;
  }
}

std::string_view SourceText::line(std::size_t index) const {
  if (index >= lines_.size()) return {};
  return text_.substr(lines_[index].first, lines_[index].second);
}

}  // namespace zqd::text
