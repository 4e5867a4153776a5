// zqdrender [OPTION]... INPUT -o OUTPUT: renders a song file, or an MML
// source compiled in memory, to each of the formats of zqd/formats.hpp (WAV,
// MIDI, a piano-roll SVG), under the playback assumptions of docs/playback.md.
#include <unistd.h>
#include <cerrno>
#include <chrono>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <new>
#include <optional>
#include <stdexcept>
#include <string>

#include "common/atomic_file.hpp"
#include "common/command_line.hpp"
#include "common/file_bytes.hpp"
#include "zqd/compile.hpp"
#include "zqd/formats.hpp"
#include "zqd/playback.hpp"
#include "zqd/song.hpp"
#include "zqd/source_map.hpp"

namespace {

using zqdtools::Option;

const Option output_option{"output", 'o', "FILE",
                           "write the rendering to FILE (- for standard output)"};
// "wav, mid or svg"
std::string format_names() {
  std::string names;
  auto formats = zqd::output_formats();
  for (std::size_t i = 0; i < formats.size(); ++i) {
    // The separator goes before each name but the first. With three names, i = 1 adds ", " and i =
    // 2, the last, adds " or ".
    if (i > 0) names += i + 1 == formats.size() ? " or " : ", ";
    names += formats[i].name;
  }
  return names;
}

// The description, then a line on each format.
std::string about_text() {
  std::string text =
      "Render a song file, or an MML source (INPUT ending in .mml), to a WAV file,\n"
      "a MIDI file or a piano-roll SVG, as the preview assumes the song sounds.\n\nFormats:";
  for (const zqd::FormatInfo& format : zqd::output_formats()) {
    text += "\n  " + std::string(format.name) + "  ." + std::string(format.extension) + "  " +
            std::string(format.description);
  }
  return text;
}

// These two strings must stay above format_option and program: namespace-scope objects in one file
// are initialised in the order they are declared, and those below read them.
const std::string format_help = format_names() + " (default: OUTPUT's extension)";
const std::string about = about_text();
const Option format_option{"format", 'f', "FORMAT", format_help};
const Option loops_option{"loops", '\0', "K", "play each part's section after L K more times"};
const Option options[] = {output_option, format_option, loops_option, zqdtools::help_option,
                          zqdtools::version_option};

const zqdtools::ProgramInfo program{"zqdrender", "[OPTION]... INPUT -o OUTPUT", about,
                                    "Exit status: 0 when the rendering was written, 1 otherwise.",
                                    options};

// Set by load_song and looked at by render only after the output is finished; 0 means no failure.
int console_error = 0;  // why the console lines could not be written, once they could not

// main fills this in and checks it before render sees it: the output isn't empty, format isn't
// null and loops is from 0 to 1000.
struct Request {
  std::string input;
  std::string output;
  const zqd::FormatInfo* format = nullptr;
  int loops = 0;
};

// The text after the last dot, unless a slash follows that dot: "a.b/song.mid" gives "mid", but
// "out.d/song" gives "", as its dot belongs to the folder. "-" gives "" too, so standard output
// needs --format.
std::string extension_of(const std::string& path) {
  std::size_t dot = path.rfind('.');
  std::size_t slash = path.rfind('/');
  if (dot == std::string::npos || (slash != std::string::npos && dot < slash)) return "";
  return path.substr(dot + 1);
}

// ".wav, .mid, .svg"
std::string extensions() {
  std::string list;
  for (const zqd::FormatInfo& format : zqd::output_formats())
    list += (list.empty() ? "." : ", .") + std::string(format.extension);
  return list;
}

// The song, compiled first when the input is MML; nothing after a failure,
// which has been reported.
std::optional<zqd::Song> load_song(const Request& request, zqd::SourceMap& sources) {
  // The test is case-sensitive, so "SONG.MML" is read as a song file. main makes the same test for
  // formats that need a source; keep the two alike.
  bool is_mml = request.input.ends_with(".mml");
  zqdtools::FileBytes content(request.input, is_mml ? zqdtools::ReadLimits{.stop_at_ctrl_z = true}
                                                    : zqdtools::ReadLimits{.most = 65537});
  if (!content.ok()) {
    std::fprintf(stderr, "%s: error: can't read the %s: %s\n", request.input.c_str(),
                 is_mml ? "source" : "song file", std::strerror(content.error()));
    return std::nullopt;
  }
  // Declared outside the branch because bytes may come to view it, and read_song uses that view
  // after the branch ends.
  std::vector<std::uint8_t> compiled;
  std::span<const std::uint8_t> bytes(reinterpret_cast<const std::uint8_t*>(content.bytes().data()),
                                      content.bytes().size());
  if (is_mml) {
    // Only this branch passes sources on; for a song file the map stays as render made it.
    zqd::Outcome outcome = zqd::compile(content.bytes(), &sources);
    // standard output may carry the rendering: the console lines go to standard error
    std::FILE* console = request.output == "-" ? stderr : stdout;
    std::fputs(outcome.console.c_str(), console);
    // as with zqdc, a console that can't be written fails the run, not the rendering
    if (std::fflush(console) != 0 && console_error == 0) console_error = errno;
    // Printed before outcome.ok is tested, so the diagnostics of a successful compile are shown as
    // well.
    for (const zqd::Diagnostic& diagnostic : outcome.diagnostics)
      std::fprintf(stderr, "%s\n", zqd::format_diagnostic(request.input, diagnostic).c_str());
    if (!outcome.ok) return std::nullopt;
    compiled = std::move(outcome.song);
    // From here a compiled song takes the same path as one read from a file, including the check
    // by read_song.
    bytes = compiled;
  }
  zqd::ReadResult read = zqd::read_song(bytes);
  if (!read.ok) {
    std::fprintf(stderr, "%s: offset 0x%04zx: %s\n", request.input.c_str(), read.fault.offset,
                 read.fault.message.c_str());
    return std::nullopt;
  }
  // The move is spelled out because returning a member of a local doesn't move by itself; without
  // it the song would be copied.
  return std::move(read.song);
}

// Where the rendering goes as it is made: standard output, or a file put in
// place only once complete.
class RenderOutput {
 public:
  // A null file_ stands for standard output, and each method below chooses its path by it.
  explicit RenderOutput(const std::string& path) : path_(path) {
    if (path != "-") file_ = std::make_unique<zqdtools::AtomicOutput>(path);
  }

  bool open() {
    if (!file_) return true;
    zqdtools::OutputResult opened = file_->open();
    // report returns false, so a failure is printed and becomes the result in one expression.
    return opened.status == zqdtools::OutputStatus::written || report(opened);
  }

  // Returns nothing, so the format's writer isn't told of a failure. On standard output the first
  // error is kept and later blocks are dropped; for a file, the outcome comes from finish.
  void write(std::span<const std::uint8_t> bytes) {
    if (file_) {
      file_->write(bytes);
    } else if (stdout_error_ == 0 &&
               std::fwrite(bytes.data(), 1, bytes.size(), stdout) != bytes.size()) {
      stdout_error_ = errno;
    }
  }

  bool finish() {
    if (file_) {
      zqdtools::OutputResult result = file_->finish();
      return result.status == zqdtools::OutputStatus::written || report(result);
    }
    // The last bytes may still be in the stream's buffer, so success is known only after a flush.
    // An earlier error is kept rather than overwritten.
    if (stdout_error_ == 0 && std::fflush(stdout) != 0) stdout_error_ = errno;
    if (stdout_error_ == 0 && !std::ferror(stdout)) return true;
    std::fprintf(stderr, "zqdrender: error: can't write to standard output: %s\n",
                 std::strerror(stdout_error_));
    return false;
  }

 private:
  bool report(const zqdtools::OutputResult& result) {
    std::fprintf(stderr, "%s: error: can't %s the rendering: %s\n", path_.c_str(),
                 result.status == zqdtools::OutputStatus::cannot_create ? "create" : "write",
                 std::strerror(result.error));
    return false;
  }

  std::string path_;
  std::unique_ptr<zqdtools::AtomicOutput> file_;
  int stdout_error_ = 0;
};

// A bar on standard error while a render takes more than a moment, and only
// when standard error is a terminal.
class ProgressBar {
 public:
  // The clock starts at construction, which render puts just before the format's writer runs, so
  // loading the song doesn't count towards the delay.
  ProgressBar()
      : terminal_(::isatty(STDERR_FILENO) == 1), start_(std::chrono::steady_clock::now()) {}
  ~ProgressBar() {
    // Goes back to the start of the line and clears to its end, so the bar doesn't stay on the
    // terminal.
    if (shown_) std::fputs("\r\033[K", stderr);
  }
  void show(double done) {
    if (!terminal_) return;
    // The delay holds back only the first drawing; once shown, the bar is redrawn on each call.
    if (!shown_ && std::chrono::steady_clock::now() - start_ < std::chrono::milliseconds(500))
      return;
    shown_ = true;
    // Expects done from 0 to 1. At 0.5, filled is 15: 15 marks, 15 spaces of padding, then 50%.
    // The leading return draws over the previous bar.
    int filled = static_cast<int>(done * 30);
    std::fprintf(stderr, "\rrendering [%.*s%*s] %3d%%", filled, "##############################",
                 30 - filled, "", static_cast<int>(done * 100));
  }

 private:
  bool terminal_;
  bool shown_ = false;
  std::chrono::steady_clock::time_point start_;
};

// Returns the exit status. The steps that fail have printed their own message by the time they
// return.
int render(const Request& request) {
  zqd::SourceMap sources;
  std::optional<zqd::Song> song = load_song(request, sources);
  if (!song) return 1;
  zqd::Timeline timeline = zqd::play(*song, {.loops = request.loops});
  for (const std::string& notice : timeline.notices)
    std::fprintf(stderr, "zqdrender: %s\n", notice.c_str());
  // Opened only after the song has loaded and played, so a bad input doesn't touch the output.
  RenderOutput output(request.output);
  if (!output.open()) return 1;
  ProgressBar bar;
  // the rendering goes out as it is made: a WAV file a block at a time
  request.format->write({*song, timeline, &sources, [&](double done) { bar.show(done); }},
                        [&](std::span<const std::uint8_t> bytes) { output.write(bytes); });
  // Finished before console_error is looked at, so lost console lines turn the status to 1 but
  // don't cost the user the rendering.
  bool written = output.finish();
  if (console_error != 0) {
    std::fprintf(stderr, "zqdrender: error: can't write to standard output: %s\n",
                 std::strerror(console_error));
    return 1;
  }
  return written ? 0 : 1;
}

}  // namespace

int main(int argc, char** argv) {
  zqdtools::CommandLine line;
  if (auto status = zqdtools::parse_program_arguments(program, argc, argv, line)) return *status;
  Request request;
  std::string format_name;
  // A repeated option takes its last value, though a bad --loops ends the run at once.
  for (const zqdtools::ParsedOption& option : line.options) {
    if (option.is(output_option)) request.output = option.value;
    if (option.is(format_option)) format_name = option.value;
    if (option.is(loops_option)) {
      char* end = nullptr;
      long loops = std::strtol(option.value.c_str(), &end, 10);
      // strtol stops at the first character it can't use, so "3x" leaves end on 'x'. An empty
      // value would pass as 0 and needs its own test. A number too big for long comes back as the
      // type's limit, which the range refuses, so the cast to int below can't lose anything.
      if (option.value.empty() || *end != '\0' || loops < 0 || loops > 1000)
        return zqdtools::usage_error(program, "'--loops' takes a count from 0 to 1000");
      request.loops = static_cast<int>(loops);
    }
  }
  if (line.operands.size() != 1) return zqdtools::usage_error(program, "one input, please");
  if (request.output.empty()) return zqdtools::usage_error(program, "'-o OUTPUT' is needed");
  request.input = line.operands[0];
  // --format wins over the extension: "-o out.wav -f mid" looks up "mid".
  std::string format = format_name.empty() ? extension_of(request.output) : format_name;
  request.format = zqd::find_format(format);
  if (!request.format) {
    return zqdtools::usage_error(
        program, format.empty()
                     ? "no format: give OUTPUT an extension (" + extensions() + ") or --format"
                     : "unknown format '" + format + "' (" + format_names() + ")");
  }
  if (request.format->needs_source && !request.input.ends_with(".mml"))
    return zqdtools::usage_error(program, "'" + format + "' is rendered from an MML source only");
  // With the signal ignored, writing to a closed pipe fails with EPIPE, which RenderOutput can
  // report, instead of killing the process silently.
  std::signal(SIGPIPE, SIG_IGN);
  // Called before render, which opens the input and the output.
  zqdtools::remove_temporaries_on_signals();
  zqdtools::report_files_that_shrink();
  try {
    // An exception unwinds render before a handler prints: the bar erases itself, and the output
    // is destroyed without finish having completed it.
    return render(request);
  } catch (const std::bad_alloc&) {
    std::fprintf(stderr, "%s: error: out of memory\n", request.input.c_str());
    return 1;
  } catch (const std::length_error& error) {
    std::fprintf(stderr, "%s: error: %s\n", request.output.c_str(), error.what());
    return 1;
  }
}
