// Child processes for the window tests: an X server, the program, xdotool.
#pragma once

#include <sys/types.h>

#include <chrono>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

namespace bandscope::testing {

// Whether a program is on PATH.
bool HaveProgram(const std::string& name);

struct CommandResult {
  int exitStatus = -1;  // -1 when it did not end in time (it is then killed)
  std::string output;
};

// The environment of a child is this process's, changed by the settings given: each
// "NAME=value" sets NAME, each bare "NAME" removes it.

// Runs a command (PATH searched) with extra environment settings, waits at most
// timeout, and returns its exit status and standard output.
CommandResult RunCommand(const std::vector<std::string>& args,
                         const std::vector<std::string>& environment,
                         std::chrono::milliseconds timeout);

// A process running in the background, killed when this object goes away unless
// it has been waited for.
class ChildProcess {
 public:
  // Starts args in directory dir; standard output goes to outputFile.
  ChildProcess(const std::vector<std::string>& args, const std::vector<std::string>& environment,
               const std::filesystem::path& dir, const std::filesystem::path& outputFile);
  ~ChildProcess();
  ChildProcess(const ChildProcess&) = delete;
  ChildProcess& operator=(const ChildProcess&) = delete;

  pid_t pid() const { return pid_; }
  // The exit status, or nothing when it does not end within timeout.
  std::optional<int> Wait(std::chrono::milliseconds timeout);
  void Signal(int signal) const;

 private:
  pid_t pid_ = -1;
  bool reaped_ = false;
};

// An Xvfb server on a display it chooses itself.
class XvfbServer {
 public:
  XvfbServer();
  ~XvfbServer();
  XvfbServer(const XvfbServer&) = delete;
  XvfbServer& operator=(const XvfbServer&) = delete;

  bool ok() const { return !display_.empty(); }
  const std::string& display() const { return display_; }  // ":N"

 private:
  pid_t pid_ = -1;
  std::string display_;
};

}  // namespace bandscope::testing
