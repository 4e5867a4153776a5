// Reading a whole file, for the programs; the core itself does no I/O.
#pragma once

#include <optional>
#include <string>

namespace zqdtools {

// The file's bytes, or nothing when it can't be opened or read (a directory,
// say); errno then tells why.
std::optional<std::string> read_file(const std::string& path);

}  // namespace zqdtools
