// Key-script pieces for the file dialogs: past the title screen to the main menu, and
// the menu items that load and save.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "support/headless_session.h"
#include "support/menu_keys.h"

namespace bandscope::testing {

// From a freshly drawn main menu (item 1 highlighted): choose the item and type name.
inline std::string LoadLutKeys(const std::string& name) {
  return ChooseItem(selection::kLoadLut) + name + "<Enter>";
}
inline std::string LoadPaletteKeys(const std::string& name) {
  return ChooseItem(selection::kLoadPalette) + name + "<Enter>";
}
inline std::string SaveImageKeys(const std::string& name) {
  return ChooseItem(selection::kSaveImage) + name + "<Enter>";
}
inline std::string SaveLutKeys(const std::string& name) {
  return ChooseItem(selection::kSaveLut) + name + "<Enter>";
}
inline std::string SavePaletteKeys(const std::string& name) {
  return ChooseItem(selection::kSavePalette) + name + "<Enter>";
}
// Leaves the main menu and ends the program.
inline const std::string kQuit = "<Esc>";

// A grey level for every (line, pixel) that differs from its neighbours.
inline int Pattern(int line, int pixel) {
  return (line * 7 + pixel * 3) % 256;
}

inline std::vector<std::uint8_t> Bytes(const std::string& text) {
  return std::vector<std::uint8_t>(text.begin(), text.end());
}

// The text of columns first..first+count-1 of a screen row.
inline std::string Cells(int row, int first, int count) {
  return HeadlessSession::TextRow(row).substr(static_cast<std::size_t>(first),
                                              static_cast<std::size_t>(count));
}

}  // namespace bandscope::testing
