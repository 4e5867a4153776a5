#include "common/atomic_file.hpp"

#include <fcntl.h>
#include <sys/random.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <csignal>
#include <cstdio>
#include <cstring>
#include <ctime>

namespace zqdtools {

namespace {

// The named temporary that a signal must remove, if any; written only while
// signals that read it are blocked.
volatile sig_atomic_t temporary_folder = -1;
char temporary_name[32];

extern "C" void on_fatal_signal(int signal) {
  if (temporary_folder >= 0) ::unlinkat(temporary_folder, temporary_name, 0);
  ::signal(signal, SIG_DFL);
  ::raise(signal);
}

// Blocks the signals that remove a temporary while the note of it changes.
class SignalsHeld {
 public:
  SignalsHeld() {
    sigset_t held;
    sigemptyset(&held);
    for (int signal : {SIGINT, SIGTERM, SIGHUP}) sigaddset(&held, signal);
    ::sigprocmask(SIG_BLOCK, &held, &before_);
  }
  ~SignalsHeld() { ::sigprocmask(SIG_SETMASK, &before_, nullptr); }

 private:
  sigset_t before_;
};

void note_temporary(int folder, const char* name) {
  SignalsHeld held;
  std::snprintf(temporary_name, sizeof temporary_name, "%s", name);
  temporary_folder = folder;
}

void forget_temporary() {
  SignalsHeld held;
  temporary_folder = -1;
}

// ".zqdc-" and 16 random hex digits: two compiles never pick the same name,
// and a temporary that SIGKILL left behind never blocks a later compile.
std::string random_name() {
  std::uint64_t random = 0;
  if (::getrandom(&random, sizeof random, GRND_NONBLOCK) != static_cast<ssize_t>(sizeof random)) {
    // no random bytes yet: the process, the time and a count, with O_EXCL
    static std::uint64_t count = 0;
    timespec now{};
    ::clock_gettime(CLOCK_REALTIME, &now);
    random = (std::uint64_t(::getpid()) << 40) ^ std::uint64_t(now.tv_nsec) ^ (count++ << 32) ^
             std::uint64_t(now.tv_sec);
  }
  char name[32];
  std::snprintf(name, sizeof name, ".zqdc-%016llx.tmp", static_cast<unsigned long long>(random));
  return name;
}

bool write_all(int fd, std::span<const std::uint8_t> bytes) {
  while (!bytes.empty()) {
    ssize_t written = ::write(fd, bytes.data(), bytes.size());
    if (written < 0 && errno == EINTR) continue;
    if (written == 0) errno = EIO;  // no progress, and no reason given
    if (written <= 0) return false;
    bytes = bytes.subspan(static_cast<std::size_t>(written));
  }
  return true;
}

// The folder of `path` and the name in it.
struct Place {
  std::string folder;
  std::string name;
};

Place place_of(const std::string& path) {
  std::size_t slash = path.rfind('/');
  if (slash == std::string::npos) return {".", path};
  return {slash == 0 ? "/" : path.substr(0, slash), path.substr(slash + 1)};
}

}  // namespace

// A file written beside its target and renamed over it once complete.
class Output {
 public:
  explicit Output(const std::string& path) : path_(path), place_(place_of(path)) {}
  ~Output() {
    if (fd_ >= 0) ::close(fd_);
    if (named_) {
      ::unlinkat(folder_, temporary_.c_str(), 0);
      forget_temporary();
    }
    if (folder_ >= 0) ::close(folder_);
  }

  // Makes the file that the bytes go to.
  OutputResult open() {
    folder_ = ::open(place_.folder.c_str(), O_PATH | O_DIRECTORY | O_CLOEXEC);
    if (folder_ < 0) return {OutputStatus::cannot_create, errno};
    in_place_ = is_special_file();
    if (in_place_) {
      fd_ = ::openat(folder_, place_.name.c_str(), O_WRONLY | O_TRUNC | O_CLOEXEC);
      if (fd_ < 0) return {OutputStatus::cannot_create, errno};
      return {};
    }
    if (!create()) return {OutputStatus::cannot_create, errno};
    return {};
  }

  // Adds bytes; after a failed write the rest are passed over and finish says why.
  bool write(std::span<const std::uint8_t> bytes) {
    if (error_ != 0) return false;
    if (!write_all(fd_, bytes)) error_ = errno;
    return error_ == 0;
  }

  // Puts the file in place, or leaves the earlier one as it was.
  OutputResult finish() {
    if (error_ != 0) return {OutputStatus::cannot_write, error_};
    if (!in_place_ && (!keep_mode() || !give_name())) return failed();
    int fd = fd_;
    fd_ = -1;
    if (::close(fd) != 0) return failed();
    if (in_place_) return {};
    if (::renameat(folder_, temporary_.c_str(), folder_, place_.name.c_str()) != 0) return failed();
    named_ = false;
    forget_temporary();
    return {};
  }

 private:
  OutputResult failed() { return {OutputStatus::cannot_write, errno}; }

  // A device, a pipe or a socket at the target's path, or anything under
  // /dev or /proc (/dev/stdout is a link to whatever standard output is), is
  // written to, never replaced by a file.
  bool is_special_file() const {
    if (path_.starts_with("/dev/") || path_.starts_with("/proc/")) return true;
    struct stat target;
    if (::fstatat(folder_, place_.name.c_str(), &target, 0) != 0) return false;
    return !S_ISREG(target.st_mode) && !S_ISDIR(target.st_mode);
  }

  // An unnamed file where the file system has them, else a named one.
  bool create() {
    fd_ = ::openat(folder_, ".", O_TMPFILE | O_WRONLY | O_CLOEXEC, 0666);
    if (fd_ >= 0) return true;
    if (errno != EOPNOTSUPP && errno != EISDIR && errno != EINVAL && errno != ENOENT) return false;
    for (int attempt = 0; attempt < 100; ++attempt) {
      temporary_ = random_name();
      fd_ = ::openat(folder_, temporary_.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
      if (fd_ >= 0) {
        named_ = true;
        note_temporary(folder_, temporary_.c_str());
        return true;
      }
      if (errno != EEXIST) return false;
    }
    return false;
  }

  // The song file it replaces keeps its permissions.
  bool keep_mode() {
    struct stat earlier;
    if (::fstatat(folder_, place_.name.c_str(), &earlier, 0) != 0 || !S_ISREG(earlier.st_mode))
      return true;
    return ::fchmod(fd_, earlier.st_mode & 07777) == 0;
  }

  // An unnamed file gets its temporary name just before the rename.
  bool give_name() {
    if (named_) return true;
    std::string self = "/proc/self/fd/" + std::to_string(fd_);
    for (int attempt = 0; attempt < 100; ++attempt) {
      temporary_ = random_name();
      SignalsHeld held;
      if (::linkat(AT_FDCWD, self.c_str(), folder_, temporary_.c_str(), AT_SYMLINK_FOLLOW) == 0) {
        named_ = true;
        note_temporary(folder_, temporary_.c_str());
        return true;
      }
      if (errno != EEXIST) return false;
    }
    return false;
  }

  std::string path_;
  Place place_;
  int folder_ = -1;
  int fd_ = -1;
  std::string temporary_;
  bool named_ = false;
  bool in_place_ = false;
  int error_ = 0;  // of the first write that failed
};

AtomicOutput::AtomicOutput(const std::string& path) : output_(std::make_unique<Output>(path)) {}
AtomicOutput::~AtomicOutput() = default;
OutputResult AtomicOutput::open() {
  return output_->open();
}
bool AtomicOutput::write(std::span<const std::uint8_t> bytes) {
  return output_->write(bytes);
}
OutputResult AtomicOutput::finish() {
  return output_->finish();
}

OutputResult write_file_atomically(const std::string& path, std::span<const std::uint8_t> bytes) {
  AtomicOutput output(path);
  if (OutputResult opened = output.open(); opened.status != OutputStatus::written) return opened;
  output.write(bytes);
  return output.finish();
}

void remove_temporaries_on_signals() {
  struct sigaction action {};
  action.sa_handler = on_fatal_signal;
  for (int signal : {SIGINT, SIGTERM, SIGHUP}) {
    struct sigaction before {};
    ::sigaction(signal, nullptr, &before);
    // a signal the caller chose to ignore stays ignored
    if (before.sa_handler != SIG_IGN) ::sigaction(signal, &action, nullptr);
  }
  // a file-size limit makes the write fail, rather than kill the compile
  ::signal(SIGXFSZ, SIG_IGN);
}

}  // namespace zqdtools
