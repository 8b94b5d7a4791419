#include "machine/disk.h"

#include <sys/statvfs.h>

#include <algorithm>
#include <cctype>
#include <string>
#include <system_error>

namespace bandscope {
namespace {

namespace fs = std::filesystem;

bool EqualIgnoringCase(const std::string& a, const std::string& b) {
  return a.size() == b.size() &&
         std::equal(a.begin(), a.end(), b.begin(), [](unsigned char x, unsigned char y) {
           return std::tolower(x) == std::tolower(y);
         });
}

// The entry of directory dir whose name matches component ignoring case, if any.
std::optional<fs::path> FindIgnoringCase(const fs::path& dir, const std::string& component) {
  std::error_code ec;
  fs::path exact = dir / component;
  if (fs::exists(exact, ec)) return exact;
  for (fs::directory_iterator it(dir.empty() ? fs::path(".") : dir, ec), end; !ec && it != end;
       it.increment(ec)) {
    const std::string name = it->path().filename().string();
    if (EqualIgnoringCase(name, component)) return dir / name;
  }
  return std::nullopt;
}

std::uint64_t RealFreeBytes() {
  struct statvfs info {};
  if (statvfs(".", &info) != 0) return 0;
  return static_cast<std::uint64_t>(info.f_bavail) * info.f_frsize;
}

}  // namespace

fs::path Disk::Resolve(std::string_view name) const {
  const fs::path typed{std::string(name)};
  std::error_code ec;
  if (name.empty() || fs::exists(typed, ec)) return typed;
  fs::path resolved = typed.is_absolute() ? typed.root_path() : fs::path();
  const fs::path relative = typed.relative_path();
  for (const fs::path& part : relative) {
    const std::string component = part.string();
    if (component.empty() || component == "." || component == "..") {
      resolved /= part;
      continue;
    }
    const auto match = FindIgnoringCase(resolved, component);
    if (!match) return typed;
    resolved = *match;
  }
  return resolved;
}

bool Disk::Exists(std::string_view name) const {
  if (name.empty()) return false;
  std::error_code ec;
  return fs::exists(Resolve(name), ec);
}

// Free space is reported in the smallest power-of-two cluster that keeps the cluster
// count within 16 bits, so small figures (as tests set them) stay exact.
DiskInfo Disk::FreeSpace(int drive) const {
  if (drive != 0 && drive != kCurrentDriveNumber) return DiskInfo{kNoSuchDrive, 0, 0, 0};
  const std::uint64_t bytes = freeOverride_ ? *freeOverride_ : RealFreeBytes();
  constexpr std::uint64_t kMaxClusters = 65535;
  constexpr std::uint64_t kSectorBytes = 512;
  constexpr std::uint64_t kMaxSectorsPerCluster = 32768;
  std::uint64_t cluster = 1;
  while (bytes / cluster > kMaxClusters && cluster < kSectorBytes * kMaxSectorsPerCluster) {
    cluster *= 2;
  }
  const std::uint64_t sector = std::min(cluster, kSectorBytes);
  const std::uint64_t clusters = std::min(bytes / cluster, kMaxClusters);
  return DiskInfo{static_cast<std::uint16_t>(cluster / sector), static_cast<std::uint16_t>(sector),
                  static_cast<std::uint16_t>(clusters), static_cast<std::uint16_t>(clusters)};
}

}  // namespace bandscope
