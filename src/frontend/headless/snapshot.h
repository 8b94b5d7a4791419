// Snapshots of the headless front-end: NAME.png (the screen as the window shows it),
// NAME.txt (the text layer of the displayed page), NAME.json (device and application
// state) and, in graphics mode, NAME.pgm (the palette slots of the displayed page).
#pragma once

#include <filesystem>
#include <string>
#include <vector>

#include "machine/machine.h"
#include "state/app_state.h"

namespace bandscope {

// Writes every file of the snapshot into dir, each one complete or not at all;
// pointerKeys as SnapshotJson takes it. Returns false and sets error when a file cannot
// be written.
bool WriteSnapshot(const std::filesystem::path& dir, const std::string& name,
                   const Machine& machine, const AppState& state, int pointerKeys,
                   std::string& error);

// The screen as NAME.png shows it: 350 rows of 640 RGB pixels.
std::vector<std::uint8_t> SnapshotRgb(const Video& video);

// Binary PGM, maxval 15, of the displayed graphics page.
std::string SnapshotPgm(const Video& video);

}  // namespace bandscope
