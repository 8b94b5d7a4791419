// The steps by which a file reaches the disk, and a gate that may refuse any of them.
// Writers pass every step through a gate, so that a test can make a real save fail,
// or stop the process, exactly where a failing disk or a power cut would.
#pragma once

#include <cstddef>

namespace bandscope {

enum class FileStep {
  kCreate,      // a new temporary file
  kWrite,       // bytes handed to the operating system
  kSync,        // a file's bytes forced to the disk
  kClose,       // a file closed
  kRename,      // a complete file renamed over its target
  kSyncFolder,  // a folder's entries forced to the disk
  kRemove,      // a file the replacement no longer needs removed
};

class FileStepGate {
 public:
  virtual ~FileStepGate() = default;
  // How many of the count bytes about to be written may reach the disk; fewer than
  // count makes the write fail after them.
  virtual std::size_t AdmitWrite(std::size_t count) { return count; }
  // False when this step is to fail as the operating system would fail it.
  virtual bool Admit(FileStep) { return true; }
};

// The gate of a healthy disk: every step succeeds.
FileStepGate& NoFileFaults();

}  // namespace bandscope
