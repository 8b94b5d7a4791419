// The JSON part of a snapshot: the video device's mode, page, palette and cursor, the
// lock toggles, the bell count, the attribute of every cell, the whole AppState, the
// status line beside the screen and the keys of the last pointer event.
#pragma once

#include <nlohmann/json.hpp>

#include "machine/machine.h"
#include "state/app_state.h"

namespace bandscope {

// pointerKeys: how many key presses the last pointer event became.
nlohmann::ordered_json SnapshotJson(const Machine& machine, const AppState& state, int pointerKeys);

// Every AppState field under its own name (records as arrays in field order); the
// line buffer and the row-offset table are working storage and left out.
nlohmann::ordered_json AppStateJson(const AppState& state);

}  // namespace bandscope
