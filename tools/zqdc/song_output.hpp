// Puts a finished song file in place without ever leaving half of one.
#pragma once

#include <cstdint>
#include <span>
#include <string>

namespace zqdc {

enum class OutputStatus {
  written,
  cannot_create,  // no file could be made beside the song file
  cannot_write,   // the bytes or the rename failed
};

struct OutputResult {
  OutputStatus status = OutputStatus::written;
  int error = 0;  // errno of the failure
};

// Writes the bytes to a new file in the song file's folder and renames it over
// the song file only once every byte is on disk. After a failure the folder
// holds no new file and an earlier song file is left as it was.
OutputResult write_song_file(const std::string& path, std::span<const std::uint8_t> bytes);

}  // namespace zqdc
