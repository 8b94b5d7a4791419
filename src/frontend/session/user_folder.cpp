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

// The errors of a file system that has no hard links at all (the web page's browser
// storage answers every link with EMLINK).
bool HasNoHardLinks(int error) {
  return error == EMLINK || error == EPERM || error == ENOSYS || error == EOPNOTSUPP ||
         error == EXDEV;
}

// Puts the finished copy under the target's name unless something holds it: a link,
// unlike a rename, fails rather than replace a file that took the name meanwhile. Where
// the file system has no links, a rename after a last look puts it there.
CopyOutcome TakeTargetName(ReplacingFile& copy, const fs::path& target, std::string& error) {
  int failure = ::link(copy.temporary().c_str(), target.c_str()) == 0 ? 0 : errno;
  if (failure != 0 && HasNoHardLinks(failure)) {
    if (HasEntry(target)) {
      failure = EEXIST;
    } else if (RenameFile(copy.temporary(), target, NoFileFaults())) {
      copy.Release();
      return CopyOutcome::kCopied;
    } else {
      failure = errno;
    }
  }
  copy.Discard();  // the temporary's name only: a linked copy's bytes stay under the target's
  if (failure == EEXIST) return CopyOutcome::kPresent;
  if (failure == 0) return CopyOutcome::kCopied;
  error = target.string() + ": " + std::strerror(failure);
  return CopyOutcome::kFailed;
}

// The bytes go through the safe replacement into a temporary, which then takes the
// target's name.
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
  const CopyOutcome outcome = TakeTargetName(copy, target, error);
  if (outcome == CopyOutcome::kCopied) SyncFolder(target.parent_path(), NoFileFaults());
  return outcome;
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

bool CopyFileIfMissing(const fs::path& source, const fs::path& target, std::string& error) {
  return CopyIfMissing(source, target, error) != CopyOutcome::kFailed;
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
