// One run of the whole program on the headless machine, in the current folder, with
// the invariants (session_invariants.h) checked at every key wait before a key is
// handed over. The soak and the whole-session fuzzer feed it their keys.
#pragma once

#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include "machine/disk.h"
#include "machine/hardware_types.h"
#include "machine/keyboard.h"
#include "session_invariants.h"

namespace bandscope::soak {

// Where the keys come from. Next may flip a lock toggle before giving its key; it
// returns nothing when it has no more keys.
class KeyFeed {
 public:
  virtual ~KeyFeed() = default;
  virtual std::optional<KeyPress> Next(LockToggles& toggles) = 0;
};

struct RunConditions {
  std::filesystem::path printerPath;
  std::optional<std::uint64_t> printerFailAfter;
  std::optional<std::uint64_t> diskFree;
  DiskFaults diskFaults;
};

struct CheckedRun {
  int status = 0;  // the program's exit status, or -1 when the run was stopped
  long keys = 0;   // keys the program read
  bool keysUsedUp = false;
  std::vector<std::string> problems;
};

// Runs the program until it ends, the feed runs dry or a check fails (the run stops
// at that wait).
CheckedRun RunChecked(KeyFeed& feed, SavedFileChecker& files, const RunConditions& conditions);

}  // namespace bandscope::soak
