// The disk: the current directory as the current drive, an existence test, free
// space per drive, and name lookup that is case-insensitive where the exact name
// does not exist (the original file system ignored case).
#pragma once

#include <cstdint>
#include <filesystem>
#include <optional>
#include <string_view>

namespace bandscope {

// Sectors per cluster, bytes per sector, free clusters, total clusters.
struct DiskInfo {
  std::uint16_t sectorsPerCluster = 0;
  std::uint16_t bytesPerSector = 0;
  std::uint16_t freeClusters = 0;
  std::uint16_t totalClusters = 0;
};

inline constexpr std::uint16_t kNoSuchDrive = 65535;
inline constexpr int kCurrentDriveNumber = 3;  // drive C: (1 is A:)

class Disk {
 public:
  // The path a program name refers to: the name itself when it exists, otherwise
  // the entry whose components match it ignoring case, otherwise the name as given
  // (so that a new file is created under the name typed).
  std::filesystem::path Resolve(std::string_view name) const;

  bool Exists(std::string_view name) const;

  // drive 0 is the current drive, 1 is A:, 2 is B:, ... Only the current drive
  // (0 or C:) exists. Free space is the real free space of the current directory's
  // file system, or the override set for tests.
  DiskInfo FreeSpace(int drive) const;
  void SetFreeBytesOverride(std::optional<std::uint64_t> bytes) { freeOverride_ = bytes; }

 private:
  std::optional<std::uint64_t> freeOverride_;
};

}  // namespace bandscope
