/*
 * Prints diagnostics to standard error as they come, or in JSON mode keeps them by source until
 * finish() writes them all as one document. begin() has to come before the calls about a source,
 * since they work on the last entry of sources_; program_error() needs no source.
 */
#include "diagnostics_report.hpp"

#include <cstdio>
#include <cstring>

namespace zqdc {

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
  // With "song.mml" as the source, the action "can't read the source" and ENOENT, the text is
  // "song.mml: error: can't read the source: No such file or directory". An error of 0 leaves out
  // the reason, and an empty console_message its line.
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
    // Each entry puts the separator before itself, so the first has no comma, none trails, and an
    // empty list is still valid JSON.
    out += i ? ",\n  " : "\n  ";
    out += "{\"file\": " + zqd::json_string(source.file) +
           ", \"song_file\": " + zqd::json_string(source.song) +
           ", \"written\": " + (source.written ? "true" : "false") + ", \"diagnostics\": [";
    for (std::size_t j = 0; j < source.diagnostics.size(); ++j)
      out += (j ? ",\n    " : "\n    ") + zqd::diagnostic_json(source.diagnostics[j]);
    out += "]}";
  }
  out += "],\n \"errors\": [";
  for (std::size_t i = 0; i < program_errors_.size(); ++i)
    out += (i ? ", " : "") + zqd::diagnostic_json(program_errors_[i]);
  out += "]}\n";
  std::fputs(out.c_str(), stderr);
}

}  // namespace zqdc
