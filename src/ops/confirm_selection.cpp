/*
 * Asks the user to accept or refuse a marked selection. Lines go to ConfirmTransect; any other
 * kind is treated as a rectangle, whose outline is completed between its two corner markers, kept
 * up during the key wait and then replaced by the colours it covered. The size test has to come
 * before the outline is built, and Restore must be called explicitly, since the outline does not
 * undo itself when it is destroyed.
 */
#include "ops/confirm_selection.h"

#include <array>
#include <cstdint>

#include "help/help_topics.h"
#include "ops/operation_help.h"
#include "ops/transect.h"
#include "screen/graphics_services.h"
#include "screen/key_input.h"
#include "screen/text_services.h"

namespace bandscope {

namespace {

constexpr int kRectangleHelpTopic = HelpTopicNamed("Confirming the rectangle");
constexpr int kOutlineColour = 14;
constexpr int kArmEnd = 5;  // the corner markers cover 6 pixels of every side
// Four sides of at most a page width each, and the two free corners.
constexpr int kMaxOutlinePixels = 4 * 640 + 2;

// The outline pixels between the two L markers, in drawing order, with the colours
// they covered.
class RectangleOutline {
 public:
  // Adds each pixel once: a second Add would save the outline colour, and Restore would then leave
  // it on the screen. With y1 = 10 and y2 = 20 the markers cover rows 10 to 15 on the left and 15
  // to 20 on the right, so the sides add rows 16 to 19 and 14 to 11; the free corners are added
  // separately.
  RectangleOutline(const SelectionCorners& c, const RowOffsets& rowOffsets)
      : rowOffsets_(rowOffsets) {
    for (int y = c.y1 + kArmEnd + 1; y <= c.y2 - 1; ++y) Add(c.x1, y);
    for (int y = c.y2 - kArmEnd - 1; y >= c.y1 + 1; --y) Add(c.x2, y);
    Add(c.x2, c.y1);
    Add(c.x1, c.y2);
    for (int x = c.x1 + kArmEnd + 1; x <= c.x2 - 1; ++x) Add(x, c.y1);
    for (int x = c.x2 - kArmEnd - 1; x >= c.x1 + 1; --x) Add(x, c.y2);
  }

  void Restore() const {
    for (int i = 0; i < count_; ++i) {
      PlotPixel(kImagePage, points_[i].x, rowOffsets_[points_[i].y], points_[i].saved);
    }
  }

 private:
  struct Point {
    std::int16_t x;
    std::int16_t y;
    std::uint8_t saved;
  };

  // Does not check for room: kMaxOutlinePixels suffices as long as no side is longer than 640
  // pixels.
  void Add(int x, int y) {
    const auto old = SwapPixel(kImagePage, x, rowOffsets_[y], kOutlineColour);
    points_[count_++] = {static_cast<std::int16_t>(x), static_cast<std::int16_t>(y),
                         static_cast<std::uint8_t>(old)};
  }

  const RowOffsets& rowOffsets_;
  std::array<Point, kMaxOutlinePixels> points_{};
  int count_ = 0;
};

Confirmation ConfirmRectangle(AppState& state, const SelectionCorners& corners) {
  Confirmation result;
  if (!RectangleLargeEnough(corners)) {
    Beep();
    return result;
  }
  const RectangleOutline outline(corners, state.rowOffsets);
  for (;;) {
    const std::uint8_t code = ReadActionKey(ActionReadMode::kConfirm);
    if (code == key::kHelp) {
      ShowOperationHelp(kRectangleHelpTopic, state.palette);
      continue;
    }
    outline.Restore();
    // Any key but Enter and Esc leaves both flags false: the rectangle is refused, but the user
    // has not quit.
    result.accepted = code == key::kEnter;
    result.quit = code == key::kEsc;
    return result;
  }
}

}  // namespace

bool RectangleLargeEnough(const SelectionCorners& corners) {
  // The difference must be at least 6: columns 100 to 105 are refused, 100 to 106 accepted.
  return corners.x2 - corners.x1 > kArmEnd && corners.y2 - corners.y1 > kArmEnd;
}

Confirmation ConfirmSelection(AppState& state, const SelectionCorners& corners, int kind, int n,
                              int& transectCount) {
  if (kind == kKindLine) return ConfirmTransect(state, corners, n, transectCount);
  return ConfirmRectangle(state, corners);
}

}  // namespace bandscope
