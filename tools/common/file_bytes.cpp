/*
 * Loads an input in one of two ways: a regular file is mapped when at least 1 MiB of it is wanted,
 * and anything else, or a file that can't be mapped, is read into a growing buffer. Either way
 * data_ and size_ describe the bytes, and mapped_ tells the destructor whether to unmap them.
 * System call failures are kept as an errno value.
 */
#include "common/file_bytes.hpp"

#include <fcntl.h>
#include <sys/mman.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <csignal>
#include <cstring>

namespace zqdtools {

namespace {

// Below this a read costs less than setting up and tearing down a mapping.
constexpr std::size_t smallest_mapped = std::size_t{1} << 20;
constexpr std::size_t first_chunk = 65536;

}  // namespace

FileBytes::FileBytes(const std::string& path, ReadLimits limits) {
  // Passing 0 as the size means standard input is read, never mapped, even when redirected from a
  // large file; its descriptor is left open.
  if (path == "-") {
    read_from(STDIN_FILENO, 0, limits);
    return;
  }
  int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
  if (fd < 0) {
    error_ = errno;
    return;
  }
  struct stat info;
  if (::fstat(fd, &info) != 0) {
    error_ = errno;
  } else if (S_ISDIR(info.st_mode)) {
    error_ = EISDIR;
  } else {
    read_from(fd, S_ISREG(info.st_mode) ? static_cast<std::size_t>(info.st_size) : 0, limits);
  }
  ::close(fd);
}

FileBytes::~FileBytes() {
  if (mapped_) ::munmap(const_cast<char*>(data_), size_);
}

// `expected` is a regular file's size, or 0 for anything else.
void FileBytes::read_from(int fd, std::size_t expected, ReadLimits limits) {
  std::size_t wanted = std::min(expected, limits.most);
  if (wanted >= smallest_mapped && map(fd, wanted)) return;
  read_all(fd, wanted, limits);
}

bool FileBytes::map(int fd, std::size_t size) {
  // The mapping outlives the descriptor, which the constructor closes afterwards. MAP_POPULATE
  // brings the pages in now rather than by a fault on each first access.
  void* address = ::mmap(nullptr, size, PROT_READ, MAP_PRIVATE | MAP_POPULATE, fd, 0);
  if (address == MAP_FAILED) return false;
  data_ = static_cast<const char*>(address);
  size_ = size;
  mapped_ = true;
  return true;
}

void FileBytes::read_all(int fd, std::size_t expected, ReadLimits limits) {
  // one byte more than a regular file's size, so that its end is seen at once
  std::size_t capacity = std::min(std::max(expected + 1, first_chunk), limits.most);
  auto buffer = std::make_unique_for_overwrite<char[]>(capacity);
  std::size_t size = 0;
  while (size < limits.most) {
    // Growth doubles up to the limit: a pipe starts with 65536 bytes, then gets 131072, then
    // 262144.
    if (size == capacity) {
      std::size_t larger_capacity = std::min(2 * capacity, limits.most);
      auto larger = std::make_unique_for_overwrite<char[]>(larger_capacity);
      std::memcpy(larger.get(), buffer.get(), size);
      buffer = std::move(larger);
      capacity = larger_capacity;
    }
    ssize_t got = ::read(fd, buffer.get() + size, capacity - size);
    if (got == 0) break;
    if (got < 0) {
      if (errno == EINTR) continue;
      error_ = errno;
      // The partial bytes go with the local buffer; data_ stays null and size_ 0.
      return;
    }
    const char* fresh = buffer.get() + size;
    size += static_cast<std::size_t>(got);
    // Only further reading stops here: bytes after the Ctrl-Z in this chunk are kept, so a caller
    // still has to find it.
    if (limits.stop_at_ctrl_z && std::memchr(fresh, '\x1a', static_cast<std::size_t>(got))) break;
  }
  read_ = std::move(buffer);
  data_ = read_.get();
  size_ = size;
}

namespace {

// Runs inside a signal handler, so it keeps to write and _exit, which are async-signal-safe.
extern "C" void on_sigbus(int) {
  static const char message[] = "error: an input file shrank while it was being read\n";
  [[maybe_unused]] ssize_t written = ::write(STDERR_FILENO, message, sizeof message - 1);
  ::_exit(1);
}

}  // namespace

void report_files_that_shrink() {
  struct sigaction action {};
  action.sa_handler = on_sigbus;
  ::sigaction(SIGBUS, &action, nullptr);
}

}  // namespace zqdtools
