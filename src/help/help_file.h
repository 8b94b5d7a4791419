// The help file: fixed 80-byte records read by record number. Opened once by the
// program and kept open for the whole run.
#pragma once

#include <array>
#include <filesystem>
#include <fstream>
#include <optional>

namespace bandscope {

inline constexpr int kHelpRecordLength = 80;
inline constexpr const char* kHelpFileName = "HLPINF.TXT";

using HelpRecord = std::array<char, kHelpRecordLength>;

class HelpFile {
 public:
  // Nothing when the file cannot be opened for reading.
  static std::optional<HelpFile> Open(const std::filesystem::path& path);

  // Reads record (1-based); false beyond the end of the file or on a read error.
  bool ReadRecord(int record, HelpRecord& out);

 private:
  explicit HelpFile(std::ifstream stream) : stream_(std::move(stream)) {}

  std::ifstream stream_;
};

}  // namespace bandscope
