// The disk: the current directory as the current drive, an existence test, free
// space per drive, and name lookup that is case-insensitive where the exact name
// does not exist (names typed in capitals, as the program's 8.3 names usually are,
// still find files stored in lower case). Program files are read and written through
// it, so that a front-end can make the disk fail on purpose.
#pragma once

#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <functional>
#include <istream>
#include <memory>
#include <optional>
#include <string_view>
#include <utility>

#include "host/file_steps.h"

namespace bandscope {

// Sectors per cluster, bytes per sector, free clusters, total clusters.
struct DiskInfo {
  std::uint16_t sectorsPerCluster = 0;
  std::uint16_t bytesPerSector = 0;
  std::uint16_t freeClusters = 0;
  std::uint16_t totalClusters = 0;
};

// Faults to try the program's handling of a failing disk; byte counts are over the
// whole run, from the moment they are set.
struct DiskFaults {
  std::optional<std::uint64_t> writeFailAfter;  // one write fails after this many bytes
  std::optional<std::uint64_t> fullAfter;       // after this many bytes every write fails
  std::optional<std::uint64_t> readFailAfter;   // one read fails after this many bytes
  // Steps of writing files (see host/file_steps.h), counted from 1 over the whole run:
  std::optional<std::uint64_t> failAtStep;   // this step fails as the system would fail it
  std::optional<std::uint64_t> crashAtStep;  // the process is killed at this step, before it
};

// Free bytes as a front-end measures them.
using FreeBytesSource = std::function<std::uint64_t()>;

inline constexpr std::uint16_t kNoSuchDrive = 65535;
inline constexpr int kCurrentDriveNumber = 3;  // drive C: (1 is A:)

// Every file the program writes passes its steps through the disk, which is where the
// faults above strike.
class Disk : public FileStepGate {
 public:
  // The path a program name refers to, found as host/name_lookup.h finds any name:
  // ignoring case where the exact name does not exist.
  std::filesystem::path Resolve(std::string_view name) const;

  bool Exists(std::string_view name) const;

  // drive 0 is the current drive, 1 is A:, 2 is B:, ... Only the current drive
  // (0 or C:) exists. Free space is the override set for tests, else what the source
  // reports, else none.
  DiskInfo FreeSpace(int drive) const;
  void SetFreeBytesOverride(std::optional<std::uint64_t> bytes) { freeOverride_ = bytes; }
  // The front-end's measure of the free bytes of the current directory's file system
  // (a native one asks the host); an empty source reports none.
  void SetFreeBytesSource(FreeBytesSource source) { freeSource_ = std::move(source); }

  void SetFaults(const DiskFaults& faults);
  // How many of the count bytes about to be written (read) the disk lets through:
  // all of them unless a fault strikes in this transfer. Counts them.
  std::size_t AdmitWrite(std::size_t count) override;
  std::size_t AdmitRead(std::size_t count);
  // Counts the step; false when the step is to fail. At the crash step the process is
  // killed on the spot, as a power cut would stop it.
  bool Admit(FileStep step) override;

  // The host file opened for reading through the disk, so that its reads count
  // against the read fault; nullptr when it cannot be opened or is not a regular file
  // (a FIFO or a device would block or never end). A failed read ends the stream as
  // the end of the file would.
  std::unique_ptr<std::istream> OpenForReading(const std::filesystem::path& path);

 private:
  std::optional<std::uint64_t> freeOverride_;
  FreeBytesSource freeSource_;
  DiskFaults faults_;
  std::uint64_t written_ = 0;
  std::uint64_t read_ = 0;
  std::uint64_t steps_ = 0;
  bool writeFaultDone_ = false;
  bool readFaultDone_ = false;
};

}  // namespace bandscope
