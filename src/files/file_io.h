// Raw reads of program files and writes that never leave a file half-written.
#pragma once

#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <optional>
#include <span>
#include <string_view>

namespace bandscope {

// Reads up to dest.size() bytes from the start of the file `name` into dest; returns
// how many were read, or nullopt when the file cannot be opened.
std::optional<std::size_t> ReadLeadingBytes(std::string_view name, std::span<std::uint8_t> dest);

// A new file written beside its target (same directory, so the rename stays on one
// file system) and renamed over the target only by Commit. Until then the target is
// untouched; a file never committed is removed.
class ReplacingFile {
 public:
  explicit ReplacingFile(std::filesystem::path target);
  ~ReplacingFile();
  ReplacingFile(const ReplacingFile&) = delete;
  ReplacingFile& operator=(const ReplacingFile&) = delete;

  // False once anything failed: creating the file, a write, or the close.
  bool ok() const { return ok_; }
  void Write(std::span<const std::uint8_t> bytes);
  void Write(std::string_view text);
  // Closes the file and renames it over the target; false (and the target as it
  // was) when something failed.
  bool Commit();

 private:
  void Discard();

  std::filesystem::path target_;
  std::filesystem::path temporary_;
  std::FILE* file_ = nullptr;
  bool ok_ = false;
};

}  // namespace bandscope
