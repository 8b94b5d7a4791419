#include "host/name_lock.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cctype>
#include <cerrno>
#include <chrono>
#include <thread>

namespace bandscope {
namespace {

namespace fs = std::filesystem;

constexpr auto kLongestWait = std::chrono::seconds(60);
constexpr auto kRetryAfter = std::chrono::milliseconds(5);
// A lock file removed by its last holder while this one waited is opened afresh.
constexpr int kReopenTries = 100;
constexpr mode_t kLockFileMode = 0666;  // narrowed by the umask, as for any new file

#ifdef F_OFD_SETLK
struct flock WholeFile(short type) {
  struct flock range {};
  range.l_type = type;
  range.l_whence = SEEK_SET;
  return range;
}

// kNotAllowed: this descriptor cannot take that lock (an exclusive one on a lock file
// only readable); kNoLocks: the host has no such locks at all.
enum class Attempt { kTaken, kBusy, kNotAllowed, kNoLocks };

Attempt TryLock(int fd, short type) {
  struct flock range = WholeFile(type);
  if (::fcntl(fd, F_OFD_SETLK, &range) == 0) return Attempt::kTaken;
  if (errno == EAGAIN || errno == EACCES || errno == EINTR) return Attempt::kBusy;
  return errno == EINVAL || errno == ENOSYS ? Attempt::kNoLocks : Attempt::kNotAllowed;
}

bool SameFile(int fd, const fs::path& path) {
  struct stat open {};
  struct stat named {};
  return ::fstat(fd, &open) == 0 && ::lstat(path.c_str(), &named) == 0 &&
         open.st_dev == named.st_dev && open.st_ino == named.st_ino;
}

// The lock file, created when it is missing; -1 when the folder allows neither.
int OpenLockFile(const fs::path& path) {
  int fd =
      ::open(path.c_str(), O_RDWR | O_CREAT | O_NOFOLLOW | O_CLOEXEC | O_NONBLOCK, kLockFileMode);
  if (fd < 0) fd = ::open(path.c_str(), O_RDONLY | O_NOFOLLOW | O_CLOEXEC | O_NONBLOCK);
  struct stat info {};
  if (fd >= 0 && (::fstat(fd, &info) != 0 || !S_ISREG(info.st_mode))) {
    ::close(fd);
    return -1;
  }
  return fd;
}
#endif

}  // namespace

fs::path LockFilePath(const fs::path& name) {
  std::string lower = name.filename().string();
  for (char& c : lower) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  const fs::path lockName = "." + lower + ".lock";
  return name.has_parent_path() ? name.parent_path() / lockName : lockName;
}

NameLock::NameLock(const fs::path& name, LockKind kind)
    : path_(LockFilePath(name)), name_(name.string()) {
  Take(kind);
}

NameLock::~NameLock() {
  Release();
}

bool NameLock::Change(LockKind kind) {
  if (fd_ < 0 || kind == kind_) return ok();
  // Let go first: two readers that both waited to write while holding their turn
  // would wait for each other for ever.
  Release();
  return Take(kind);
}

bool NameLock::Take(LockKind kind) {
  kind_ = kind;
#ifdef F_OFD_SETLK
  const short type = kind == LockKind::kExclusive ? F_WRLCK : F_RDLCK;
  const auto giveUpAt = std::chrono::steady_clock::now() + kLongestWait;
  for (int tries = 0; tries < kReopenTries; ++tries) {
    fd_ = OpenLockFile(path_);
    if (fd_ < 0) return true;
    Attempt attempt = TryLock(fd_, type);
    while (attempt == Attempt::kBusy && std::chrono::steady_clock::now() < giveUpAt) {
      std::this_thread::sleep_for(kRetryAfter);
      attempt = TryLock(fd_, type);
    }
    if (attempt == Attempt::kTaken && SameFile(fd_, path_)) return true;
    ::close(fd_);
    fd_ = -1;
    // Where nothing can be locked, the lock file serves no one: it is not left behind.
    if (attempt == Attempt::kNoLocks) ::unlink(path_.c_str());
    if (attempt == Attempt::kNoLocks || attempt == Attempt::kNotAllowed) return true;
    if (attempt == Attempt::kBusy) {
      error_ = name_ + ": the name is in use by another program";
      return false;
    }
  }
#endif
  return true;
}

void NameLock::Release() {
  if (fd_ < 0) return;
#ifdef F_OFD_SETLK
  // The last program to hold the lock removes its file, while no one else holds it.
  if (TryLock(fd_, F_WRLCK) == Attempt::kTaken) ::unlink(path_.c_str());
#endif
  ::close(fd_);
  fd_ = -1;
}

bool IsHeldByALiveProgram(const fs::path& path) {
#ifdef F_OFD_SETLK
  const int fd = ::open(path.c_str(), O_RDONLY | O_NOFOLLOW | O_CLOEXEC | O_NONBLOCK);
  if (fd < 0) return false;
  struct flock range = WholeFile(F_WRLCK);
  const bool held = ::fcntl(fd, F_OFD_GETLK, &range) == 0 && range.l_type != F_UNLCK;
  ::close(fd);
  return held;
#else
  return false;
#endif
}

bool HoldOpenFile(int fd) {
#ifdef F_OFD_SETLK
  return TryLock(fd, F_WRLCK) == Attempt::kTaken;
#else
  (void)fd;
  return false;
#endif
}

}  // namespace bandscope
