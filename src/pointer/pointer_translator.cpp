/*
 * Turns one pointer event into key presses by comparing the point with the state in the current
 * key wait: where the highlight, cursor, line or corner stands now and where it should go.
 * Translate picks the handler from the wait's reader, its mode and the shape its view holds; the
 * handlers append to one KeySequence, which is then handed back. Key counts start from the
 * position in the view, so the view must be current when an event is translated. Two things
 * outlive a call: the first corner of a two-click marking and the line a held drag has hold of.
 */
#include "pointer/pointer_translator.h"

#include <algorithm>
#include <array>
#include <cstdlib>
#include <deque>
#include <utility>

#include "display/histogram_screen.h"
#include "display/slot_legend.h"
#include "machine/video.h"
#include "ops/pointer_shapes.h"
#include "pointer/key_sequence.h"
#include "screen/menu_engine.h"

namespace bandscope {
namespace {

// Text cells in pixels: 640 x 350 gives 80 columns by 25 rows, so a click at (100, 50) falls in
// column 12, row 3, both counted from 0.
constexpr int kCellWidth = 8;
constexpr int kCellHeight = 14;

// The operations count screen rows from 1.
int ScreenRow(int y) {
  // Chart, legend, grid and corner tests all take this row, while the menu lookup divides the raw
  // y. Mixing the two shifts a hit by one pixel row.
  return y + 1;
}

bool OnScreen(int x, int y) {
  return x >= 0 && x < kScreenWidth && y >= 0 && y < kScreenHeight;
}

// One arrow per wheel step; zero steps give no key. The arrows are passed in because the palette
// editor uses Right and Left where menus and scrolled text use Up and Down.
void Wheel(KeySequence& keys, int steps, Arrow up, Arrow down) {
  keys.PressArrow(steps < 0 ? up : down, false, false, std::abs(steps));
}

// The wheel is handled before the position is looked at, so it works wherever the pointer is. A
// click between items finds target 0 and sends nothing, not even Enter, so a miss can't choose the
// highlighted item.
void MenuKeys(KeySequence& keys, const PointerEvent& event, const MenuShape& menu) {
  if (event.kind == PointerEvent::Kind::kWheel) {
    Wheel(keys, event.steps, Arrow::kUp, Arrow::kDown);
    return;
  }
  if (event.kind != PointerEvent::Kind::kClick) return;
  const int target = MenuItemAt(*menu.look, event.y / kCellHeight, event.x / kCellWidth);
  if (target == 0) return;
  for (const Arrow arrow : FewestArrows(*menu.look, menu.item, target)) keys.PressArrow(arrow);
  keys.Press(kEnterPress);
}

// Up moves to the next slot and Down to the one before, around the 16.
void PickSlot(KeySequence& keys, int from, int to) {
  // Adding 16 before the remainder keeps the count from going negative. From slot 14 to 1 it is (1
  // - 14 + 16) % 16 = 3 presses of Up; from 1 to 14 it is 13, so 3 of Down are sent instead. A tie
  // at 8 goes up, and the same slot gives no key.
  const int up = (to - from + kSlotCount) % kSlotCount;
  if (up <= kSlotCount - up) {
    keys.PressArrow(Arrow::kUp, false, false, up);
  } else {
    keys.PressArrow(Arrow::kDown, false, false, kSlotCount - up);
  }
}

// The point a click names, or where a drag is released.
std::pair<int, int> TargetPoint(const PointerEvent& event) {
  if (event.kind == PointerEvent::Kind::kDrag) return {event.toX, event.toY};
  return {event.x, event.y};
}

bool Points(const PointerEvent& event) {
  return event.kind == PointerEvent::Kind::kClick || event.kind == PointerEvent::Kind::kDrag;
}

void PaletteKeys(KeySequence& keys, const PointerEvent& event, const PaletteSlots& palette) {
  if (event.kind == PointerEvent::Kind::kWheel) {
    Wheel(keys, event.steps, Arrow::kRight, Arrow::kLeft);
    return;
  }
  if (event.kind != PointerEvent::Kind::kClick) return;
  // A negative slot means the point is off the legend. Slot 0 is a real slot, so the test below
  // must include it.
  const int slot = SlotAt(event.x, ScreenRow(event.y));
  if (slot >= 0) PickSlot(keys, palette.slot, slot);
}

// The bin under a point of the chart, or 0.
int BinAt(int x, int y) {
  // Here 0 means "not on the chart", which callers use to reject a press. The upper cap gives
  // columns past the last bin to that bin.
  return kBinColumns.Contains(x, ScreenRow(y)) ? std::min(BinAtColumn(x), kBinCount) : 0;
}

// The bin a click names, or a drag is released over: beside the chart, the end bin.
int TargetBin(const PointerEvent& event) {
  // Only x counts, so a drag may be released above or below the chart and still name a bin.
  return std::clamp(BinAtColumn(TargetPoint(event).first), 1, kBinCount);
}

// Moves one line by single-bin arrows, counted from where it stands. With stretch lines at 20 and
// 40, dragging the left one to 45 stops it at 39, and dragging the right one to 10 stops it at 21.
// Other kinds have no partner line to stop at, so their left line may go up to the last bin. A
// target equal to the present bin gives no key.
void HistogramKeys(KeySequence& keys, const PointerEvent& event, const HistogramLines& lines,
                   bool rightLine) {
  const int target = TargetBin(event);
  // The lines of the linear stretch never meet; its right line's arrows are read with
  // Caps Lock on.
  const bool stretch = lines.kind == HistogramLines::Kind::kStretchLines;
  const int from = rightLine ? lines.rightBin : lines.leftBin;
  const int to = rightLine ? std::max(target, lines.leftBin + 1)
                           : std::min(target, stretch ? lines.rightBin - 1 : kBinCount);
  keys.PressArrow(to > from ? Arrow::kRight : Arrow::kLeft, rightLine, false, std::abs(to - from));
}

// The fewest presses that bring the manual stretch's cursor to target: the arrows move
// it one bin around the ends, Caps Lock with them jumps along the slot changes.
void ManualCursorKeys(KeySequence& keys, const ManualStretchCursor& cursor, int target) {
  // A breadth-first search over pairs of bin and jump index. The bin alone isn't enough: a Caps
  // Lock jump starts from the index, not from the bin, and plain arrows change the bin but leave
  // the index, so one bin can lead to different jumps.
  struct Move {
    Arrow arrow;
    bool capsLock;
  };
  // Plain arrows come first, so among equally short paths the search tends to meet those starting
  // with plain steps earlier.
  constexpr std::array<Move, 4> kMoves = {
      {{Arrow::kRight, false}, {Arrow::kLeft, false}, {Arrow::kRight, true}, {Arrow::kLeft, true}}};
  const int stepCount = static_cast<int>(cursor.steps.size());
  // At least 1, so that a cursor with no slot changes still has one state per bin and the
  // divisions by indices stay valid.
  const int indices = std::max(stepCount, 1);
  // Packs the 1-based pair into one number from 0. With 3 indices, bin 5 and index 2 become 4 * 3
  // + 1 = 13; 13 / 3 + 1 and 13 % 3 + 1 give them back.
  const auto id = [indices](int bin, int index) { return (bin - 1) * indices + index - 1; };
  const auto next = [&](int bin, int index, const Move& move) -> std::pair<int, int> {
    const bool right = move.arrow == Arrow::kRight;
    if (!move.capsLock)
      return {right ? bin % kBinCount + 1 : (bin + kBinCount - 2) % kBinCount + 1, index};
    if (stepCount == 0) return {bin, index};
    // The index wraps like the bins: with 3 steps, Right from 3 goes to 1 and Left from 1 to 3.
    // The bin found in steps must lie in 1..kBinCount, since it becomes part of a vector index.
    const int jumped = right ? index % stepCount + 1 : (index + stepCount - 2) % stepCount + 1;
    return {cursor.steps[static_cast<std::size_t>(jumped - 1)], jumped};
  };
  const int states = kBinCount * indices;
  std::vector<int> previous(static_cast<std::size_t>(states), -1);
  std::vector<int> moveIn(static_cast<std::size_t>(states), 0);
  const int start = id(cursor.cursorBin, std::clamp(cursor.stepIndex, 1, indices));
  // The start is its own predecessor, which marks it visited; -1 stands for a state not reached
  // yet.
  previous[static_cast<std::size_t>(start)] = start;
  std::deque<int> queue{start};
  int found = -1;
  while (!queue.empty()) {
    const int state = queue.front();
    queue.pop_front();
    const int bin = state / indices + 1;
    // States leave the queue in order of distance, so the first one on the target bin is the
    // nearest, whatever its index. If the cursor is already there, the path is empty and no key is
    // sent.
    if (bin == target) {
      found = state;
      break;
    }
    for (std::size_t m = 0; m < kMoves.size(); ++m) {
      const auto [nextBin, nextIndex] = next(bin, state % indices + 1, kMoves[m]);
      const int reached = id(nextBin, nextIndex);
      if (previous[static_cast<std::size_t>(reached)] != -1) continue;
      previous[static_cast<std::size_t>(reached)] = state;
      moveIn[static_cast<std::size_t>(reached)] = static_cast<int>(m);
      queue.push_back(reached);
    }
  }
  if (found < 0) return;
  std::vector<Move> path;
  // The predecessors lead from the target back to the start, so the moves are collected in reverse
  // and pressed from the end of the list.
  for (int state = found; state != start; state = previous[static_cast<std::size_t>(state)]) {
    path.push_back(kMoves[static_cast<std::size_t>(moveIn[static_cast<std::size_t>(state)])]);
  }
  for (auto it = path.rbegin(); it != path.rend(); ++it) keys.PressArrow(it->arrow, it->capsLock);
}

void ManualStretchKeys(KeySequence& keys, const PointerEvent& event,
                       const ManualStretchCursor& cursor) {
  if (!Points(event)) return;
  // Only a click picks a slot; a drag that starts on the legend goes on to the chart test.
  if (event.kind == PointerEvent::Kind::kClick) {
    const int slot = SlotAt(event.x, ScreenRow(event.y));
    if (slot >= 0) {
      PickSlot(keys, cursor.slot, slot);
      return;
    }
  }
  if (BinAt(event.x, event.y) == 0) return;
  ManualCursorKeys(keys, cursor, TargetBin(event));
}

// The cell of the grid under a point, clamped onto the grid.
std::pair<int, int> CellAt(const CursorGrid& grid, int x, int y) {
  // Division rounds towards zero and can run past either end for a drag released off the grid; the
  // clamp brings it back to an edge cell.
  const int column = (x - grid.left) / grid.cellWidth;
  const int row = (ScreenRow(y) - grid.top) / grid.cellHeight;
  return {std::clamp(column, 0, grid.columns - 1), std::clamp(row, 0, grid.rows - 1)};
}

bool OnGrid(const CursorGrid& grid, int x, int y) {
  // The box includes its last pixel, hence the - 1: 10 cells of 4 pixels from left = 1 span 1..40.
  const ScreenBox box{grid.left, grid.top, grid.left + grid.columns * grid.cellWidth - 1,
                      grid.top + grid.rows * grid.cellHeight - 1};
  return box.Contains(x, ScreenRow(y));
}

void CursorKeys(KeySequence& keys, const PointerEvent& event, const CursorGrid& grid) {
  // The press must be on the grid, but a drag's release need not be, as CellAt clamps it.
  if (!Points(event) || !OnGrid(grid, event.x, event.y)) return;
  const auto [x, y] = TargetPoint(event);
  const auto [column, row] = CellAt(grid, x, y);
  keys.MoveAlong(grid.column, column, 0, grid.columns - 1, grid.largeStep, Arrow::kLeft,
                 Arrow::kRight);
  keys.MoveAlong(grid.row, row, 0, grid.rows - 1, grid.largeStep, Arrow::kUp, Arrow::kDown);
}

// Moves one corner to (x, y) inside the bounds: Scroll Lock picks the second corner.
void MoveCorner(KeySequence& keys, const ScreenBox& bounds, int fromX, int fromY, int x, int y,
                bool second) {
  // The bounds are inclusive limits for MoveAlong, so no press on the way takes the corner outside
  // them. The axes are independent, and an unchanged coordinate adds no keys.
  keys.MoveAlong(fromX, x, bounds.left, bounds.right, kCornerLargeStep, Arrow::kLeft, Arrow::kRight,
                 second);
  keys.MoveAlong(fromY, y, bounds.top, bounds.bottom, kCornerLargeStep, Arrow::kUp, Arrow::kDown,
                 second);
}

}  // namespace

std::vector<KeyEvent> PointerTranslator::Translate(const PointerEvent& event, const KeyWait& wait,
                                                   LockToggles toggles) {
  KeySequence keys(toggles);
  using Kind = PointerEvent::Kind;
  const bool marking =
      wait.reader == KeyReader::kActionKey && wait.actionMode == ActionReadMode::kCorners;
  // A half-finished marking is dropped as soon as an event arrives for another kind of wait, or on
  // a right click. Otherwise an old point could pair with a click in a later selection.
  if (!marking || event.kind == Kind::kRightClick) firstCorner_.reset();
  // Taken out on each event and put back only by a drag that is still held, so the release uses
  // the line chosen at the press and the next drag chooses afresh.
  const std::optional<bool> heldRightLine = std::exchange(heldRightLine_, std::nullopt);
  const auto moveLine = [&](KeySequence& sequence, const PointerEvent& pointer,
                            const HistogramLines& lines) {
    const int pressed = BinAt(pointer.x, pointer.y);
    if (!Points(pointer) || pressed == 0) return;
    // The line nearer the press is taken, the left one on a tie. This can't be worked out again
    // during a drag: with lines at 20 and 40 and a press at 28 the left one is nearer, but once it
    // has been dragged to 5 the right one would be.
    const bool rightLine = heldRightLine.value_or(
        lines.kind == HistogramLines::Kind::kStretchLines &&
        std::abs(pressed - lines.rightBin) < std::abs(pressed - lines.leftBin));
    if (pointer.kind == Kind::kDrag && pointer.held) heldRightLine_ = rightLine;
    HistogramKeys(sequence, pointer, lines, rightLine);
  };
  if (wait.reader == KeyReader::kNone) return {};
  if (event.kind == Kind::kRightClick) {
    // Esc, except where Esc ends the program: a right click never loses unsaved work.
    const auto* menu = wait.reader == KeyReader::kMenuKey ? ShapeOf<MenuShape>(wait.view) : nullptr;
    // The Esc is withheld only for a menu whose look says Esc ends the program; a menu wait
    // showing another shape still gets it.
    if (menu == nullptr || !menu->look->escEndsProgram) keys.Press(kEscPress);
    return keys.Take();
  }
  // Checks the press point alone; a drag may be released off the screen, where its handler clamps
  // the target. The wheel is let through because its handlers use only the steps.
  if (event.kind != Kind::kWheel && !OnScreen(event.x, event.y)) return {};
  const bool click = event.kind == Kind::kClick;

  if (wait.reader == KeyReader::kMenuKey) {
    switch (wait.menuMode) {
      case MenuReadMode::kAnyKey:
        if (click) keys.Press(kEnterPress);
        break;
      case MenuReadMode::kScrollText:
        if (event.kind == Kind::kWheel) Wheel(keys, event.steps, Arrow::kUp, Arrow::kDown);
        if (click) keys.Press(kEscPress);
        break;
      case MenuReadMode::kMenu:
        // The menu and the palette editor share this read mode, so the shape held by the view
        // decides which handler runs.
        if (const auto* menu = ShapeOf<MenuShape>(wait.view)) MenuKeys(keys, event, *menu);
        if (const auto* palette = ShapeOf<PaletteSlots>(wait.view)) {
          PaletteKeys(keys, event, *palette);
        }
        break;
      case MenuReadMode::kManualStretch:
        if (const auto* cursor = ShapeOf<ManualStretchCursor>(wait.view)) {
          ManualStretchKeys(keys, event, *cursor);
        }
        break;
      case MenuReadMode::kLinearStretch:
        if (const auto* lines = ShapeOf<HistogramLines>(wait.view)) moveLine(keys, event, *lines);
        break;
    }
    return keys.Take();
  }
  if (wait.reader != KeyReader::kActionKey) return {};  // a typed answer: nothing to point at
  switch (wait.actionMode) {
    case ActionReadMode::kAnyKey:
    case ActionReadMode::kConfirm:
      if (click) keys.Press(kEnterPress);
      break;
    case ActionReadMode::kCursor:
      if (const auto* grid = ShapeOf<CursorGrid>(wait.view)) CursorKeys(keys, event, *grid);
      break;
    case ActionReadMode::kHistogramCursor:
    case ActionReadMode::kMaskRange:
      if (const auto* lines = ShapeOf<HistogramLines>(wait.view)) moveLine(keys, event, *lines);
      break;
    case ActionReadMode::kCorners:
      if (const auto* marked = ShapeOf<MarkedCorners>(wait.view)) MarkArea(keys, event, *marked);
      break;
    case ActionReadMode::kZoomFactors: break;
  }
  return keys.Take();
}

// A drag marks its two ends; so do two clicks, the first moving the first corner.
void PointerTranslator::MarkArea(KeySequence& keys, const PointerEvent& event,
                                 const MarkedCorners& marked) {
  const ScreenBox& bounds = marked.bounds;
  const Point pressed{event.x, ScreenRow(event.y)};
  // A press outside the bounds is ignored, whereas a drag's release outside them is clamped below.
  if (event.kind == PointerEvent::Kind::kWheel || !bounds.Contains(pressed.x, pressed.y)) return;
  const SelectionCorners& c = marked.corners;
  if (event.kind == PointerEvent::Kind::kClick && !firstCorner_) {
    MoveCorner(keys, bounds, c.x1, c.y1, pressed.x, pressed.y, false);
    firstCorner_ = pressed;
    return;
  }
  Point start = pressed;
  Point end{std::clamp(event.toX, bounds.left, bounds.right),
            std::clamp(ScreenRow(event.toY), bounds.top, bounds.bottom)};
  if (event.kind == PointerEvent::Kind::kClick) {
    // The second click uses up the stored point whether or not the result can be confirmed, so the
    // click after it starts a new marking.
    start = *firstCorner_;
    end = pressed;
    firstCorner_.reset();
  }
  SelectionCorners target{start.x, start.y, end.x, end.y};
  if (marked.kind == kKindRectangle) {
    // A rectangle is put in order, first corner top left: from (200, 120) to (80, 40) becomes (80,
    // 40) to (200, 120). A transect keeps its direction. This is also why a second click may move
    // the first corner again.
    target = {std::min(start.x, end.x), std::min(start.y, end.y), std::max(start.x, end.x),
              std::max(start.y, end.y)};
  }
  MoveCorner(keys, bounds, c.x1, c.y1, target.x1, target.y1, false);
  MoveCorner(keys, bounds, c.x2, c.y2, target.x2, target.y2, true);
  // The corners have already followed the pointer; leaving here holds back Space and Enter until
  // the release.
  if (event.held) return;
  // Confirmed only where the confirmation would show it: a transect of at least one step,
  // a rectangle the outline accepts.
  const bool confirmable = marked.kind == kKindRectangle
                               ? RectangleLargeEnough(target)
                               : target.x1 != target.x2 || target.y1 != target.y2;
  if (!confirmable) return;
  keys.Press(kSpacePress);
  keys.Press(kEnterPress);
}

}  // namespace bandscope
