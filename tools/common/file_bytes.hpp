// A whole file's bytes, for the programs; the core itself does no I/O.
#pragma once

#include <cstddef>
#include <limits>
#include <memory>
#include <string>
#include <string_view>

namespace zqdtools {

struct ReadLimits {
  // read no more than this many bytes; the rest is left unread
  std::size_t most = std::numeric_limits<std::size_t>::max();
  // stop at the first Ctrl-Z: nothing after it is part of a source
  bool stop_at_ctrl_z = false;
};

// A large regular file is mapped rather than read: copying a large source
// into fresh memory costs a page fault for every 4 KiB, which takes several
// times as long as the compile. A small one, or anything else (a pipe, a
// device), is read, so an endless device ends at the limits. Running out of
// memory throws std::bad_alloc.
class FileBytes {
 public:
  // Opens and maps or reads `path` ("-" is standard input); on failure `ok()`
  // is false and `error()` holds the errno value that says why (a directory
  // gives EISDIR).
  FileBytes(const std::string& path, ReadLimits limits);
  ~FileBytes();
  FileBytes(const FileBytes&) = delete;
  FileBytes& operator=(const FileBytes&) = delete;

  bool ok() const { return error_ == 0; }
  int error() const { return error_; }
  std::string_view bytes() const { return {data_, size_}; }

 private:
  void read_from(int fd, std::size_t expected, ReadLimits limits);
  bool map(int fd, std::size_t size);
  void read_all(int fd, std::size_t expected, ReadLimits limits);

  const char* data_ = nullptr;
  std::size_t size_ = 0;
  bool mapped_ = false;
  std::unique_ptr<char[]> read_;  // the bytes when the file is not mapped
  int error_ = 0;
};

// A mapped file that shrinks while it is read would kill the program with
// SIGBUS; this makes that a message on standard error and exit status 1.
void report_files_that_shrink();

}  // namespace zqdtools
