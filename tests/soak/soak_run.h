// The random-key soak: runs the whole program on the headless machine in a folder of
// input files, with keys from a KeyPlanner, and checks the invariants at every key
// wait. When the program quits it is started again (with new disk and printer faults
// drawn from the same generator) until the keys are used up or a check fails.
#pragma once

#include <array>
#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

namespace bandscope::soak {

struct SoakSettings {
  std::uint64_t start = 1;  // the generator's starting value: the same value, the same keys
  long keys = 10000;
  std::filesystem::path dir;  // the session folder, holding the help file and the inputs
  std::vector<std::string> loadNames;
  std::vector<std::string> saveNames;
  // Where a failure leaves the folder as it was when the failing program start began,
  // with its keys (replay.keys) and the command that replays it (replay.sh).
  std::filesystem::path failureDir;
};

struct SoakReport {
  long keys = 0;  // keys the program read
  long runs = 0;  // program starts
  long savesChecked = 0;
  // Key waits by what the screen asked for: menu, question, load name, save name,
  // other field, picture (the order of ScreenKind).
  std::array<long, 6> waitsByScreen{};
  std::vector<std::string> problems;  // empty when every check held
  // The last program start: its keys as a key script and its faults as headless options.
  std::string runScript;
  std::string runOptions;
};

SoakReport RunSoak(const SoakSettings& settings);

// A line to print on failure: the starting value, where it failed and how to replay it.
std::string DescribeFailure(const SoakSettings& settings, const SoakReport& report);

}  // namespace bandscope::soak
