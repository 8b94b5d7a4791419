#include "machine/disk.h"

#include <algorithm>
#include <array>
#include <cctype>
#include <csignal>
#include <cstdio>
#include <streambuf>
#include <string>
#include <system_error>

#include "host/checked_read.h"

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

// How many of count bytes pass when `done` of them have gone before and the limit
// allows `limit` in all.
std::size_t WithinLimit(std::uint64_t done, std::uint64_t limit, std::size_t count) {
  const std::uint64_t room = limit > done ? limit - done : 0;
  return static_cast<std::size_t>(std::min<std::uint64_t>(room, count));
}

// A read-only stream buffer over a host file whose every transfer the disk admits.
class DiskReadBuffer : public std::streambuf {
 public:
  DiskReadBuffer(FilePtr file, Disk& disk) : file_(std::move(file)), disk_(disk) {}
  DiskReadBuffer(const DiskReadBuffer&) = delete;
  DiskReadBuffer& operator=(const DiskReadBuffer&) = delete;

 protected:
  int_type underflow() override {
    if (gptr() < egptr()) return traits_type::to_int_type(*gptr());
    if (failed_) return traits_type::eof();
    const std::size_t got = std::fread(buffer_.data(), 1, buffer_.size(), file_.get());
    const std::size_t admitted = disk_.AdmitRead(got);
    failed_ = admitted < got;
    if (admitted == 0) return traits_type::eof();
    setg(buffer_.data(), buffer_.data(), buffer_.data() + admitted);
    return traits_type::to_int_type(*gptr());
  }

  pos_type seekoff(off_type offset, std::ios_base::seekdir direction,
                   std::ios_base::openmode) override {
    if (failed_) return pos_type(off_type(-1));
    // The file stands past what the buffer still holds.
    if (direction == std::ios_base::cur) offset -= egptr() - gptr();
    const int whence = direction == std::ios_base::beg   ? SEEK_SET
                       : direction == std::ios_base::cur ? SEEK_CUR
                                                         : SEEK_END;
    setg(buffer_.data(), buffer_.data(), buffer_.data());
    if (fseeko(file_.get(), static_cast<off_t>(offset), whence) != 0) return pos_type(off_type(-1));
    return pos_type(static_cast<off_type>(ftello(file_.get())));
  }

  pos_type seekpos(pos_type position, std::ios_base::openmode which) override {
    return seekoff(off_type(position), std::ios_base::beg, which);
  }

 private:
  static constexpr std::size_t kBufferBytes = 4096;
  FilePtr file_;
  Disk& disk_;
  std::array<char, kBufferBytes> buffer_{};
  bool failed_ = false;
};

class DiskInputStream : public std::istream {
 public:
  DiskInputStream(FilePtr file, Disk& disk)
      : std::istream(nullptr), buffer_(std::move(file), disk) {
    rdbuf(&buffer_);
  }

 private:
  DiskReadBuffer buffer_;
};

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
    writeFaultDone_ = admitted < before;
  }
  written_ += admitted;
  return admitted;
}

bool Disk::Admit(FileStep) {
  ++steps_;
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
  return std::make_unique<DiskInputStream>(std::move(file), *this);
}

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
  const std::uint64_t bytes = freeOverride_ ? *freeOverride_ : freeSource_ ? freeSource_() : 0;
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
