// Turns between programs that read and write the same name in one folder.
//
// A save of a name holds an exclusive lock, a load or read a shared one, for as long as
// it touches the files. The lock is an advisory lock on a small file of the program's
// own naming beside the name, ".name.lock" (the name in lower case, so that every
// spelling of a name shares one turn); the program that leaves it last removes it.
// Where no lock can be had (a folder the program may not write, a host without such
// locks) the files are touched without one: nothing else can write there either, or
// the write fails on its own.
#pragma once

#include <filesystem>
#include <string>

namespace bandscope {

enum class LockKind { kShared, kExclusive };

// Where the lock of a name lies.
std::filesystem::path LockFilePath(const std::filesystem::path& name);

class NameLock {
 public:
  // Waits for the turn; a program that keeps the name for longer than a minute makes
  // the lock fail (error says so) rather than this one hang.
  NameLock(const std::filesystem::path& name, LockKind kind);
  ~NameLock();
  NameLock(const NameLock&) = delete;
  NameLock& operator=(const NameLock&) = delete;

  // False when another program kept the name too long; the files must not be touched.
  bool ok() const { return error_.empty(); }
  const std::string& error() const { return error_; }
  // Changes the kind of lock held, waiting as the constructor does.
  bool Change(LockKind kind);

 private:
  bool Take(LockKind kind);
  void Release();

  std::filesystem::path path_;
  std::string name_;  // as the caller named it, for the message
  int fd_ = -1;
  LockKind kind_ = LockKind::kShared;
  std::string error_;
};

// True when a live program holds a lock on the file at path (a temporary it is writing).
bool IsHeldByALiveProgram(const std::filesystem::path& path);

// Marks the open file as held by this program until every descriptor of it is closed;
// false where the host has no such locks.
bool HoldOpenFile(int fd);

}  // namespace bandscope
