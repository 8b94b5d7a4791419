#include "frontend/session/user_folder.h"

#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <iostream>
#include <system_error>

#include "host/checked_read.h"
#include "host/replace_file.h"

namespace bandscope {
namespace {

namespace fs = std::filesystem;

constexpr const char* kFolderName = "bandscope";
// Far above the largest image, LUT or palette among the samples.
constexpr std::size_t kMaxSampleBytes = std::size_t{64} << 20;

enum class CopyOutcome { kCopied, kPresent, kFailed };

bool HasEntry(const fs::path& path) {
  std::error_code ec;
  return fs::exists(fs::symlink_status(path, ec));
}

// The bytes go through the safe replacement into a temporary, which is then linked
// under the target's name: a link, unlike a rename, fails rather than replace a file
// that took the name meanwhile.
CopyOutcome CopyIfMissing(const fs::path& source, const fs::path& target, std::string& error) {
  if (HasEntry(target)) return CopyOutcome::kPresent;
  std::string bytes;
  std::string why;
  if (ReadWholeFile(source, kMaxSampleBytes, bytes, &why) != ReadResult::kRead) {
    error = "cannot read " + source.string() + (why.empty() ? "" : ": " + why);
    return CopyOutcome::kFailed;
  }
  ReplacingFile copy(target);
  copy.Write(bytes);
  if (!copy.Finish()) {
    error = copy.error();
    return CopyOutcome::kFailed;
  }
  const bool linked = ::link(copy.temporary().c_str(), target.c_str()) == 0;
  const int linkError = errno;
  copy.Discard();  // the temporary's name only: the bytes stay under the target's
  if (!linked && linkError == EEXIST) return CopyOutcome::kPresent;
  if (!linked) {
    error = target.string() + ": " + std::strerror(linkError);
    return CopyOutcome::kFailed;
  }
  SyncFolder(target.parent_path(), NoFileFaults());
  return CopyOutcome::kCopied;
}

}  // namespace

std::optional<fs::path> UserFolderFor(const char* xdgDataHome, const char* home) {
  if (xdgDataHome != nullptr && fs::path(xdgDataHome).is_absolute()) {
    return fs::path(xdgDataHome) / kFolderName;
  }
  if (home != nullptr && fs::path(home).is_absolute()) {
    return fs::path(home) / ".local" / "share" / kFolderName;
  }
  return std::nullopt;
}

SampleCopies CopyMissingFiles(const fs::path& from, const fs::path& to) {
  SampleCopies result;
  std::error_code ec;
  // A missing samples folder copies nothing.
  for (fs::directory_iterator it(from, ec), end; !ec && it != end; it.increment(ec)) {
    std::error_code typeError;
    if (!it->is_regular_file(typeError)) continue;
    std::string error;
    switch (CopyIfMissing(it->path(), to / it->path().filename(), error)) {
      case CopyOutcome::kCopied: ++result.copied; break;
      case CopyOutcome::kPresent: break;
      case CopyOutcome::kFailed: result.failures.push_back(error); break;
    }
  }
  return result;
}

bool PrepareUserFolder(const fs::path& folder, const fs::path& samples, std::string& error) {
  std::error_code ec;
  fs::create_directories(folder, ec);
  if (ec) {
    error = "cannot make the folder " + folder.string() + ": " + ec.message();
    return false;
  }
  for (const std::string& failure : CopyMissingFiles(samples, folder).failures) {
    std::cerr << "bandscope: a sample was not copied into " << folder.string() << ": " << failure
              << '\n';
  }
  return true;
}

}  // namespace bandscope
