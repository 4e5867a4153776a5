// zqddump [OPTION]... FILE.zqd: checks a song file, then lists it or writes
// it back as MML.
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <new>
#include <span>
#include <string>

#include "common/command_line.hpp"
#include "common/file_bytes.hpp"
#include "zqd/decompile.hpp"
#include "zqd/listing.hpp"
#include "zqd/song.hpp"

namespace {

using zqdtools::Option;

const Option mml_option{"mml", '\0', "", "write the song back as MML that compiles to it"};
const Option options[] = {mml_option, zqdtools::help_option, zqdtools::version_option};

// A song file is never larger than this; one byte more shows that a file is.
constexpr std::size_t largest_song = 65536;

const zqdtools::ProgramInfo program{
    "zqddump", "[OPTION]... FILE.zqd",
    "Check a song file against what zqdc can write, then list its records.\n"
    "With FILE -, read standard input.",
    "Exit status: 0 when the file is a song file and its listing was written, 1 otherwise.",
    options};

// Returns the exit status. The text is built whole before a byte is written, so a file that can't
// be read or fails read_song leaves standard output empty.
int dump(const std::string& path, bool as_mml) {
  zqdtools::FileBytes content(path, {.most = largest_song + 1});
  if (!content.ok()) {
    std::fprintf(stderr, "%s: error: can't read the song file: %s\n", path.c_str(),
                 std::strerror(content.error()));
    return 1;
  }
  // A view, not a copy: content has to stay alive for as long as bytes is used.
  std::span<const std::uint8_t> bytes(reinterpret_cast<const std::uint8_t*>(content.bytes().data()),
                                      content.bytes().size());
  zqd::ReadResult read = zqd::read_song(bytes);
  if (!read.ok) {
    std::fprintf(stderr, "%s: offset 0x%04zx: %s\n", path.c_str(), read.fault.offset,
                 read.fault.message.c_str());
    return 1;
  }
  std::string text = as_mml ? zqd::decompile(read.song) : zqd::list_song(read.song);
  // The count isn't tested here, because a short write sets the stream's error flag, which ferror
  // sees below.
  std::fwrite(text.data(), 1, text.size(), stdout);
  // Flushing here brings out a failure, such as a full disk, while the exit status can still
  // change; at exit it would pass unnoticed.
  if (std::fflush(stdout) != 0 || std::ferror(stdout)) {
    std::fprintf(stderr, "zqddump: error: can't write to standard output: %s\n",
                 std::strerror(errno));
    return 1;
  }
  return 0;
}

}  // namespace

int main(int argc, char** argv) {
  zqdtools::CommandLine line;
  // A status in hand means the run ends here; otherwise line holds the parsed options and
  // operands.
  if (auto status = zqdtools::parse_program_arguments(program, argc, argv, line)) return *status;
  bool as_mml = false;
  for (const zqdtools::ParsedOption& option : line.options) {
    if (option.is(mml_option)) as_mml = true;
  }
  // Both dump's argument and the out-of-memory message index operands[0], so the count is settled
  // first.
  if (line.operands.size() != 1) return zqdtools::usage_error(program, "one song file, please");
  zqdtools::report_files_that_shrink();
  try {
    return dump(line.operands[0], as_mml);
  } catch (const std::bad_alloc&) {
    std::fprintf(stderr, "%s: error: out of memory\n", line.operands[0].c_str());
    return 1;
  }
}
