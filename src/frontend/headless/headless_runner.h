// The headless front-end: runs the program with keys from a script, writing the
// snapshots the script asks for. Its command line is a published contract.
#pragma once

#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>

#include "machine/disk.h"

namespace bandscope {

struct HeadlessOptions {
  std::string keysPath;  // "-" for standard input
  std::filesystem::path shotsDir = ".";
  std::filesystem::path printerPath = "LPT1.PRN";
  std::optional<std::uint64_t> printerFailAfter;
  std::optional<std::uint64_t> diskFree;
  DiskFaults diskFaults;
};

// Parses the arguments after the program name (which include --headless). Returns
// nothing and sets error for a bad command line.
std::optional<HeadlessOptions> ParseHeadlessArguments(int argc, char** argv,
                                                      std::string& error);

// Runs the program on the script text; returns the exit status of the contract:
// 0 normal end, 1 could not start, 2 script does not parse, 3 script ran out.
int RunHeadless(const HeadlessOptions& options, const std::string& scriptText);

// Reads the script named by options.keysPath and runs it.
int RunHeadlessFromOptions(const HeadlessOptions& options);

}  // namespace bandscope
