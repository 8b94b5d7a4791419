/*
 * Stands between the program and the host's files, so that transfers and file steps can be made to
 * fail at chosen points, and answers questions about names and free space. Writers ask how many
 * bytes may pass, while readers get a stream that asks through a callback. The counts that decide
 * when a fault strikes run across all files and start again when faults are set.
 */
#include "machine/disk.h"

#include <algorithm>
#include <csignal>
#include <system_error>
#include <utility>

#include "host/checked_read.h"
#include "host/name_lookup.h"
#include "host/read_stream.h"

namespace bandscope {
namespace {

namespace fs = std::filesystem;

// How many of count bytes pass when `done` of them have gone before and the limit
// allows `limit` in all.
std::size_t WithinLimit(std::uint64_t done, std::uint64_t limit, std::size_t count) {
  // The test keeps the unsigned subtraction from wrapping once done is past the limit. With 90
  // bytes done, a limit of 100 and 25 asked for, 10 pass.
  const std::uint64_t room = limit > done ? limit - done : 0;
  return static_cast<std::size_t>(std::min<std::uint64_t>(room, count));
}

}  // namespace

void Disk::SetFaults(const DiskFaults& faults) {
  faults_ = faults;
  written_ = 0;
  read_ = 0;
  steps_ = 0;
  writeFaultDone_ = false;
  readFaultDone_ = false;
}

std::size_t Disk::AdmitWrite(std::size_t count) {
  std::size_t admitted = count;
  if (faults_.fullAfter) admitted = WithinLimit(written_, *faults_.fullAfter, admitted);
  if (faults_.writeFailAfter && !writeFaultDone_) {
    const std::size_t before = admitted;
    admitted = WithinLimit(written_, *faults_.writeFailAfter, admitted);
    // Only a cut made by this limit uses up the single fault, not one made by the full disk above.
    // A write that ends exactly on the limit passes whole and leaves the fault for the next.
    writeFaultDone_ = admitted < before;
  }
  written_ += admitted;
  return admitted;
}

bool Disk::Admit(FileStep) {
  ++steps_;
  // SIGKILL cannot be caught, so no destructor or buffer flush runs after it.
  if (faults_.crashAtStep && steps_ == *faults_.crashAtStep) std::raise(SIGKILL);
  return !(faults_.failAtStep && steps_ == *faults_.failAtStep);
}

std::size_t Disk::AdmitRead(std::size_t count) {
  std::size_t admitted = count;
  if (faults_.readFailAfter && !readFaultDone_) {
    admitted = WithinLimit(read_, *faults_.readFailAfter, count);
    readFaultDone_ = admitted < count;
  }
  read_ += admitted;
  return admitted;
}

std::unique_ptr<std::istream> Disk::OpenForReading(const fs::path& path) {
  FilePtr file = OpenRegularFile(path);
  if (!file) return nullptr;
  // The callback holds this disk, which must therefore outlive the stream.
  return StreamOfFile(std::move(file), [this](std::size_t count) { return AdmitRead(count); });
}

fs::path Disk::Resolve(std::string_view name) const {
  return ResolveIgnoringCase(name);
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
  const std::uint64_t bytes = freeOverride_ ? *freeOverride_ : freeSource_ ? freeSource_() : 0;
  constexpr std::uint64_t kMaxClusters = 65535;
  constexpr std::uint64_t kSectorBytes = 512;
  constexpr std::uint64_t kMaxSectorsPerCluster = 32768;
  std::uint64_t cluster = 1;
  while (bytes / cluster > kMaxClusters && cluster < kSectorBytes * kMaxSectorsPerCluster) {
    cluster *= 2;
  }
  // For 1,000,000 bytes the cluster stops at 16, as 8 would need 125,000 clusters; the sector is
  // then 16 bytes too, with 62,500 clusters. Clusters above 512 bytes are made of several sectors.
  const std::uint64_t sector = std::min(cluster, kSectorBytes);
  const std::uint64_t clusters = std::min(bytes / cluster, kMaxClusters);
  return DiskInfo{static_cast<std::uint16_t>(cluster / sector), static_cast<std::uint16_t>(sector),
                  static_cast<std::uint16_t>(clusters), static_cast<std::uint16_t>(clusters)};
}

}  // namespace bandscope
