// F12 in the window: the screen saved as a PNG in the current directory, drawn by the
// same renderer as the headless snapshots.
#pragma once

#include <filesystem>
#include <optional>
#include <string>

#include "machine/video.h"

namespace bandscope {

// Saves the displayed screen (blinking text and cursor shown) as bandscope-NNNN.png
// in dir, NNNN the first number not yet taken. Returns the file's name, or nothing
// with error set.
std::optional<std::string> SaveScreenshot(const Video& video, const std::filesystem::path& dir,
                                          std::string& error);

// What the window title adds after an F12: the file saved, or that it failed.
std::string ScreenshotNotice(const Video& video);

}  // namespace bandscope
