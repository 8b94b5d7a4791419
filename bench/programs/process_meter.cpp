// Runs a command several times and prints, one line per run, what the host accounted
// to it: processor time in user and system mode and the peak resident memory
// (wait4's rusage, to the microsecond where /usr/bin/time rounds to 10 ms), and the
// wall-clock time. Its standard output goes to /dev/null; any exit status counts.
// Usage: process_meter RUNS COMMAND [ARGUMENT...]
// Prints: user_us system_us processor_us max_rss_kb wall_us
#include <fcntl.h>
#include <sys/resource.h>
#include <sys/time.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>

namespace {

long long Microseconds(const timeval& time) {
  return static_cast<long long>(time.tv_sec) * 1000000 + time.tv_usec;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc < 3) {
    std::fprintf(stderr, "usage: process_meter RUNS COMMAND [ARGUMENT...]\n");
    return 2;
  }
  const int runs = std::atoi(argv[1]);
  for (int run = 0; run < runs; ++run) {
    const auto start = std::chrono::steady_clock::now();
    const pid_t child = fork();
    if (child < 0) return 1;
    if (child == 0) {
      const int null = open("/dev/null", O_WRONLY);
      if (null >= 0) dup2(null, STDOUT_FILENO);
      execvp(argv[2], argv + 2);
      _exit(127);
    }
    int status = 0;
    rusage usage{};
    if (wait4(child, &status, 0, &usage) != child) return 1;
    const auto wall = std::chrono::steady_clock::now() - start;
    if (WIFEXITED(status) && WEXITSTATUS(status) == 127) {
      std::fprintf(stderr, "process_meter: cannot run %s\n", argv[2]);
      return 1;
    }
    const long long user = Microseconds(usage.ru_utime);
    const long long system = Microseconds(usage.ru_stime);
    std::printf("%lld %lld %lld %ld %lld\n", user, system, user + system, usage.ru_maxrss,
                static_cast<long long>(
                    std::chrono::duration_cast<std::chrono::microseconds>(wall).count()));
  }
  return 0;
}
