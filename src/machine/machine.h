// The emulated machine: video, keyboard, bell, disk and printer, the status line
// beside the screen, and where the running program is.
#pragma once

#include <array>
#include <cstdint>
#include <filesystem>
#include <memory>

#include "machine/disk.h"
#include "machine/keyboard.h"
#include "machine/printer.h"
#include "machine/status_line.h"
#include "machine/video.h"
#include "machine/zeroed_blocks.h"

namespace bandscope {

// A 64 KB segment of memory; the program keeps its image in two of them.
using MemoryBank = std::array<std::uint8_t, 65536>;

struct Machine {
  Video video;
  Keyboard keyboard;
  Bell bell;
  Disk disk;
  Printer printer;
  StatusLine statusLine;
  ZeroedBlocks<MemoryBank, 2> imageBanks;
  // The folder of the running program's executable, as the front-end's host tells it
  // (empty when it cannot): the program's bundled files are found beside it.
  std::filesystem::path programFolder;
};

// Where a session keeps its machine: made on first use, remade by Reset, so that a
// start builds one machine and a reset frees the old one before making the new.
class MachineHolder {
 public:
  Machine& Get();
  // Puts the machine back to its power-on state (the font is kept).
  void Reset();

 private:
  std::unique_ptr<Machine> machine_;
};

// Names the machine that TheMachine() gives the calling thread for as long as it lives,
// then gives back the one named before. A session binds its machine on the thread
// that runs its program, so the services below the application reach that session's
// devices without a machine for the whole process, and two sessions on two threads
// never see each other's.
class MachineBinding {
 public:
  explicit MachineBinding(MachineHolder& holder);
  ~MachineBinding();
  MachineBinding(const MachineBinding&) = delete;
  MachineBinding& operator=(const MachineBinding&) = delete;

 private:
  MachineHolder* previous_;
};

// The machine bound to the calling thread. Throws std::logic_error when the thread
// has none bound: a caller outside every session is a fault of the caller.
Machine& TheMachine();

// Resets the machine bound to the calling thread (MachineHolder::Reset); used before
// each run of the program, so a session can run it several times.
void ResetMachine();

}  // namespace bandscope
