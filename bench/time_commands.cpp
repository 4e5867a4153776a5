// zqdc_time [--remove FILE] ROUNDS COMMAND... [-- COMMAND...]...: runs the
// commands in turn, round after round, so that a noisy moment hits them all
// alike, and prints for each its median wall time in microseconds and its
// peak memory in KiB, as "MEDIAN_US PEAK_KIB COMMAND". Standard output of the
// commands is discarded. With --remove, FILE is removed before every run, so
// that a song file is written afresh each time rather than replaced.
#include <fcntl.h>
#include <spawn.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

extern char** environ;

namespace {

struct Timing {
  double micros;
  long peak_kib;
};

Timing run(const std::vector<char*>& argv) {
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  posix_spawn_file_actions_addopen(&actions, STDOUT_FILENO, "/dev/null", O_WRONLY, 0);
  auto start = std::chrono::steady_clock::now();
  pid_t pid;
  if (posix_spawnp(&pid, argv[0], &actions, nullptr, argv.data(), environ) != 0) {
    std::perror(argv[0]);
    std::exit(1);
  }
  int status;
  rusage usage{};
  wait4(pid, &status, 0, &usage);
  auto end = std::chrono::steady_clock::now();
  posix_spawn_file_actions_destroy(&actions);
  if (!WIFEXITED(status) || WEXITSTATUS(status) != 0) {
    std::fprintf(stderr, "%s failed\n", argv[0]);
    std::exit(1);
  }
  return {std::chrono::duration<double, std::micro>(end - start).count(), usage.ru_maxrss};
}

}  // namespace

int main(int argc, char** argv) {
  const char* remove = nullptr;
  if (argc > 2 && std::string(argv[1]) == "--remove") {
    remove = argv[2];
    argv += 2;
    argc -= 2;
  }
  if (argc < 3) {
    std::fputs("usage: zqdc_time [--remove FILE] ROUNDS COMMAND... [-- COMMAND...]...\n", stderr);
    return 2;
  }
  int rounds = std::atoi(argv[1]);
  std::vector<std::vector<char*>> commands(1);
  for (int i = 2; i < argc; ++i) {
    if (std::string(argv[i]) == "--") {
      commands.emplace_back();
    } else {
      commands.back().push_back(argv[i]);
    }
  }
  for (auto& command : commands) command.push_back(nullptr);
  std::vector<std::vector<double>> times(commands.size());
  std::vector<long> peaks(commands.size());
  for (int round = 0; round < rounds; ++round) {
    for (std::size_t c = 0; c < commands.size(); ++c) {
      if (remove) unlink(remove);
      Timing timing = run(commands[c]);
      times[c].push_back(timing.micros);
      peaks[c] = std::max(peaks[c], timing.peak_kib);
    }
  }
  for (std::size_t c = 0; c < commands.size(); ++c) {
    std::sort(times[c].begin(), times[c].end());
    std::printf("%.1f %ld", times[c][times[c].size() / 2], peaks[c]);
    for (char* arg : commands[c]) {
      if (arg) std::printf(" %s", arg);
    }
    std::printf("\n");
  }
}
