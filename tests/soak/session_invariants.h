// What must hold at every key wait of the program, whatever keys and files came
// before: the state describes an image the ImageStore can hold, the shown part lies
// inside it, and every file the session saved is complete and loads back. Used by the
// random-key soak and by the whole-session fuzzer.
#pragma once

#include <filesystem>
#include <map>
#include <string>
#include <vector>

#include "state/app_state.h"

namespace bandscope::soak {

// The problems of the state, empty when there are none.
std::vector<std::string> CheckStateInvariants(const AppState& state);

// Watches the files of a folder. The files there when it starts are inputs; a file
// created or replaced afterwards must be a complete save of the state at the next
// key wait: a header whose data file holds the shown part of the image, the LUT or
// the palette.
class SavedFileChecker {
 public:
  explicit SavedFileChecker(std::filesystem::path dir);

  // Files that change for other reasons than a save (the printer's output).
  void Ignore(const std::string& name) { ignored_.push_back(name); }

  // Looks at the files changed since the last call; returns their problems.
  std::vector<std::string> CheckChanges(const AppState& state);

  // Saved files checked so far (an image save is two: data and header).
  long SavesChecked() const { return savesChecked_; }

 private:
  struct Stamp {
    unsigned long inode = 0;
    long long modified = 0;
    long long size = 0;
    friend bool operator==(const Stamp&, const Stamp&) = default;
  };
  std::map<std::string, Stamp> Scan() const;

  std::filesystem::path dir_;
  std::map<std::string, Stamp> known_;
  std::vector<std::string> ignored_;
  long savesChecked_ = 0;
};

}  // namespace bandscope::soak
