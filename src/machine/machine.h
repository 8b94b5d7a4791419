// The one emulated machine: video, keyboard, bell, disk and printer, the status line
// beside the screen, and where the running program is.
#pragma once

#include <array>
#include <cstdint>
#include <filesystem>

#include "machine/disk.h"
#include "machine/keyboard.h"
#include "machine/printer.h"
#include "machine/status_line.h"
#include "machine/video.h"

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
  std::array<MemoryBank, 2> imageBanks{};
  // The folder of the running program's executable, as the front-end's host tells it
  // (empty when it cannot): the program's bundled files are found beside it.
  std::filesystem::path programFolder;
};

// The machine the program runs on, for the whole process.
Machine& TheMachine();

// Puts the machine back to its power-on state (the font is kept); used before each
// run of the program, so tests can run it several times in one process.
void ResetMachine();

}  // namespace bandscope
