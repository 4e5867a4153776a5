// How zqdc's one argument names its two files.
#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace zqdc {

struct FileNames {
  std::string source;  // the MML source to read
  std::string song;    // the song file to write
};

// The names for an argument: leading spaces come off; the source gets ".mml"
// unless it already ends in exactly ".mml", and the song file is always the
// argument plus ".zqd" (so "song.mml" writes "song.mml.zqd"). No names when
// nothing is left of the argument.
std::optional<FileNames> file_names(std::string_view argument);

}  // namespace zqdc
