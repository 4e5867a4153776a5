// Where zqdc's diagnostics go: lines in the GNU form on standard error, or,
// with --diagnostics-format=json, one JSON document for the whole run
// (docs/diagnostics.md gives its schema), with each diagnostic in the core's
// own JSON form: zqdc stays free of dependencies.
#pragma once

#include <string>
#include <vector>

#include "zqd/diagnostic.hpp"
#include "zqd/json.hpp"

namespace zqdc {

class DiagnosticsReport {
 public:
  explicit DiagnosticsReport(bool json) : json_(json) {}

  // The diagnostics that follow are about this source and its song file.
  void begin(const std::string& source, const std::string& song);
  void diagnostic(const zqd::Diagnostic& diagnostic);
  // A file that can't be read or written: the console message ("Can't open
  // file"), then the diagnostic with the system's reason for `error`, about
  // `path` (the source when empty).
  void file_error(const char* console_message, const char* code, const char* action, int error,
                  const std::string& path = "");
  void written();
  // A failure that is about no source.
  void program_error(const char* code, const std::string& message);
  // Writes the JSON document, when there is one.
  void finish();

 private:
  struct Source {
    std::string file, song;
    bool written = false;
    std::vector<zqd::Diagnostic> diagnostics;
  };

  bool json_;
  std::vector<Source> sources_;
  std::vector<zqd::Diagnostic> program_errors_;
};

}  // namespace zqdc
