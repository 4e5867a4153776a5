#include "file_names.hpp"

#include "zqd/song.hpp"

namespace zqdc {

std::optional<FileNames> file_names(std::string_view argument) {
  // only the space comes off: a name may begin with a tab
  std::size_t start = argument.find_first_not_of(' ');
  if (start == std::string_view::npos) return std::nullopt;
  std::string name(argument.substr(start));
  FileNames names{name, name + "." + std::string(zqd::song_file_extension)};
  if (!name.ends_with(".mml")) names.source += ".mml";
  return names;
}

}  // namespace zqdc
