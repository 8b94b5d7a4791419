/*
 * Tries numbered names from 0001 upward, then draws the video state into an RGB buffer and writes
 * it under the first free one. The notice function turns either outcome into title text, so a
 * failed save is shown to the user rather than thrown.
 */
#include "frontend/sdl/screenshot.h"

#include <array>
#include <cstdio>
#include <vector>

#include "frontend/platform/png_writer.h"
#include "frontend/render/screen_renderer.h"

namespace bandscope {
namespace {

constexpr int kMaxScreenshotNumber = 9999;

}  // namespace

std::optional<std::string> SaveScreenshot(const Video& video, const std::filesystem::path& dir,
                                          std::string& error) {
  std::error_code ec;
  for (int number = 1; number <= kMaxScreenshotNumber; ++number) {
    std::array<char, 32> name{};
    std::snprintf(name.data(), name.size(), "bandscope-%04d.png", number);
    const std::filesystem::path path = dir / name.data();
    // Any entry of that name, a dangling link included, keeps its number.
    if (std::filesystem::exists(std::filesystem::symlink_status(path, ec))) continue;
    // The buffer is made only once a name is free, and both ways out below leave the loop, so a
    // call draws at most one frame. A failed write is not retried under the next number.
    std::vector<std::uint8_t> rgb(kScreenRgbBytes);
    RenderScreen(video, BlinkPhase{}, rgb);
    if (!WritePng(path, kGraphicsWidth, kGraphicsHeight, 3, rgb, error)) return std::nullopt;
    return std::string(name.data());
  }
  error = "no free screenshot name left";
  return std::nullopt;
}

std::string ScreenshotNotice(const Video& video) {
  std::error_code ec;
  std::string error;
  const auto name = SaveScreenshot(video, std::filesystem::current_path(ec), error);
  return name ? " - saved " + *name : " - screenshot not saved: " + error;
}

}  // namespace bandscope
