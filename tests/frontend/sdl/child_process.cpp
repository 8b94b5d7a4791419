/*
 * Runs other programs for the tests and makes sure none outlives its use. A command can be run to
 * its end with its output collected through a pipe, kept running with its output in a file, or be
 * an Xvfb display server that reports its own number. Each way builds the argument list, forks,
 * and replaces the child through Exec; the parent then polls with a deadline and kills what does
 * not finish.
 */
#include "child_process.h"

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <thread>

namespace bandscope::testing {
namespace {

using Clock = std::chrono::steady_clock;

constexpr auto kPollStep = std::chrono::milliseconds(20);
constexpr auto kXvfbStartTimeout = std::chrono::seconds(20);

// The pointers refer to the strings in args, which must outlive the result. execvp needs the
// closing null to find the end.
std::vector<char*> Argv(const std::vector<std::string>& args) {
  std::vector<char*> argv;
  for (const std::string& a : args) argv.push_back(const_cast<char*>(a.c_str()));
  argv.push_back(nullptr);
  return argv;
}

// In the child after fork: set the environment and replace the process image.
[[noreturn]] void Exec(const std::vector<char*>& argv,
                       const std::vector<std::string>& environment) {
  for (const std::string& e : environment) {
    // "NAME=value" sets a variable and a bare "NAME" removes it. putenv keeps the pointer itself,
    // so the string has to stay alive until the exec.
    if (e.find('=') == std::string::npos) {
      unsetenv(e.c_str());
    } else {
      putenv(const_cast<char*>(e.c_str()));
    }
  }
  execvp(argv[0], argv.data());
  // Reached only if execvp fails; 127 is the shell's status for a command not found. _exit skips
  // the exit handlers and stream buffers copied from the parent.
  _exit(127);
}

// Looks before checking the deadline, so a timeout of zero still collects a child that has ended.
// Death by a signal gives 128 plus its number, 137 for SIGKILL. Empty means a timeout or a failed
// waitpid.
std::optional<int> WaitFor(pid_t pid, std::chrono::milliseconds timeout) {
  const auto deadline = Clock::now() + timeout;
  for (;;) {
    int status = 0;
    const pid_t r = waitpid(pid, &status, WNOHANG);
    if (r == pid) return WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
    if (r < 0 || Clock::now() >= deadline) return std::nullopt;
    std::this_thread::sleep_for(kPollStep);
  }
}

void KillAndReap(pid_t pid) {
  kill(pid, SIGKILL);
  int status = 0;
  waitpid(pid, &status, 0);
}

}  // namespace

bool HaveProgram(const std::string& name) {
  const char* path = std::getenv("PATH");
  if (path == nullptr) return false;
  std::string dirs = path;
  std::size_t start = 0;
  while (start <= dirs.size()) {
    // The last entry has no colon after it, so its end is the string's size; start then passes
    // that size and the loop ends.
    const std::size_t end = std::min(dirs.find(':', start), dirs.size());
    const std::filesystem::path candidate =
        std::filesystem::path(dirs.substr(start, end - start)) / name;
    if (access(candidate.c_str(), X_OK) == 0) return true;
    start = end + 1;
  }
  return false;
}

CommandResult RunCommand(const std::vector<std::string>& args,
                         const std::vector<std::string>& environment,
                         std::chrono::milliseconds timeout) {
  CommandResult result;
  int fds[2];
  if (pipe(fds) != 0) return result;
  const std::vector<char*> argv = Argv(args);
  const pid_t pid = fork();
  if (pid == 0) {
    dup2(fds[1], STDOUT_FILENO);
    close(fds[0]);
    close(fds[1]);
    Exec(argv, environment);
  }
  // The parent's copy of the write end must go, or read would never report the end of the output.
  close(fds[1]);
  if (pid < 0) {
    close(fds[0]);
    return result;
  }
  const auto deadline = Clock::now() + timeout;
  bool open = true;
  while (open && Clock::now() < deadline) {
    pollfd p{fds[0], POLLIN, 0};
    if (poll(&p, 1, static_cast<int>(kPollStep.count())) <= 0) continue;
    char buffer[4096];
    const ssize_t n = read(fds[0], buffer, sizeof buffer);
    if (n <= 0) {
      open = false;
    } else {
      result.output.append(buffer, static_cast<std::size_t>(n));
    }
  }
  close(fds[0]);
  const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(deadline - Clock::now());
  // The time left is shared with the reading above, so a command that closes its output but runs
  // on is still killed at the deadline.
  if (const auto status = WaitFor(pid, std::max(left, std::chrono::milliseconds(0)))) {
    result.exitStatus = *status;
  } else {
    KillAndReap(pid);
  }
  return result;
}

ChildProcess::ChildProcess(const std::vector<std::string>& args,
                           const std::vector<std::string>& environment,
                           const std::filesystem::path& dir,
                           const std::filesystem::path& outputFile) {
  const std::vector<char*> argv = Argv(args);
  pid_ = fork();
  if (pid_ == 0) {
    // Opened before the chdir, so a relative outputFile is resolved in the parent's directory, not
    // in dir.
    const int out = open(outputFile.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
    if (out < 0 || chdir(dir.c_str()) != 0) _exit(127);
    dup2(out, STDOUT_FILENO);
    close(out);
    Exec(argv, environment);
  }
}

ChildProcess::~ChildProcess() {
  if (pid_ > 0 && !reaped_) KillAndReap(pid_);
}

std::optional<int> ChildProcess::Wait(std::chrono::milliseconds timeout) {
  if (pid_ <= 0 || reaped_) return std::nullopt;
  const auto status = WaitFor(pid_, timeout);
  // Once collected, the process number may be given to another process, so the flag stops later
  // waits, signals and the destructor's kill.
  if (status) reaped_ = true;
  return status;
}

void ChildProcess::Signal(int signal) const {
  if (pid_ > 0 && !reaped_) kill(pid_, signal);
}

XvfbServer::XvfbServer() {
  int fds[2];
  if (pipe(fds) != 0) return;
  // Xvfb inherits the pipe's write end across the exec and is told its number as text.
  const std::string fd = std::to_string(fds[1]);
  const std::vector<std::string> args = {"Xvfb", "-displayfd",  fd,          "-screen",
                                         "0",    "1600x900x24", "-nolisten", "tcp"};
  const std::vector<char*> argv = Argv(args);
  pid_ = fork();
  if (pid_ == 0) {
    close(fds[0]);
    const int devnull = open("/dev/null", O_WRONLY);
    dup2(devnull, STDERR_FILENO);
    Exec(argv, {});
  }
  close(fds[1]);
  // Xvfb writes its display number once it accepts connections.
  std::string number;
  const auto deadline = Clock::now() + kXvfbStartTimeout;
  while (pid_ > 0 && Clock::now() < deadline && number.find('\n') == std::string::npos) {
    pollfd p{fds[0], POLLIN, 0};
    if (poll(&p, 1, static_cast<int>(kPollStep.count())) <= 0) continue;
    char buffer[32];
    const ssize_t n = read(fds[0], buffer, sizeof buffer);
    // End of file means Xvfb has gone without giving a display, so waiting longer is pointless.
    if (n <= 0) break;
    number.append(buffer, static_cast<std::size_t>(n));
  }
  close(fds[0]);
  // "99" and a newline become ":99". Without a complete line display_ is not assigned.
  if (const auto newline = number.find('\n'); newline != std::string::npos && newline > 0) {
    display_ = ":" + number.substr(0, newline);
  }
}

XvfbServer::~XvfbServer() {
  if (pid_ <= 0) return;
  // SIGTERM lets Xvfb shut down by itself; after five seconds it is killed.
  kill(pid_, SIGTERM);
  if (!WaitFor(pid_, std::chrono::seconds(5))) KillAndReap(pid_);
}

}  // namespace bandscope::testing
