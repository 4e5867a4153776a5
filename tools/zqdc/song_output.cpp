#include "song_output.hpp"

#include <fcntl.h>
#include <unistd.h>
#include <cerrno>
#include <cstdio>
#include <filesystem>

namespace zqdc {

namespace {

// A new file in the song file's folder. Its name is short, so that any song
// name that fits the folder fits it too; it is created with the usual mode,
// so the umask decides as it would for the song file itself.
int create_temporary(const std::string& path, std::string& temporary) {
  std::string folder = std::filesystem::path(path).parent_path().string();
  if (!folder.empty()) folder += '/';
  for (int attempt = 0; attempt < 100; ++attempt) {
    temporary =
        folder + ".zqdc-" + std::to_string(getpid()) + "-" + std::to_string(attempt) + ".tmp";
    int fd = open(temporary.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
    if (fd >= 0 || errno != EEXIST) return fd;
  }
  return -1;
}

bool write_all(int fd, std::span<const std::uint8_t> bytes) {
  while (!bytes.empty()) {
    ssize_t written = write(fd, bytes.data(), bytes.size());
    if (written < 0 && errno == EINTR) continue;
    if (written == 0) errno = EIO;  // no progress, and no reason given
    if (written <= 0) return false;
    bytes = bytes.subspan(static_cast<std::size_t>(written));
  }
  return true;
}

}  // namespace

OutputResult write_song_file(const std::string& path, std::span<const std::uint8_t> bytes) {
  std::string temporary;
  int fd = create_temporary(path, temporary);
  if (fd < 0) return {OutputStatus::cannot_create, errno};

  bool ok = write_all(fd, bytes);
  int error = ok ? 0 : errno;
  if (close(fd) != 0 && ok) {
    ok = false;
    error = errno;
  }
  if (ok && std::rename(temporary.c_str(), path.c_str()) == 0) return {};
  if (ok) error = errno;  // the rename failed
  unlink(temporary.c_str());
  return {OutputStatus::cannot_write, error};
}

}  // namespace zqdc
