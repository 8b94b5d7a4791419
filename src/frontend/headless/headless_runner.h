// The headless front-end: runs the program with keys from a script, writing the
// snapshots the script asks for. Its command line is a published contract.
#pragma once

#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>

#include "machine/disk.h"
#include "shell/session.h"

namespace bandscope {

// The largest key script read: far beyond any script written by hand or kept from a
// soak, and a bound on what a runaway generator on standard input can make the
// program hold.
inline constexpr std::size_t kMaxKeyScriptBytes = std::size_t{16} << 20;

struct HeadlessOptions {
  // The folder the run works in (--workdir); the current one when empty.
  std::filesystem::path workDir;
  // --user-folder: workDir is the window's user folder, given the samples it lacks.
  bool userFolder = false;
  std::string keysPath;  // "-" for standard input
  std::filesystem::path shotsDir = ".";
  std::filesystem::path printerPath = "LPT1.PRN";
  std::optional<std::uint64_t> printerFailAfter;
  std::optional<std::uint64_t> diskFree;
  DiskFaults diskFaults;
};

// Parses the arguments after the program name (which include --headless). Returns
// nothing and sets error for a bad command line. With --workdir, the key script,
// snapshot folder and printer file the command line names are made absolute from the
// current folder, so that they name the same files once the run has moved; those left
// to their defaults stay relative and fall in the working folder.
std::optional<HeadlessOptions> ParseHeadlessArguments(int argc, char** argv, std::string& error);

// Runs the program of `session` on the script text, in options.workDir when it is set; returns the
// exit status of the contract: 0 normal end, 1 could not start (the working folder
// cannot be entered, for instance) or ran out of memory, 2 script does not parse,
// 3 script ran out.
// The session's machine and state stay as the run left them, for a caller to look at.
int RunHeadless(Session& session, const HeadlessOptions& options, std::string scriptText);

// Reads the script named by options.keysPath and runs it: a regular file (a FIFO or a
// device is refused at once, never waited on) or standard input, of at most
// kMaxKeyScriptBytes; one that cannot be read or is larger gives status 2.
int RunHeadlessFromOptions(Session& session, const HeadlessOptions& options);

}  // namespace bandscope
