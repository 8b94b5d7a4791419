// A run of the program whose disk fails, or whose process is killed, at one step of
// writing its files (DiskFaults::failAtStep, crashAtStep), and what such a save may
// leave in a folder.
#pragma once

#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <csignal>
#include <filesystem>
#include <string_view>

#include "frontend/headless/headless_runner.h"
#include "host/replace_file.h"
#include "support/headless_session.h"

namespace bandscope::testing {

inline HeadlessOptions OptionsIn(const HeadlessSession& session) {
  HeadlessOptions options;
  options.keysPath = "-";
  options.shotsDir = session.dir();
  options.printerPath = session.dir() / "LPT1.PRN";
  return options;
}

// Runs script in session's folder with the step'th step of writing a file failing as
// the system would fail it; returns the exit status.
inline int RunFailingAtStep(const HeadlessSession& session, std::string_view script, int step) {
  HeadlessOptions options = OptionsIn(session);
  options.diskFaults.failAtStep = static_cast<std::uint64_t>(step);
  const std::filesystem::path previous = std::filesystem::current_path();
  std::filesystem::current_path(session.dir());
  const int status = RunHeadless(TestSession(), options, std::string(script));
  std::filesystem::current_path(previous);
  return status;
}

// Runs script in session's folder and kills the process at the step'th step of writing
// a file; false when the run ended before that step, so that every step was tried.
inline bool KilledAtStep(const HeadlessSession& session, std::string_view script, int step) {
  const pid_t child = fork();
  if (child == 0) {
    HeadlessOptions options = OptionsIn(session);
    options.diskFaults.crashAtStep = static_cast<std::uint64_t>(step);
    std::filesystem::current_path(session.dir());
    _exit(RunHeadless(TestSession(), options, std::string(script)));
  }
  int status = 0;
  EXPECT_EQ(waitpid(child, &status, 0), child);
  if (WIFEXITED(status)) return false;
  EXPECT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == SIGKILL) << "step " << step;
  return true;
}

// No temporary and no record of an unfinished replacement is left in the folder.
inline bool LeavesNothingBehind(const HeadlessSession& session) {
  for (const auto& entry : std::filesystem::directory_iterator(session.dir())) {
    const std::string name = entry.path().filename().string();
    if (IsTemporaryName(name) || name.ends_with(".pending")) return false;
  }
  return true;
}

}  // namespace bandscope::testing
