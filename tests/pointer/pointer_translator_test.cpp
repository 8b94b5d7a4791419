// The translator against waits built by hand: each case checks what the keys do when
// the screen's own rule is applied to them, so a wrong key, a wrong toggle or a key too
// many shows.
#include "pointer/pointer_translator.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cstdlib>
#include <deque>
#include <vector>

#include "display/histogram_screen.h"
#include "display/slot_legend.h"
#include "ops/pointer_shapes.h"
#include "screen/menu_engine.h"

namespace bandscope {
namespace {

using Kind = PointerEvent::Kind;

PointerEvent Click(int x, int y) {
  return {.kind = Kind::kClick, .x = x, .y = y};
}
// Leaves held at its default, which the corner tests treat as a finished drag: the press is at (x,
// y) and the release at (toX, toY). A drag still in progress has to set held itself.
PointerEvent Drag(int x, int y, int toX, int toY) {
  return {.kind = Kind::kDrag, .x = x, .y = y, .toX = toX, .toY = toY};
}

// Both halves matter: an arrow has no character, so its charCode is 0 and only keyCode tells which
// arrow it is. A key that carries a character fails here even if its keyCode matches.
bool IsArrow(const KeyEvent& key, Arrow arrow) {
  return key.press.charCode == 0 && key.press.keyCode == static_cast<std::uint8_t>(arrow);
}

// The fewest moves of 1 and `large` from `from` to `to` that never leave [low, high].
int FewestMoves(int from, int to, int low, int high, int large) {
  // Breadth-first search over the positions, where -1 marks one not reached yet. Index 0 stands
  // for low, hence the subtraction at each access.
  std::vector<int> distance(static_cast<std::size_t>(high - low + 1), -1);
  std::deque<int> queue{from};
  distance[static_cast<std::size_t>(from - low)] = 0;
  while (!queue.empty()) {
    const int at = queue.front();
    queue.pop_front();
    for (const int step : {1, -1, large, -large}) {
      const int next = at + step;
      // Dropping moves that leave the range is what makes the answer depend on the edges. In 0..99
      // with a large step of 20, 0 to 19 takes two moves (20, then back 1), but 90 to 99 takes
      // nine, because 110 is outside.
      if (next < low || next > high || distance[static_cast<std::size_t>(next - low)] >= 0)
        continue;
      distance[static_cast<std::size_t>(next - low)] =
          distance[static_cast<std::size_t>(at - low)] + 1;
      queue.push_back(next);
    }
  }
  // Positions are reached in order of distance, so the first value stored is the smallest. The
  // single steps connect the whole range, so a target inside it doesn't come back as -1.
  return distance[static_cast<std::size_t>(to - low)];
}

TEST(KeySequence, MovesAlongAnAxisByTheFewestPressesThatStayInside) {
  struct Case {
    int low, high, large;
  };
  // The last range is narrower than its large step, so only single steps fit there. Starts advance
  // by 3 to keep the search count down, while each target in the range is tried.
  for (const Case limits : {Case{0, 99, 20}, Case{64, 575, 20}, Case{0, 40, 10}, Case{0, 9, 20}}) {
    for (int from = limits.low; from <= limits.high; from += 3) {
      for (int to = limits.low; to <= limits.high; ++to) {
        // Starts from a keyboard with Caps Lock off and Num Lock on. The sequence may switch Caps
        // Lock for large steps, but Num Lock has to come through unchanged on each key.
        KeySequence keys({.caps = false, .num = true, .scroll = false});
        keys.MoveAlong(from, to, limits.low, limits.high, limits.large, Arrow::kLeft,
                       Arrow::kRight);
        int at = from;
        for (const KeyEvent& key : keys.Events()) {
          // The size of a step is read from the toggles carried by the key itself, so a press sent
          // with the wrong Caps Lock state lands elsewhere and shows in the final position.
          const int step = key.toggles.caps ? limits.large : 1;
          at += IsArrow(key, Arrow::kRight) ? step : -step;
          ASSERT_GE(at, limits.low);
          ASSERT_LE(at, limits.high);
          EXPECT_TRUE(key.toggles.num);  // Num Lock is the user's
        }
        EXPECT_EQ(at, to);
        // Comparing with the search result rather than a formula also catches a path that arrives
        // correctly but with a wasted press.
        EXPECT_EQ(static_cast<int>(keys.Events().size()),
                  FewestMoves(from, to, limits.low, limits.high, limits.large))
            << from << " -> " << to;
      }
    }
  }
}

// A menu of two columns of three items, items 1..3 on rows 2, 4, 6 at column 10 and
// 4..6 beside them at column 30.
constexpr std::array<MenuItemText, 6> kItems = {{{"One.", 2, 10},
                                                 {"Two.", 4, 10},
                                                 {"Three.", 6, 10},
                                                 {"Four.", 2, 30},
                                                 {"Five.", 4, 30},
                                                 {"Six.", 6, 30}}};
const MenuLook kLook{kItems, 0, 0, 0, ArrowRule::kColumns, 3};

// The wait keeps only the address of the view, so the view must outlive it. The palette tests use
// this wait too, so there the view's shape is what sets a legend apart from a menu.
KeyWait MenuWait(const ScreenView& view) {
  return {.reader = KeyReader::kMenuKey, .menuMode = MenuReadMode::kMenu, .view = &view};
}

TEST(PointerTranslator, AClickOnAMenuItemHighlightsItByItsArrowsAndChoosesIt) {
  for (int from = 1; from <= 6; ++from) {
    for (int target = 1; target <= 6; ++target) {
      const ShapeView<MenuShape> view({.look = &kLook, .item = from});
      const MenuItemText& text = kItems[static_cast<std::size_t>(target - 1)];
      PointerTranslator translator;
      // Character cells are 8 by 14 pixels, and the offsets 3 and 13 stay within one cell. Item 1,
      // at row 2 and column 10, is clicked at (83, 41), the last pixel line before row 3 starts at
      // 42.
      const auto keys =
          translator.Translate(Click(text.column * 8 + 3, text.row * 14 + 13), MenuWait(view), {});
      ASSERT_FALSE(keys.empty());
      int item = from;
      // Plays all keys but the last through the menu's own arrow rule. Writing k + 1 < size avoids
      // subtracting from an unsigned size, and the check for an empty result above protects back()
      // below.
      for (std::size_t k = 0; k + 1 < keys.size(); ++k) {
        item = ArrowTarget(kLook, item, keys[k].press.keyCode);
      }
      EXPECT_EQ(item, target);
      EXPECT_EQ(keys.back().press, kEnterPress);
      // Across the columns and up or down by one: never more than two arrows.
      EXPECT_LE(keys.size(), 3U);
    }
  }
}

TEST(PointerTranslator, APointThatMeansNothingGivesNoKey) {
  const ShapeView<MenuShape> menu({.look = &kLook, .item = 1});
  const ShapeView<HistogramLines> lines({.kind = HistogramLines::Kind::kCursor, .leftBin = 5});
  const ShapeView<PaletteSlots> palette({.slot = 1, .colour = 1});
  PointerTranslator translator;
  // Between two items, beside the histogram, off the palette legend.
  EXPECT_TRUE(translator.Translate(Click(10 * 8, 3 * 14), MenuWait(menu), {}).empty());
  EXPECT_TRUE(translator
                  .Translate(Click(20, 200),
                             {.reader = KeyReader::kActionKey,
                              .actionMode = ActionReadMode::kHistogramCursor,
                              .view = &lines},
                             {})
                  .empty());
  EXPECT_TRUE(translator.Translate(Click(300, 100), MenuWait(palette), {}).empty());
  // A typed answer has nothing to point at, and outside any wait nothing is waiting.
  EXPECT_TRUE(translator.Translate(Click(300, 100), {.reader = KeyReader::kSingleKey}, {}).empty());
  // A default wait has no reader at work, so even a point that would mean something on some screen
  // must give no key.
  EXPECT_TRUE(translator.Translate(Click(300, 100), {}, {}).empty());
}

TEST(PointerTranslator, ARightClickIsEscButNotOnTheMainMenuAndAClickOnAnAnyKeyWaitIsEnter) {
  PointerTranslator translator;
  const PointerEvent right{.kind = Kind::kRightClick, .x = 1, .y = 1};
  // None of these waits carries a view, so Esc has to follow from the right click alone, without
  // looking at what is on the screen.
  for (const KeyWait& wait :
       {KeyWait{.reader = KeyReader::kField},
        KeyWait{.reader = KeyReader::kMenuKey, .menuMode = MenuReadMode::kScrollText},
        KeyWait{.reader = KeyReader::kActionKey, .actionMode = ActionReadMode::kCorners}}) {
    const auto keys = translator.Translate(right, wait, {});
    ASSERT_EQ(keys.size(), 1U);
    EXPECT_EQ(keys[0].press, kEscPress);
  }
  // A menu is left by Esc too, but the menu whose Esc ends the program is not.
  const ShapeView<MenuShape> submenu({.look = &kLook, .item = 1});
  ASSERT_EQ(translator.Translate(right, MenuWait(submenu), {}).size(), 1U);
  // A copy, so the shared look keeps its flag for the other tests. It must stay alive as long as
  // the shape that points to it.
  MenuLook topLevel = kLook;
  topLevel.escEndsProgram = true;
  const ShapeView<MenuShape> mainMenu({.look = &topLevel, .item = 1});
  EXPECT_TRUE(translator.Translate(right, MenuWait(mainMenu), {}).empty());
  // No menu mode and no view are given, which is how a wait for any key looks to the translator.
  // The place of the click doesn't matter.
  const auto anyKey = translator.Translate(Click(5, 5), {.reader = KeyReader::kMenuKey}, {});
  ASSERT_EQ(anyKey.size(), 1U);
  EXPECT_EQ(anyKey[0].press, kEnterPress);
}

TEST(PointerTranslator, TheWheelScrollsHelpAndAClickLeavesIt) {
  PointerTranslator translator;
  const KeyWait help{.reader = KeyReader::kMenuKey, .menuMode = MenuReadMode::kScrollText};
  // Positive steps scroll down and negative ones up, with one arrow press for each step: 3 gives
  // three Down keys, -2 gives two Up keys.
  const auto down = translator.Translate({.kind = Kind::kWheel, .steps = 3}, help, {});
  ASSERT_EQ(down.size(), 3U);
  EXPECT_TRUE(std::all_of(down.begin(), down.end(),
                          [](const KeyEvent& k) { return IsArrow(k, Arrow::kDown); }));
  const auto up = translator.Translate({.kind = Kind::kWheel, .steps = -2}, help, {});
  ASSERT_EQ(up.size(), 2U);
  EXPECT_TRUE(IsArrow(up[0], Arrow::kUp));
  const auto leave = translator.Translate(Click(100, 100), help, {});
  ASSERT_EQ(leave.size(), 1U);
  EXPECT_EQ(leave[0].press, kEscPress);
}

// Plays keys as the linear stretch reads them: Caps Lock picks the right line.
struct StretchLines {
  int left;
  int right;
  // Returns void because the fatal assertion inside needs that. A failure ends this playback only,
  // and the calling test goes on to compare the lines.
  void Play(const std::vector<KeyEvent>& keys) {
    for (const KeyEvent& key : keys) {
      int& line = key.toggles.caps ? right : left;
      line += IsArrow(key, Arrow::kRight) ? 1 : -1;
      // Checked after each key, not just at the end, so lines that touch or cross for a moment and
      // then separate still fail.
      ASSERT_LT(left, right);
    }
  }
};

TEST(PointerTranslator, TheLinearStretchMovesTheLineNearerThePressAndKeepsThemApart) {
  struct Case {
    PointerEvent event;
    int left, right;  // before
    int wantLeft, wantRight;
  };
  const auto x = [](int bin) { return BarColumn(bin); };
  // The press picks the line and the release gives its goal. With lines at 90 and 95, a press at
  // 93 is 3 from the left and 2 from the right, so the right one moves. A press at 91 takes the
  // left one, which halts at 94, one bin short of 95.
  for (const Case& c : {
           Case{Click(x(30), 200), 1, 256, 30, 256},
           Case{Click(x(200), 200), 1, 256, 1, 200},
           Case{Click(x(100), 200), 90, 95, 90, 100},  // nearer the right line
           Case{Drag(x(93), 200, x(120), 250), 90, 95, 90, 120},
           Case{Drag(x(91), 200, x(120), 250), 90, 95, 94, 95},  // stops short of the right
           Case{Drag(x(256), 200, x(3), 250), 10, 256, 10, 11},
       }) {
    const ShapeView<HistogramLines> view(
        {.kind = HistogramLines::Kind::kStretchLines, .leftBin = c.left, .rightBin = c.right});
    PointerTranslator translator;
    StretchLines lines{c.left, c.right};
    // Caps Lock is on when the translation starts, so moving the left line works only if the keys
    // carry Caps Lock off themselves instead of inheriting the user's state.
    lines.Play(translator.Translate(
        c.event,
        {.reader = KeyReader::kMenuKey, .menuMode = MenuReadMode::kLinearStretch, .view = &view},
        {.caps = true}));
    EXPECT_EQ(lines.left, c.wantLeft);
    EXPECT_EQ(lines.right, c.wantRight);
  }
}

TEST(PointerTranslator, TheManualStretchJumpsAlongTheSlotChangesWhereThatIsShorter) {
  // The bins where the slot changes, addressed by a step index counted from 1. A Caps Lock arrow
  // moves through this list, a plain arrow by one bin.
  const std::array<std::int16_t, 4> steps = {20, 39, 58, 255};
  struct Case {
    int from, stepIndex, target;
    std::size_t presses;
  };
  // From bin 20 to 57 takes two jumps, to 39 and 58, then one bin back, so 3 presses. For 130, two
  // jumps reach 58 and 72 single steps follow, 74 in all against 129 by single steps alone.
  for (const Case& c : {Case{1, 1, 39, 1}, Case{1, 1, 255, 1}, Case{1, 1, 2, 1}, Case{20, 1, 57, 3},
                        // Twice back around the list to 58, then on by single bins.
                        Case{1, 1, 130, 74}}) {
    const ShapeView<ManualStretchCursor> view(
        {.cursorBin = c.from, .stepIndex = c.stepIndex, .steps = steps, .slot = 0});
    PointerTranslator translator;
    const auto keys = translator.Translate(
        Click(BarColumn(c.target), 320),
        {.reader = KeyReader::kMenuKey, .menuMode = MenuReadMode::kManualStretch, .view = &view},
        {});
    int bin = c.from;
    int index = c.stepIndex;
    for (const KeyEvent& key : keys) {
      const bool right = IsArrow(key, Arrow::kRight);
      if (key.toggles.caps) {
        // Both directions wrap while the index stays in 1..4: right from 4 gives 1, and left from
        // 1 gives (1 + 2) % 4 + 1 = 4. That is how 255 is one press away from index 1.
        index = right ? index % 4 + 1 : (index + 2) % 4 + 1;
        bin = steps[static_cast<std::size_t>(index - 1)];
      } else {
        // The same wrap for bins 1..256: right from 256 gives 1, left from 1 gives 256. Adding 254
        // instead of subtracting 2 keeps the remainder from going negative.
        bin = right ? bin % 256 + 1 : (bin + 254) % 256 + 1;
      }
    }
    EXPECT_EQ(bin, c.target);
    EXPECT_EQ(keys.size(), c.presses) << c.from << " -> " << c.target;
  }
}

TEST(PointerTranslator, ALegendClickPicksTheSlotTheShorterWayAround) {
  for (const int from : {0, 5, 15}) {
    for (int slot = 0; slot < kSlotCount; ++slot) {
      const ShapeView<PaletteSlots> view({.slot = from, .colour = 0});
      PointerTranslator translator;
      // Slot 0 is the lowest block and each further slot lies 16 rows higher: slot 0 gives 280,
      // slot 15 gives 40. The click subtracts 1 because pointer rows count from 0.
      const int y = 288 - 16 * slot - 8;  // inside the slot's block, rows counted from 1
      const auto keys = translator.Translate(Click(590, y - 1), MenuWait(view), {});
      int at = from;
      // Up adds one slot and any other key takes one away, written as adding 15 so the value stays
      // in 0..15.
      for (const KeyEvent& key : keys) at = (at + (IsArrow(key, Arrow::kUp) ? 1 : 15)) % 16;
      EXPECT_EQ(at, slot);
      const int around = std::abs(slot - from);
      // From slot 0 to 15 is one press down rather than 15 up. At a distance of 8 both ways are
      // equally long, and either direction passes.
      EXPECT_EQ(static_cast<int>(keys.size()), std::min(around, 16 - around));
    }
  }
}

// Plays keys as area selection reads them: Scroll Lock picks the second corner.
SelectionCorners PlayCorners(SelectionCorners c, const std::vector<KeyEvent>& keys,
                             std::vector<KeyPress>& others) {
  for (const KeyEvent& key : keys) {
    if (key.press.charCode != 0) {
      others.push_back(key.press);
      continue;
    }
    // Caps Lock chooses the step size and Scroll Lock the corner, independently of each other.
    // Rows grow downwards, so Up lowers y.
    const int step = key.toggles.caps ? kCornerLargeStep : 1;
    int& x = key.toggles.scroll ? c.x2 : c.x1;
    int& y = key.toggles.scroll ? c.y2 : c.y1;
    if (IsArrow(key, Arrow::kLeft)) x -= step;
    if (IsArrow(key, Arrow::kRight)) x += step;
    if (IsArrow(key, Arrow::kUp)) y -= step;
    if (IsArrow(key, Arrow::kDown)) y += step;
  }
  return c;
}

TEST(PointerTranslator, ADragOrTwoClicksMarkTheCornersAndConfirmWhatTheScreenAccepts) {
  const ScreenBox bounds{64, 33, 575, 288};
  const SelectionCorners start{234, 117, 370, 185};
  const KeyWait wait = {.reader = KeyReader::kActionKey, .actionMode = ActionReadMode::kCorners};
  struct Case {
    int kind;
    std::vector<PointerEvent> events;
    SelectionCorners want;
    bool confirmed;
  };
  // Pointer rows count from 0 and corner rows from 1, so a press at y 200 is expected at 201. The
  // three-pixel drag still moves the corners but must not confirm them. A line, unlike a
  // rectangle, keeps its ends in the order they were drawn.
  for (const Case& c : {
           // Dragged up and left: the rectangle's corners are still top left, bottom right.
           Case{kKindRectangle, {Drag(300, 200, 100, 50)}, {100, 51, 300, 201}, true},
           Case{kKindRectangle, {Drag(100, 50, 103, 53)}, {100, 51, 103, 54}, false},
           Case{kKindRectangle, {Click(100, 50), Click(300, 200)}, {100, 51, 300, 201}, true},
           // Released beyond the image: the corner stops at its edge.
           Case{kKindRectangle, {Drag(100, 50, 639, 349)}, {100, 51, 575, 288}, true},
           Case{kKindLine, {Drag(300, 200, 100, 50)}, {300, 201, 100, 51}, true},
       }) {
    // One translator serves all events of a case, since the second of two clicks has to be
    // understood as following the first.
    PointerTranslator translator;
    SelectionCorners corners = start;
    std::vector<KeyPress> others;
    for (const PointerEvent& event : c.events) {
      // Rebuilt for each event from the corners as the previous keys left them, as the screen
      // would show them. A stale view would make the second click count its steps from the wrong
      // place.
      const ShapeView<MarkedCorners> view({.kind = c.kind, .corners = corners, .bounds = bounds});
      KeyWait shown = wait;
      shown.view = &view;
      corners = PlayCorners(corners, translator.Translate(event, shown, {}), others);
    }
    EXPECT_EQ(corners.x1, c.want.x1);
    EXPECT_EQ(corners.y1, c.want.y1);
    EXPECT_EQ(corners.x2, c.want.x2);
    EXPECT_EQ(corners.y2, c.want.y2);
    const std::vector<KeyPress> confirm = {kSpacePress, kEnterPress};
    // Compares the whole list, so a missing confirmation, a repeated one or Enter before Space
    // fails. For two clicks it also proves that only one confirmation came out of the pair.
    EXPECT_EQ(others, c.confirmed ? confirm : std::vector<KeyPress>{});
  }
}

// A window's drag is followed while held: corners move but nothing is confirmed until
// the release, and the linear stretch keeps moving the line the drag took first even
// when the other one comes nearer the press.
TEST(PointerTranslator, AHeldDragIsFollowedAndConfirmedOnlyOnRelease) {
  const ScreenBox bounds{64, 33, 575, 288};
  const KeyWait corners{.reader = KeyReader::kActionKey, .actionMode = ActionReadMode::kCorners};
  PointerTranslator translator;
  SelectionCorners c{234, 117, 370, 185};
  std::vector<KeyPress> others;
  // Two held events at the same point, then the release further on. The repeated one checks that a
  // pointer that rests while held doesn't confirm either.
  for (const bool held : {true, true, false}) {
    const ShapeView<MarkedCorners> view({.kind = kKindRectangle, .corners = c, .bounds = bounds});
    KeyWait shown = corners;
    shown.view = &view;
    PointerEvent drag = Drag(100, 50, held ? 200 : 300, held ? 150 : 200);
    drag.held = held;
    c = PlayCorners(c, translator.Translate(drag, shown, {}), others);
  }
  EXPECT_EQ(c.x2, 300);
  EXPECT_EQ(c.y2, 201);
  // The list gathers keys from all three events, so exactly one Space and Enter means the held
  // ones sent neither.
  EXPECT_EQ(others, (std::vector<KeyPress>{kSpacePress, kEnterPress}));

  // Pressed at 106, nearer the right line at 110; once that is at 130 the left is nearer.
  StretchLines lines{100, 110};
  // At first the press is 6 from the left line and 4 from the right. With the right line at 130
  // those distances are 6 and 24, so choosing afresh on each event would wrongly pull the left
  // one.
  for (const int to : {130, 125, 120}) {
    const ShapeView<HistogramLines> view({.kind = HistogramLines::Kind::kStretchLines,
                                          .leftBin = lines.left,
                                          .rightBin = lines.right});
    PointerEvent drag = Drag(BarColumn(106), 200, BarColumn(to), 200);
    // Only the last position, 120, is the release.
    drag.held = to != 120;
    lines.Play(translator.Translate(
        drag,
        {.reader = KeyReader::kMenuKey, .menuMode = MenuReadMode::kLinearStretch, .view = &view},
        {}));
  }
  EXPECT_EQ(lines.left, 100);
  EXPECT_EQ(lines.right, 120);
}

TEST(PointerTranslator, TheReadoutCursorGoesToTheClickedCellOfItsGrid) {
  // A zoom of 4 x 3 screen pixels an image pixel, 30 x 20 cells from (100, 40).
  const CursorGrid grid{.left = 100,
                        .top = 40,
                        .cellWidth = 4,
                        .cellHeight = 3,
                        .columns = 30,
                        .rows = 20,
                        .column = 0,
                        .row = 0,
                        .largeStep = 10};
  const ShapeView<CursorGrid> view(grid);
  PointerTranslator translator;
  // The click is at (178, 66). Across, 78 / 4 falls in column 19. Down, the row counted from 1 is
  // 67, and 27 / 3 is exactly 9, the first pixel line of that cell, so an error of one line would
  // give row 8.
  const auto keys = translator.Translate(
      Click(100 + 4 * 19 + 2, 40 + 3 * 9 - 1),
      {.reader = KeyReader::kActionKey, .actionMode = ActionReadMode::kCursor, .view = &view}, {});
  int column = 0;
  int row = 0;
  for (const KeyEvent& key : keys) {
    const int step = key.toggles.caps ? 10 : 1;
    if (IsArrow(key, Arrow::kRight)) column += step;
    if (IsArrow(key, Arrow::kLeft)) column -= step;
    if (IsArrow(key, Arrow::kDown)) row += step;
    if (IsArrow(key, Arrow::kUp)) row -= step;
  }
  EXPECT_EQ(column, 19);
  EXPECT_EQ(row, 9);
  // Column 19 is two steps of 10 right and one back, row 9 one step of 10 down and one up: five
  // keys. Passing the target is allowed here because columns 20 and 10 lines down are still inside
  // the grid.
  EXPECT_EQ(keys.size(), 2U + 1U + 1U + 1U);  // 20 - 1 and 10 - 1
  // One pixel left of the grid's edge at 100, with a row that is inside, so the column alone rules
  // the click out.
  EXPECT_TRUE(translator
                  .Translate(Click(99, 45),
                             {.reader = KeyReader::kActionKey,
                              .actionMode = ActionReadMode::kCursor,
                              .view = &view},
                             {})
                  .empty());
}

}  // namespace
}  // namespace bandscope
