// The program's whole state at the main menu's key wait, as a value that can be kept
// and put back: the application state, the image store, the video's memory (every
// page, the mode, the cursors, the palette) and the loaded image's status line. The
// keyboard's toggles, the bell's count, the printer and the disk are the world's, not
// the program's, and stay as they are.
//
// A state holds its large parts (each text page and text layer, each graphics page,
// each image bank) as shared, unchangeable blocks; a state taken like another reuses every block of
// it that has not changed, so a history of states that mostly agree costs little more than one. A
// graphics page is kept two slots a byte when every pixel is a slot.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <memory>
#include <span>
#include <string>
#include <vector>

#include "machine/machine.h"
#include "state/app_state.h"

namespace bandscope {

// A graphics page as kept: packed two slots a byte, or as it stands when a byte is no
// slot.
struct KeptGraphicsPage {
  bool packed = false;
  std::vector<std::uint8_t> bytes;

  friend bool operator==(const KeptGraphicsPage&, const KeptGraphicsPage&) = default;
};

struct ProgramState {
  AppState app;
  std::string statusImage;  // the status line's loaded image
  int mode = kTextMode;
  int displayedPage = 0;
  bool cursorVisible = true;
  std::array<CursorPosition, kTextPages> cursors{};
  PaletteRegisters palette{};
  std::array<std::shared_ptr<const TextPage>, kTextPages> textPages;
  std::array<std::shared_ptr<const TextPage>, kGraphicsPages> graphicsText;
  std::array<std::shared_ptr<const KeptGraphicsPage>, kGraphicsPages> graphics;
  std::array<std::shared_ptr<const MemoryBank>, 2> imageBanks;
};

// Cells of a text page whose attributes a comparison leaves aside (a menu's highlight).
struct CellRun {
  int page = 0;
  int row = 0;
  int column = 0;
  int length = 0;
};

// Takes the state of machine and app. Blocks equal to those of like (when given) are
// shared with it rather than copied.
ProgramState TakeProgramState(const Machine& machine, const AppState& app,
                              const ProgramState* like = nullptr);

// Puts a taken state back: machine and app are as they were when it was taken (the
// status line's image included; its last event is left to the caller). The whole
// picture counts as changed, so a window redraws it.
void PutBackProgramState(const ProgramState& state, Machine& machine, AppState& app);

// Whether a and b hold the same program, apart from the selection (the item the main
// menu highlights) and the attributes of the cells of aside.
bool SameProgramState(const ProgramState& a, const ProgramState& b, std::span<const CellRun> aside);

// The bytes the states hold between them, each shared block counted once.
std::size_t HeldBytes(std::span<const ProgramState* const> states);

}  // namespace bandscope
