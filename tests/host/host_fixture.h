// What the host-layer tests share: a fresh folder, whole-file reads and writes, and a
// gate that fails or kills the process at a chosen step.
#pragma once

#include <sys/stat.h>
#include <unistd.h>

#include <csignal>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <optional>
#include <sstream>
#include <string>
#include <vector>

#include "host/file_steps.h"

namespace bandscope::testing {

class TempFolder {
 public:
  TempFolder() {
    std::string pattern =
        (std::filesystem::temp_directory_path() / "bandscope-host-XXXXXX").string();
    dir_ = mkdtemp(pattern.data());
  }
  ~TempFolder() {
    std::error_code ec;
    std::filesystem::remove_all(dir_, ec);
  }
  TempFolder(const TempFolder&) = delete;
  TempFolder& operator=(const TempFolder&) = delete;

  const std::filesystem::path& dir() const { return dir_; }
  std::filesystem::path operator/(const std::string& name) const { return dir_ / name; }

  void Write(const std::string& name, const std::string& bytes) const {
    std::ofstream(dir_ / name, std::ios::binary) << bytes;
  }
  std::optional<std::string> Read(const std::string& name) const {
    std::ifstream in(dir_ / name, std::ios::binary);
    if (!in) return std::nullopt;
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
  }
  // Every entry of the folder, hidden ones included, sorted.
  std::vector<std::string> Names() const {
    std::vector<std::string> names;
    for (const auto& entry : std::filesystem::directory_iterator(dir_)) {
      names.push_back(entry.path().filename().string());
    }
    std::sort(names.begin(), names.end());
    return names;
  }

 private:
  std::filesystem::path dir_;
};

// Counts the steps from 1; the step numbered failAt fails, the one numbered killAt
// kills the process.
class CountingGate : public FileStepGate {
 public:
  std::optional<int> failAt;
  std::optional<int> killAt;
  int steps = 0;
  std::vector<FileStep> seen;

  bool Admit(FileStep step) override {
    ++steps;
    seen.push_back(step);
    if (killAt && steps == *killAt) std::raise(SIGKILL);
    return !(failAt && steps == *failAt);
  }
};

}  // namespace bandscope::testing
