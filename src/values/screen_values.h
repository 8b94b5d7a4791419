// The numbers the screen waiting for a key shows, as one table, for the front-ends that
// hand them on: the snapshot's `values`, the window's copy, the web page's copy and CSV.
// Each table is read from the state, the image store and the view the waiting screen
// published (CurrentKeyWait), so it holds exactly what that screen draws.
#pragma once

#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "screen/key_input.h"
#include "state/app_state.h"

namespace bandscope {

struct ValuesTable {
  std::string name;  // histogram, lut, palette, readout, transect, scattergram, ratio
  std::vector<std::string> columns;
  std::vector<std::vector<double>> rows;
  // Named figures the screen shows beside the table (the histogram's statistics).
  std::vector<std::pair<std::string, double>> figures;
};

// The table of the screen that waits, or nothing for a screen without numbers.
std::optional<ValuesTable> ScreenValues(const KeyWait& wait, const AppState& state);

}  // namespace bandscope
