/*
 * Writes new bytes to a temporary beside the target and renames it over the target only once they
 * are complete. The constructor clears old temporaries, then creates and locks a new one; Write
 * gathers bytes in a buffer that FlushBuffer empties, Finish syncs and closes, and Commit renames.
 * The first failure is kept in error_ and clears ok_, which turns later writes into no-ops. Until
 * the rename, Discard or the destructor can still undo everything by removing the temporary. The
 * gate is asked before the creating, writing, syncing, closing and renaming steps.
 */
#include "host/replace_file.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <optional>
#include <random>
#include <system_error>

#include "host/name_lock.h"

namespace bandscope {
namespace {

namespace fs = std::filesystem;

constexpr std::size_t kBufferBytes = 64 * 1024;
constexpr int kNameTries = 100;
constexpr std::size_t kRandomChars = 6;
constexpr std::string_view kTemporaryEnding = ".tmp";
constexpr std::string_view kNameChars =
    "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789";
constexpr mode_t kNewFileMode = 0666;  // narrowed by the umask, as for any new file

// A bare name such as IMG.DAT has an empty parent path, which could be neither listed nor opened
// as a folder.
fs::path FolderOf(const fs::path& target) {
  return target.has_parent_path() ? target.parent_path() : fs::path(".");
}

std::string RandomChars() {
  thread_local std::mt19937_64 generator{std::random_device{}()};
  std::uniform_int_distribution<std::size_t> pick(0, kNameChars.size() - 1);
  std::string chars(kRandomChars, ' ');
  for (char& c : chars) c = kNameChars[pick(generator)];
  return chars;
}

// ".NAME." + 6 random characters + ".tmp", beside the target.
std::string TemporaryName(const fs::path& target, const std::string& chars) {
  return "." + target.filename().string() + "." + chars + std::string(kTemporaryEnding);
}

// Temporaries of this target left by a run that was killed before it could remove them:
// this user's own regular files that no live program is writing.
void RemoveStaleTemporaries(const fs::path& target) {
  const std::string targetName = target.filename().string();
  std::error_code ec;
  for (fs::directory_iterator it(FolderOf(target), ec), end; !ec && it != end; it.increment(ec)) {
    const std::string name = it->path().filename().string();
    // The lock test comes last because it opens the file, which is done only for a regular file of
    // this user. It also sees a lock taken through another ReplacingFile in this same process.
    if (IsTemporaryOf(name, targetName) && IsOwnRegularFile(it->path()) &&
        !IsHeldByALiveProgram(it->path())) {
      ::unlink(it->path().c_str());
    }
  }
}

// The permissions the replacement keeps: those of the regular file it replaces.
std::optional<mode_t> ModeToKeep(const fs::path& target) {
  struct stat info {};
  // A link or a missing target gives no mode to keep, so the new file stays with what the umask
  // allows.
  if (::lstat(target.c_str(), &info) != 0 || !S_ISREG(info.st_mode)) return std::nullopt;
  return info.st_mode & 07777;
}

}  // namespace

FileStepGate& NoFileFaults() {
  static FileStepGate healthy;
  return healthy;
}

bool IsOwnRegularFile(const fs::path& path) {
  // lstat looks at the entry itself, so a link is refused even when it points to a regular file of
  // this user.
  struct stat info {};
  return ::lstat(path.c_str(), &info) == 0 && S_ISREG(info.st_mode) && info.st_uid == ::geteuid();
}

bool HoldsControlCharacters(std::string_view name) {
  // The cast matters where char is signed: bytes from 0x80 up, as in UTF-8 names, would be
  // negative and count as control characters.
  return std::any_of(name.begin(), name.end(),
                     [](char c) { return static_cast<unsigned char>(c) < 0x20 || c == 0x7f; });
}

std::string Printable(std::string_view name) {
  static constexpr std::string_view kHex = "0123456789abcdef";
  std::string shown;
  for (const char c : name) {
    const auto byte = static_cast<unsigned char>(c);
    if (c == '\t') {
      shown += "\\t";
    } else if (c == '\n') {
      shown += "\\n";
    } else if (byte < 0x20 || byte == 0x7f) {
      shown += "\\x";
      // High half first: 0x1b gives '1' and then 'b'.
      shown += kHex[byte >> 4];
      shown += kHex[byte & 0xf];
    } else {
      shown += c;
    }
  }
  return shown;
}

bool IsTemporaryName(std::string_view fileName) {
  // A dot, a name of at least one character, a dot, 6 random characters and ".tmp" make 13, so the
  // index charsAt - 1 below cannot run off the front.
  const std::size_t minimum = 1 + 1 + 1 + kRandomChars + kTemporaryEnding.size();
  if (fileName.size() < minimum || fileName.front() != '.' ||
      !fileName.ends_with(kTemporaryEnding)) {
    return false;
  }
  const std::size_t charsAt = fileName.size() - kTemporaryEnding.size() - kRandomChars;
  if (fileName[charsAt - 1] != '.') return false;
  return std::all_of(fileName.begin() + static_cast<std::ptrdiff_t>(charsAt),
                     fileName.end() - static_cast<std::ptrdiff_t>(kTemporaryEnding.size()),
                     [](char c) { return kNameChars.find(c) != std::string_view::npos; });
}

bool IsTemporaryOf(std::string_view fileName, std::string_view targetName) {
  // The exact length keeps targets apart: for target A it is 13, so ".A.B.abcdef.tmp" with 15
  // belongs to A.B and not to A. It also keeps the substr within the name.
  const std::size_t expected = 1 + targetName.size() + 1 + kRandomChars + kTemporaryEnding.size();
  return fileName.size() == expected && IsTemporaryName(fileName) &&
         fileName.substr(1, targetName.size()) == targetName;
}

// ok_ starts false and is set only at the end, so every early return leaves an object that writes
// nothing and fails to commit.
ReplacingFile::ReplacingFile(fs::path target, FileStepGate& gate)
    : target_(std::move(target)), gate_(gate) {
  std::error_code ec;
  if (target_.empty() || target_.filename().empty()) {
    Fail("no file name", EINVAL);
    return;
  }
  // Such a name would be written but shown or typed as another, or not at all.
  if (HoldsControlCharacters(target_.string())) {
    error_ = Printable(target_.string()) + ": a file name may not hold control characters";
    return;
  }
  // A folder of that name cannot be replaced by a file.
  if (fs::is_directory(fs::symlink_status(target_, ec))) {
    // symlink_status does not follow links, so a link to a directory passes this test and is
    // itself replaced.
    Fail(target_.string(), EISDIR);
    return;
  }
  RemoveStaleTemporaries(target_);
  const std::optional<mode_t> keep = ModeToKeep(target_);
  for (int i = 0; i < kNameTries && fd_ < 0; ++i) {
    if (!gate_.Admit(FileStep::kCreate)) {
      Fail(target_.string(), EIO);
      return;
    }
    const fs::path candidate = FolderOf(target_) / TemporaryName(target_, RandomChars());
    // O_EXCL makes the call fail with EEXIST if the name is taken, even by a link; only that error
    // leads to another try with new random characters.
    fd_ = ::open(candidate.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC,
                 kNewFileMode);
    if (fd_ >= 0) {
      temporary_ = candidate;
      // Marked as written by a live program, so that no other removes it as stale.
      HoldOpenFile(fd_);
    } else if (errno != EEXIST) {
      Fail(target_.string(), errno);
      return;
    }
  }
  if (fd_ < 0) {
    Fail(target_.string(), EEXIST);
    return;
  }
  // The mode given to open is cut by the umask, so the kept permissions are set explicitly. On
  // failure the temporary remains recorded, and the destructor removes it.
  if (keep && ::fchmod(fd_, *keep) != 0) {
    Fail(target_.string(), errno);
    return;
  }
  ok_ = true;
  buffer_.reserve(kBufferBytes);
}

ReplacingFile::~ReplacingFile() {
  Discard();
  if (holder_ >= 0) ::close(holder_);
}

// Only the first failure is recorded, since later ones tend to follow from it. The result is
// always false, so callers can return it directly.
bool ReplacingFile::Fail(std::string what, int errorNumber) {
  if (error_.empty()) error_ = std::move(what) + ": " + std::strerror(errorNumber);
  ok_ = false;
  return false;
}

// The buffer never grows past 65536 bytes: a first write of 150000 flushes twice and leaves 18928
// waiting for Finish. A failed flush clears ok_ and ends the loop.
void ReplacingFile::Write(std::span<const std::uint8_t> bytes) {
  while (ok_ && !bytes.empty()) {
    const std::size_t room = kBufferBytes - buffer_.size();
    const std::size_t take = std::min(room, bytes.size());
    buffer_.insert(buffer_.end(), bytes.begin(), bytes.begin() + static_cast<std::ptrdiff_t>(take));
    bytes = bytes.subspan(take);
    if (buffer_.size() == kBufferBytes) FlushBuffer();
  }
}

void ReplacingFile::Write(std::string_view text) {
  Write(std::span(reinterpret_cast<const std::uint8_t*>(text.data()), text.size()));
}

// Hands the buffered bytes to the operating system: all of them, or a failure.
bool ReplacingFile::FlushBuffer() {
  if (!ok_) return false;
  std::span<const std::uint8_t> pending(buffer_);
  while (!pending.empty()) {
    if (!gate_.Admit(FileStep::kWrite)) return Fail(temporary_.string(), EIO);
    // An allowance below the pending count writes that much and then fails: 1000 allowed of 65536
    // puts 1000 bytes in the file and reports ENOSPC. With the full allowance, a short write just
    // goes round again for the rest.
    const std::size_t allowed = gate_.AdmitWrite(pending.size());
    const ssize_t written = allowed == 0 ? 0 : ::write(fd_, pending.data(), allowed);
    if (written < 0 && errno == EINTR) continue;
    if (written < 0) return Fail(temporary_.string(), errno);
    // The disk took fewer bytes than asked: it is full.
    if (allowed < pending.size() && static_cast<std::size_t>(written) == allowed) {
      return Fail(temporary_.string(), ENOSPC);
    }
    pending = pending.subspan(static_cast<std::size_t>(written));
  }
  buffer_.clear();
  return true;
}

bool ReplacingFile::Finish() {
  // A second call fails here, as does Commit after Finish, because the descriptor is already gone.
  if (fd_ < 0) return false;
  FlushBuffer();
  if (ok_ && (!gate_.Admit(FileStep::kSync) || ::fsync(fd_) != 0)) {
    Fail(temporary_.string(), errno != 0 ? errno : EIO);
  }
  const bool closeAdmitted = gate_.Admit(FileStep::kClose);
  // The copy keeps the temporary marked as live until it is renamed or removed.
  holder_ = ::dup(fd_);
  const bool closed = ::close(fd_) == 0;
  // Cleared even when close failed, so that Discard does not close the same number again.
  fd_ = -1;
  if (ok_ && (!closeAdmitted || !closed)) Fail(temporary_.string(), closed ? EIO : errno);
  if (!ok_) Discard();
  return ok_;
}

bool ReplacingFile::Commit() {
  if (!Finish()) return false;
  if (!RenameFile(temporary_, target_, gate_)) {
    // Fail comes before Discard, whose own system calls could change errno.
    Fail(target_.string(), errno);
    Discard();
    return false;
  }
  // The name no longer exists after the rename; forgetting it keeps the destructor from unlinking
  // it.
  temporary_.clear();
  SyncFolder(FolderOf(target_), gate_);
  return true;
}

// Can be called again at no cost, since each part is cleared once released. The lock copy goes
// last, after the unlink, so the temporary stays marked as live while its name exists.
void ReplacingFile::Discard() {
  if (fd_ >= 0) {
    ::close(fd_);
    fd_ = -1;
  }
  if (!temporary_.empty()) {
    ::unlink(temporary_.c_str());
    temporary_.clear();
  }
  if (holder_ >= 0) {
    ::close(holder_);
    holder_ = -1;
  }
  ok_ = false;
}

bool RenameFile(const fs::path& from, const fs::path& to, FileStepGate& gate) {
  if (!gate.Admit(FileStep::kRename)) {
    // Callers build their message from errno, so a refusal by the gate has to set it as a failed
    // rename would.
    errno = EIO;
    return false;
  }
  return ::rename(from.c_str(), to.c_str()) == 0;
}

void SyncFolder(const fs::path& folder, FileStepGate& gate) {
  if (!gate.Admit(FileStep::kSyncFolder)) return;
  const int fd = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (fd < 0) return;
  ::fsync(fd);
  ::close(fd);
}

bool ReplaceFileWithBytes(const fs::path& target, std::string_view bytes, std::string& error,
                          FileStepGate& gate) {
  ReplacingFile file(target, gate);
  // No check is needed in between: after a failed open the write does nothing, Commit returns
  // false and the first error is still there. On success error is left untouched.
  file.Write(bytes);
  if (file.Commit()) return true;
  error = file.error();
  return false;
}

}  // namespace bandscope
