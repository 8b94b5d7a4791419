// Pointer events on every screen that takes them, end to end: a script with the pointer
// event and a script with the keys it stands for end in the same state, on the same
// screen, with the same beeps, and the snapshot counts the keys the event became.
#include <gtest/gtest.h>

#include <algorithm>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "display/histogram_screen.h"
#include "frontend/headless/snapshot.h"
#include "frontend/headless/snapshot_json.h"
#include "frontend/render/screen_text.h"
#include "machine/machine.h"
#include "multi/multi_session.h"
#include "ops/ops_scripts.h"
#include "support/headless_session.h"
#include "support/menu_keys.h"

namespace bandscope::testing {
namespace {

// Everything a script leaves: the whole snapshot but the pointer count, the text layer
// and, in graphics mode, every pixel's slot.
struct Outcome {
  int status = 0;
  std::string json;
  std::string text;
  std::string pixels;

  friend bool operator==(const Outcome&, const Outcome&) = default;
};

Outcome Play(HeadlessSession& session, const std::string& script) {
  Outcome outcome;
  outcome.status = session.Run(script);
  const Machine& machine = TheMachine();
  outcome.json = SnapshotJson(machine, TestSession().state, 0).dump(1);
  outcome.text = ScreenText(machine.video);
  if (machine.video.Mode() == 16) outcome.pixels = SnapshotPgm(machine.video);
  return outcome;
}

// The script text of a click on the middle of the first cell showing label once the
// script `before` has run, or "" when no cell shows it.
std::string ClickOnText(HeadlessSession& session, const std::string& before,
                        const std::string& label) {
  session.Run(before);
  for (int row = 0; row < 25; ++row) {
    const std::size_t column = HeadlessSession::TextRow(row).find(label);
    if (column == std::string::npos) continue;
    return "<Click " + std::to_string(column * 8 + 4) + " " + std::to_string(row * 14 + 7) + ">";
  }
  return "";
}

// A click on bin `bin`'s bar column, halfway up the chart.
std::string ClickOnBin(int bin) {
  return "<Click " + std::to_string(BarColumn(bin)) + " 200>";
}

// The first line in which two texts differ, both versions, or "" when they are equal.
std::string FirstDifference(const std::string& a, const std::string& b) {
  std::size_t line = 0;
  std::size_t start = 0;
  for (;;) {
    const std::size_t endA = std::min(a.find('\n', start), a.size());
    const std::size_t endB = std::min(b.find('\n', start), b.size());
    if (a.compare(start, endA - start, b, start, endB - start) != 0) {
      return "line " + std::to_string(line) + ": " + a.substr(start, endA - start) + " | " +
             b.substr(start, endB - start);
    }
    if (endA >= a.size() || endB >= b.size()) return a.size() == b.size() ? "" : "lengths";
    start = endA + 1;
    ++line;
  }
}

int PointerKeysOfLastShot(const HeadlessSession& session) {
  return nlohmann::json::parse(session.ReadFile("pointer.json"))["pointerKeys"].get<int>();
}

struct PointerCase {
  const char* name;
  std::string before;   // the keys to the screen
  std::string label;    // a text to click on, found on the screen (or empty)
  std::string pointer;  // the pointer events (after a click on label, if there is one)
  std::string keys;     // what they stand for
  int pointerKeys;      // the keys the last pointer event becomes
};

class PointerEvents : public ::testing::Test {
 protected:
  void SetUp() override { WriteBigImage(session_); }

  void Check(const PointerCase& c) {
    SCOPED_TRACE(c.name);
    std::string pointer = c.pointer;
    if (!c.label.empty()) {
      const std::string click = ClickOnText(session_, c.before, c.label);
      ASSERT_FALSE(click.empty()) << c.label << " is not on the screen";
      pointer = click + pointer;
    }
    const Outcome byPointer = Play(session_, c.before + pointer + "<Shot pointer>");
    EXPECT_EQ(PointerKeysOfLastShot(session_), c.pointerKeys);
    const Outcome byKeys = Play(session_, c.before + c.keys);
    EXPECT_EQ(byPointer.status, byKeys.status);
    EXPECT_EQ(FirstDifference(byPointer.json, byKeys.json), "") << "the snapshots differ";
    EXPECT_EQ(FirstDifference(byPointer.text, byKeys.text), "") << "the texts differ";
    EXPECT_TRUE(byPointer.pixels == byKeys.pixels) << "the screens' pixels differ";
  }

  HeadlessSession session_;
};

const std::string kLoaded = "x" + LoadImageKeys("BIG");
const std::string kShown = LoadAndDisplay("BIG");
const std::string kHistogram = kLoaded + ChooseItem(selection::kHistogram);
const std::string kLinearStretch = kShown + ChooseItem(selection::kLinearStretch);
const std::string kManualStretch = kShown + ChooseItem(selection::kManualStretch);
const std::string kPaletteEditor = kShown + ChooseItem(selection::kModifyPalette);
const std::string kCursor = kShown + std::string(kCursorItem);
const std::string kSubimage = kShown + std::string(kSubimageItem);
const std::string kTransect = kShown + std::string(kTransectItem);
const std::string kZoom = kShown + std::string(kZoomItem) + "<Space><Enter><Enter>";
const std::string kMaskRange = "x" + std::string(kToMultiMenu) + "<Enter>BIG<Enter>BIG<Enter>";
// BIG loaded and shown, then the arithmetic box with BIG as both summands.
const std::string kArithmetic = kLoaded + kToMultiMenu + "<Down*3><Enter>yBIG<Enter>";
const std::string kRatio = "x" + std::string(kToMultiMenu) + "<Down><Enter>BIG<Enter>BIG<Enter>";

TEST_F(PointerEvents, DoWhatTheirKeysDoOnEveryScreen) {
  const std::vector<PointerCase> cases = {
      {"a click on the title screen is a key", "", "", "<Click 300 300>", "<Enter>", 1},
      {"a click on a main-menu item opens it", "x", "Load image.", "BIG<Enter>",
       LoadImageKeys("BIG"), 1},
      {"a click across the columns", kLoaded, "Histogram.", "", "<Down*4><Enter>", 5},
      {"a click that means nothing on the menu", "x", "", "<Click 4 340>", "", 0},
      {"a right click is Esc", kShown + ChooseItem(selection::kModifyLut), "",
       "<RightClick 100 100>", "<Esc>", 1},
      {"a right click on the main menu does not end the program", kLoaded, "",
       "<RightClick 100 100>", "", 0},
      {"the wheel in the menu", "x", "", "<Wheel 3><Wheel -1>", "<Down*3><Up>", 1},
      {"a submenu item", kShown + ChooseItem(selection::kModifyLut), "Manual stretch.", "",
       "<Down*2><Enter>", 3},
      {"the wheel scrolls help, a click leaves it", "xh", "", "<Wheel 4><Wheel -1><Click 9 9>",
       "<Down*4><Up><Esc>", 1},
      {"Display image waits for any key", kLoaded + ChooseItem(selection::kDisplayImage), "",
       "<Click 50 50>", "x", 1},
      {"the histogram cursor goes to the bin", kHistogram, "", ClickOnBin(200), "<Right*199>", 199},
      {"beside the chart means nothing", kHistogram, "", "<Click 20 200><Click 620 200>", "", 0},
      {"the linear stretch moves the nearer line", kLinearStretch, "",
       ClickOnBin(40) + ClickOnBin(230), "<Right*39><CapsLock><Left*26><CapsLock>", 26},
      {"a drag on the linear stretch keeps the lines apart", kLinearStretch, "",
       ClickOnBin(100) + "<Drag 500 100 " + std::to_string(BarColumn(20)) + " 100>",
       "<Right*99><CapsLock><Left*155><CapsLock>", 155},
      {"the manual stretch jumps to the slot changes", kManualStretch, "", ClickOnBin(100),
       // The default LUT changes slot at 16, 32, ...: the cursor starts on 16.
       "<CapsLock><Right*5><CapsLock><Right*4>", 9},
      {"the manual stretch's legend picks the painting slot", kManualStretch, "",
       // Slot 11 lies five below slot 0, around the end.
       "<Click 590 100>", "<Down*5>", 5},
      {"the palette editor's legend picks a slot, the wheel its colour", kPaletteEditor, "",
       "<Click 590 200><Wheel -3>", "<Up*4><Right*3>", 3},
      {"the cursor goes to the pixel by large and small steps", kCursor, "",
       // Right 8 x 20 + 6, up 3 x 20 and back down 4.
       "<Click 400 60>", MoveCorner(400 - 234, 61 - 117), 21},
      {"off the image the cursor stays", kCursor, "", "<Click 20 20>", "", 0},
      {"the user's Caps Lock is back after the keys", kCursor + "<CapsLock>", "",
       "<Click 400 60><Right>",
       "<CapsLock>" + MoveCorner(400 - 234, 61 - 117) + "<CapsLock><Right>", 21},
      {"a dragged rectangle is marked and accepted", kSubimage, "", "<Drag 300 200 100 50>",
       MarkRectangle({234, 117, 370, 185}, {100, 51, 300, 201}), 42},
      {"two clicks mark a rectangle", kSubimage, "", "<Click 100 50><Click 300 200>",
       MarkRectangle({234, 117, 370, 185}, {100, 51, 300, 201}), 20},
      {"too small a rectangle is only marked", kSubimage, "", "<Drag 100 50 103 53>",
       MoveCorner(100 - 234, 51 - 117) + MoveCorner(103 - 370, 54 - 185, true), 58},
      {"a dragged transect is drawn", kTransect, "", "<Drag 300 200 100 50>",
       MoveCorner(300 - 234, 201 - 117) + MoveCorner(100 - 370, 51 - 185, true) + "<Space><Enter>",
       55},
      {"a click on the transect graph draws another", kTransect + "<Space><Enter>", "",
       "<Click 300 300>", "<Enter>", 1},
      {"the zoom read-out's cursor goes to the enlarged pixel", kZoom, "",
       // Factors 4 and 4 from byte column 4 and row 17: image pixel (10, 5) is the cell
       // from (72, 38), ten pixels across one large step.
       "<Click 73 37>", "<CapsLock><Right><CapsLock><Down*5>", 6},
      {"a multi-image menu item", kLoaded + kToMultiMenu, "Two band ratioing.", "", "<Down><Enter>",
       2},
      {"a choice of image arithmetic's box", kArithmetic, "Subtraction.", "", "<Left><Enter>", 2},
      {"the mask line goes to the bin", kMaskRange, "", ClickOnBin(100), "<Right*99>", 99},
      {"the ratio rectangle is dragged on the scattergram", kRatio, "", "<Drag 250 60 400 250>",
       MarkRectangle({291, 131, 370, 200}, {250, 61, 400, 251}), 41},
  };
  for (const PointerCase& c : cases) Check(c);
}

}  // namespace
}  // namespace bandscope::testing
