#include "diagnostics_report.hpp"

#include <cstdio>
#include <cstring>

#include "zqd/events.hpp"

namespace zqdc {

namespace {

// The length of the valid UTF-8 sequence at `at`, or 0.
std::size_t utf8_length(const std::string& text, std::size_t at) {
  auto byte = [&](std::size_t i) { return static_cast<unsigned char>(text[i]); };
  unsigned char first = byte(at);
  std::size_t length = first >= 0xf0 && first <= 0xf4 ? 4
                       : first >= 0xe0                ? 3
                       : first >= 0xc2                ? 2
                                                      : 0;
  if (length == 0 || at + length > text.size()) return 0;
  for (std::size_t i = 1; i < length; ++i)
    if ((byte(at + i) & 0xc0) != 0x80) return 0;
  return length;
}

// A JSON string: quotes, backslashes and control bytes escaped, and any byte
// that is no valid UTF-8 written as U+FFFD, so that the document stays valid.
std::string json_string(const std::string& text) {
  std::string out = "\"";
  for (std::size_t i = 0; i < text.size(); ++i) {
    auto c = static_cast<unsigned char>(text[i]);
    if (c == '"' || c == '\\') {
      out += '\\';
      out += static_cast<char>(c);
    } else if (c < 0x20) {
      char escape[8];
      std::snprintf(escape, sizeof escape, "\\u%04x", c);
      out += escape;
    } else if (c < 0x80) {
      out += static_cast<char>(c);
    } else if (std::size_t length = utf8_length(text, i)) {
      out.append(text, i, length);
      i += length - 1;
    } else {
      out += "\\ufffd";
    }
  }
  return out + '"';
}

std::string json_part(const zqd::Diagnostic& d) {
  if (d.part) return json_string(std::string(1, zqd::part_letter(*d.part)));
  return d.every_part ? "\"every part\"" : "null";
}

std::string json_diagnostic(const zqd::Diagnostic& d) {
  return "{\"severity\": " + json_string(d.severity == zqd::Severity::error ? "error" : "warning") +
         ", \"code\": " + json_string(d.code) + ", \"message\": " + json_string(d.message) +
         ", \"part\": " + json_part(d) + ", \"line\": " + std::to_string(d.line) +
         ", \"first_column\": " + std::to_string(d.first_column) +
         ", \"last_column\": " + std::to_string(d.last_column) + "}";
}

}  // namespace

void DiagnosticsReport::begin(const std::string& source, const std::string& song) {
  sources_.push_back({source, song, false, {}});
}

void DiagnosticsReport::diagnostic(const zqd::Diagnostic& diagnostic) {
  if (json_) {
    sources_.back().diagnostics.push_back(diagnostic);
  } else {
    std::fprintf(stderr, "%s\n", zqd::format_diagnostic(sources_.back().file, diagnostic).c_str());
  }
}

void DiagnosticsReport::file_error(const char* console_message, const char* code,
                                   const char* action, int error, const std::string& path) {
  const std::string& about = path.empty() ? sources_.back().file : path;
  std::string message = action;
  if (error != 0) message += std::string(": ") + std::strerror(error);
  if (json_) {
    zqd::Diagnostic diagnostic{zqd::Severity::error, code, 0, 0, 0, message, std::nullopt, false};
    sources_.back().diagnostics.push_back(std::move(diagnostic));
    return;
  }
  if (*console_message) std::fprintf(stderr, "%s %s\n", console_message, about.c_str());
  std::fprintf(stderr, "%s: error: %s\n", about.c_str(), message.c_str());
}

void DiagnosticsReport::written() {
  sources_.back().written = true;
}

void DiagnosticsReport::program_error(const char* code, const std::string& message) {
  if (json_) {
    program_errors_.push_back({zqd::Severity::error, code, 0, 0, 0, message, std::nullopt, false});
  } else {
    std::fprintf(stderr, "zqdc: error: %s\n", message.c_str());
  }
}

void DiagnosticsReport::finish() {
  if (!json_) return;
  std::string out = "{\"format\": \"zqdc-diagnostics\", \"version\": 1, \"sources\": [";
  for (std::size_t i = 0; i < sources_.size(); ++i) {
    const Source& source = sources_[i];
    out += i ? ",\n  " : "\n  ";
    out += "{\"file\": " + json_string(source.file) +
           ", \"song_file\": " + json_string(source.song) +
           ", \"written\": " + (source.written ? "true" : "false") + ", \"diagnostics\": [";
    for (std::size_t j = 0; j < source.diagnostics.size(); ++j)
      out += (j ? ",\n    " : "\n    ") + json_diagnostic(source.diagnostics[j]);
    out += "]}";
  }
  out += "],\n \"errors\": [";
  for (std::size_t i = 0; i < program_errors_.size(); ++i)
    out += (i ? ", " : "") + json_diagnostic(program_errors_[i]);
  out += "]}\n";
  std::fputs(out.c_str(), stderr);
}

}  // namespace zqdc
