// Puts a finished file (a song file, a rendering) in place without ever
// leaving half of one.
//
// The bytes go to a new file in the target's folder, which is then renamed
// over the target: the rename replaces it atomically, so a failed or killed
// program leaves either the earlier file or the new one, never a torn one,
// and no temporary file behind it. Where the system can,
// the new file is created without a name and named only just before the
// rename, so that not even SIGKILL can leave one behind; otherwise it gets a
// random name that no other compile can collide with, and SIGINT, SIGTERM
// and SIGHUP remove it. A power loss is not covered: nothing is synced.
//
// A device, a pipe or a socket at the target's path, and anything under /dev
// or /proc (/dev/null, /dev/stdout), is written to directly instead. The replaced file's
// permissions are kept. A symbolic link at the target's path is replaced by a regular file; a hard
// link to it keeps the earlier contents.
#pragma once

#include <cstdint>
#include <memory>
#include <span>
#include <string>

namespace zqdtools {

enum class OutputStatus {
  written,
  cannot_create,  // no file could be made beside the target
  cannot_write,   // the bytes or the rename failed
};

struct OutputResult {
  OutputStatus status = OutputStatus::written;
  int error = 0;  // errno of the failure
};

OutputResult write_file_atomically(const std::string& path, std::span<const std::uint8_t> bytes);

class Output;

// The same, for a file written in pieces as they are made: open, write
// again and again, finish. Destroyed before finish, it leaves nothing behind.
class AtomicOutput {
 public:
  explicit AtomicOutput(const std::string& path);
  ~AtomicOutput();
  OutputResult open();
  bool write(std::span<const std::uint8_t> bytes);  // false once a write has failed
  OutputResult finish();

 private:
  std::unique_ptr<Output> output_;
};

// Makes SIGINT, SIGTERM and SIGHUP remove a named temporary before they end
// the program, and turns SIGXFSZ into a failed write.
void remove_temporaries_on_signals();

}  // namespace zqdtools
