// A picture of the screen kept up to date by re-rendering only what changed since the
// last frame, and the areas that were re-rendered, so that a window uploads and shows
// only those. The video's row generations say which cell rows may have changed; a
// copy of what the last frame showed (the cells of a text page, the slots of a
// graphics page) narrows them to the cells or pixels that did; the blink phase and
// the cursor touch only their own cells (a blink of the cursor alone only its two scan
// lines).
#pragma once

#include <array>
#include <cstdint>
#include <span>
#include <vector>

#include "frontend/render/screen_renderer.h"
#include "machine/video.h"

namespace bandscope {

class PartialRenderer {
 public:
  explicit PartialRenderer(PixelLayout layout);

  // Brings Pixels() to the displayed page of video (always the same one) at this
  // blink phase. Returns the areas rendered, top to bottom and not overlapping: the
  // whole screen at the first call and after a change of the whole picture, at most
  // one area to a cell row otherwise, none when nothing shows a change.
  std::span<const ScreenRect> Update(const Video& video, BlinkPhase phase);

  // kScreenPixels words in the layout given, as RenderScreenArea writes them.
  std::span<const std::uint32_t> Pixels() const { return pixels_; }
  PixelLayout Layout() const { return layout_; }

 private:
  struct Cursor {
    bool drawn = false;
    CursorPosition at;
    bool operator==(const Cursor& other) const {
      return drawn == other.drawn &&
             (!drawn || (at.row == other.at.row && at.column == other.at.column));
    }
  };
  static Cursor DrawnCursor(const Video& video, BlinkPhase phase);
  void RenderWhole(const Video& video, BlinkPhase phase);
  // The area of a cell row that differs from the last frame, empty when none does.
  ScreenRect ChangedTextArea(const Video& video, int row, bool written, bool blinkFlipped,
                             const Cursor& cursor) const;
  ScreenRect ChangedGraphicsArea(const Video& video, int row) const;
  void Remember(const Video& video, ScreenRect area);
  bool ShownRowBlinks(int row) const;

  PixelLayout layout_;
  std::vector<std::uint32_t> pixels_;
  std::vector<ScreenRect> rendered_;
  bool shown_ = false;
  std::uint64_t shownGeneration_ = 0;
  std::uint64_t shownPictureGeneration_ = 0;
  BlinkPhase shownPhase_;
  Cursor shownCursor_;
  TextPage shownCells_{};
  // Whether a cell of each row of shownCells_ blinks, so that a blink looks only at
  // those rows, not at every cell of the screen.
  std::array<bool, kTextRows> shownRowBlinks_{};
  GraphicsPage shownSlots_{};
};

}  // namespace bandscope
