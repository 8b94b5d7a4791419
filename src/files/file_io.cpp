#include "files/file_io.h"

#include <string>
#include <system_error>

#include "files/file_names.h"
#include "machine/machine.h"

namespace bandscope {
namespace {

namespace fs = std::filesystem;

constexpr int kTemporaryNameTries = 100;

// Creates a file next to target that did not exist before ("x": fail rather than
// reuse), so a user's file of the same name is never overwritten.
std::FILE* CreateBeside(const fs::path& target, fs::path& temporary) {
  for (int i = 0; i < kTemporaryNameTries; ++i) {
    fs::path candidate = target;
    candidate += i == 0 ? std::string(".tmp") : ".tmp" + std::to_string(i);
    std::FILE* file = std::fopen(candidate.c_str(), "wbx");
    if (file != nullptr) {
      temporary = candidate;
      return file;
    }
    std::error_code ec;
    if (!fs::exists(candidate, ec)) return nullptr;
  }
  return nullptr;
}

}  // namespace

std::optional<std::size_t> ReadLeadingBytes(std::string_view name, std::span<std::uint8_t> dest) {
  const auto path = HostPath(name);
  if (!path) return std::nullopt;
  const auto in = TheMachine().disk.OpenForReading(*path);
  if (!in) return std::nullopt;
  in->read(reinterpret_cast<char*>(dest.data()), static_cast<std::streamsize>(dest.size()));
  return static_cast<std::size_t>(in->gcount());
}

ReplacingFile::ReplacingFile(fs::path target) : target_(std::move(target)) {
  std::error_code ec;
  // A directory of that name cannot be replaced by a file.
  if (target_.empty() || fs::is_directory(target_, ec)) return;
  file_ = CreateBeside(target_, temporary_);
  ok_ = file_ != nullptr;
}

ReplacingFile::~ReplacingFile() {
  Discard();
}

void ReplacingFile::Write(std::span<const std::uint8_t> bytes) {
  if (!ok_) return;
  // The disk may take fewer bytes than asked (a fault, a full disk): the write failed.
  const std::size_t taken = TheMachine().disk.AdmitWrite(bytes.size());
  ok_ = std::fwrite(bytes.data(), 1, taken, file_) == taken && taken == bytes.size();
}

void ReplacingFile::Write(std::string_view text) {
  Write(std::span(reinterpret_cast<const std::uint8_t*>(text.data()), text.size()));
}

bool ReplacingFile::Commit() {
  if (file_ == nullptr) return false;
  const bool closed = std::fclose(file_) == 0;
  file_ = nullptr;
  ok_ = ok_ && closed;
  if (ok_) {
    std::error_code ec;
    fs::rename(temporary_, target_, ec);
    ok_ = !ec;
  }
  if (ok_) temporary_.clear();
  Discard();
  return ok_;
}

void ReplacingFile::Discard() {
  if (file_ != nullptr) {
    std::fclose(file_);
    file_ = nullptr;
  }
  if (!temporary_.empty()) {
    std::error_code ec;
    fs::remove(temporary_, ec);
    temporary_.clear();
  }
}

}  // namespace bandscope
