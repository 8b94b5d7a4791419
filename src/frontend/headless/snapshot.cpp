/*
 * Writes what the screen shows at one moment as a set of files sharing a name: a PNG picture, the
 * screen text, a JSON record of machine and state and, in graphics mode, a PGM of raw pixel
 * values. WriteSnapshot drives the rest and returns false at the first file that fails, leaving
 * those already written in place.
 */
#include "frontend/headless/snapshot.h"

#include <vector>

#include "frontend/headless/snapshot_json.h"
#include "frontend/platform/png_writer.h"
#include "frontend/render/screen_renderer.h"
#include "frontend/render/screen_text.h"
#include "host/replace_file.h"

namespace bandscope {
namespace {

constexpr int kRgbChannels = 3;
constexpr int kJsonIndent = 1;
constexpr int kPgmMaxval = 15;

// Snapshots show the blinking text and the cursor in their visible phase.
constexpr BlinkPhase kSnapshotPhase{true, true};

}  // namespace

std::vector<std::uint8_t> SnapshotRgb(const Video& video) {
  // Sized before the call, because RenderScreen fills the buffer it is given.
  std::vector<std::uint8_t> rgb(kScreenRgbBytes);
  RenderScreen(video, kSnapshotPhase, rgb);
  return rgb;
}

// Binary PGM: a text header with width, height and highest value, then one byte per pixel.
std::string SnapshotPgm(const Video& video) {
  std::string pgm = "P5\n" + std::to_string(kGraphicsWidth) + " " +
                    std::to_string(kGraphicsHeight) + "\n" + std::to_string(kPgmMaxval) + "\n";
  const std::size_t header = pgm.size();
  // The page on display, which is what the PNG's viewer would see.
  const GraphicsPage& pixels = video.Graphics(video.DisplayedPage());
  pgm.resize(header + pixels.size());
  for (std::size_t i = 0; i < pixels.size(); ++i) {
    // Keeps each byte within the declared maximum: 0x1F becomes 15.
    pgm[header + i] = static_cast<char>(pixels[i] & kPgmMaxval);
  }
  return pgm;
}

bool WriteSnapshot(const std::filesystem::path& dir, const std::string& name,
                   const Machine& machine, const AppState& state, int pointerKeys,
                   std::string& error) {
  const Video& video = machine.video;
  const std::vector<std::uint8_t> rgb = SnapshotRgb(video);
  if (!WritePng(dir / (name + ".png"), kGraphicsWidth, kGraphicsHeight, kRgbChannels, rgb, error) ||
      !ReplaceFileWithBytes(dir / (name + ".txt"), ScreenText(video), error) ||
      !ReplaceFileWithBytes(dir / (name + ".json"),
                            SnapshotJson(machine, state, pointerKeys).dump(kJsonIndent) + "\n",
                            error)) {
    return false;
  }
  // Outside graphics mode there are no pixel values to save, so three files complete the snapshot.
  if (!video.IsGraphics()) return true;
  return ReplaceFileWithBytes(dir / (name + ".pgm"), SnapshotPgm(video), error);
}

}  // namespace bandscope
