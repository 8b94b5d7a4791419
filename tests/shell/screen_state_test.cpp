// The screen-state rule: the graphics screen is out of step exactly when imageToggle
// equals screenToggle; the menu then clears imageDisplayed on Enter and the main loop
// resets graphics mode and flips screenToggle. Also the items that need no image.
#include <gtest/gtest.h>

#include <string>

#include "shell_script.h"
#include "state/app_state.h"

namespace bandscope::testing {
namespace {

// Run returns 3 when the program asks for a key and the script has none left. Each test here
// expects it, so a program that quit early fails the test even if the state happens to fit.
constexpr int kScriptRanOut = 3;

// The toggles start as false and true. They differ, so no reset is due, and choosing this item
// must leave both as they were.
TEST(ScreenState, FreshStartDoesNotResetGraphicsOnTheFirstTurn) {
  HeadlessSession session;
  // Multi-image needs no image and returns to the main loop at once.
  EXPECT_EQ(session.Run(std::string(kPastTitle) + ChooseItem(selection::kMultiImage)),
            kScriptRanOut);
  const AppState& state = TestSession().state;
  EXPECT_FALSE(state.imageToggle);
  EXPECT_TRUE(state.screenToggle);
  EXPECT_NE(HeadlessSession::TextRow(2).find("M U L T I"), std::string::npos);
}

// Written as image/screen, the toggles start at false/true. The load makes them true/true, so
// Enter on the display item clears imageDisplayed and the main loop flips screenToggle to false.
// Only then does the display set imageDisplayed to true.
TEST(ScreenState, DisplayAfterALoadResynchronisesThenShows) {
  HeadlessSession session;
  WriteSmallImage(session);
  EXPECT_EQ(session.Run(std::string(kPastTitle) + LoadImageKeys("SCENE") +
                        ChooseItem(selection::kDisplayImage)),
            kScriptRanOut);
  const AppState& state = TestSession().state;
  EXPECT_TRUE(state.imageToggle);
  EXPECT_FALSE(state.screenToggle);
  EXPECT_TRUE(state.imageDisplayed);
  // The picture is still waiting for a key when the script ends, so the item's code is still in
  // selection.
  EXPECT_EQ(state.selection, 4);
  EXPECT_EQ(TheMachine().video.Mode(), kGraphicsMode);
}

// Choosing the histogram straight after a load triggers the same reset as the display item, but
// imageDisplayed stays false because the picture itself was not shown.
TEST(ScreenState, HistogramWithoutDisplayReturnsItsCodeAndResynchronises) {
  HeadlessSession session;
  WriteSmallImage(session);
  EXPECT_EQ(session.Run(std::string(kPastTitle) + LoadImageKeys("SCENE") +
                        ChooseItem(selection::kHistogram)),
            kScriptRanOut);
  const AppState& state = TestSession().state;
  EXPECT_EQ(state.selection, 5);
  EXPECT_FALSE(state.imageDisplayed);
  EXPECT_FALSE(state.screenToggle);
  EXPECT_EQ(TheMachine().video.Mode(), kGraphicsMode);
}

// As image/screen, the toggles are true/true after the first load, true/false after the display,
// false/false after the second load and true/false after the third. The histogram therefore finds
// them unequal and no reset follows. The old picture still counts as hidden, because choosing the
// third load cleared imageDisplayed while the toggles were equal.
TEST(ScreenState, TwoLoadsInARowLeaveTheTogglesUnequal) {
  HeadlessSession session;
  WriteSmallImage(session);
  // Display, then two loads: the second Enter already cleared imageDisplayed.
  EXPECT_EQ(session.Run(std::string(kPastTitle) + LoadImageKeys("SCENE") +
                        ChooseItem(selection::kDisplayImage) + " " + LoadImageKeys("SCENE") +
                        LoadImageKeys("SCENE") + ChooseItem(selection::kHistogram)),
            kScriptRanOut);
  const AppState& state = TestSession().state;
  EXPECT_EQ(state.selection, 5);
  EXPECT_TRUE(state.imageToggle);    // three loads
  EXPECT_FALSE(state.screenToggle);  // one resynchronisation, none on the way to 5
  EXPECT_FALSE(state.imageDisplayed);
}

// The second load turns true/false into false/false, so Enter on the cursor item clears
// imageDisplayed before the item looks for a displayed image.
TEST(ScreenState, ANewLoadHidesAnImageThatWasDisplayed) {
  HeadlessSession session;
  WriteSmallImage(session);
  EXPECT_EQ(session.Run(std::string(kPastTitle) + LoadImageKeys("SCENE") +
                        ChooseItem(selection::kDisplayImage) + " " + LoadImageKeys("SCENE") +
                        ChooseItem(selection::kCursor)),
            kScriptRanOut);
  EXPECT_EQ(TextAt(12, 17, 18), "No image displayed");
  EXPECT_FALSE(TestSession().state.imageDisplayed);
}

// No load follows the display, so the toggles stay at true/false and Enter leaves imageDisplayed
// alone.
TEST(ScreenState, CursorOnADisplayedImageNeedsNoPopup) {
  HeadlessSession session;
  WriteSmallImage(session);
  EXPECT_EQ(
      session.Run(std::string(kPastTitle) + LoadImageKeys("SCENE") +
                  ChooseItem(selection::kDisplayImage) + " " + ChooseItem(selection::kCursor)),
      kScriptRanOut);
  EXPECT_EQ(TestSession().state.selection, 12);
  EXPECT_TRUE(TestSession().state.imageDisplayed);
  EXPECT_EQ(TheMachine().video.Mode(), kGraphicsMode);
}

TEST(MenuItems, PrintWithAnUndisplayedImageOpensNoPopupAndWaitsForOneKey) {
  HeadlessSession session;
  WriteSmallImage(session);
  // Each Run starts the program afresh, so the second run replays these keys and adds one more
  // instead of carrying on from the first.
  const std::string toPrint =
      std::string(kPastTitle) + LoadImageKeys("SCENE") + ChooseItem(selection::kPrintImage);
  EXPECT_EQ(session.Run(toPrint), kScriptRanOut);
  EXPECT_EQ(TestSession().state.selection, 13);
  // The fifth main-menu item starts at this place, so blanks mean that neither menu text nor a
  // popup is there.
  EXPECT_EQ(TextAt(14, 17, 15), "               ");
  // After the extra key the menu is back.
  EXPECT_EQ(session.Run(toPrint + "<F3>"), kScriptRanOut);
  EXPECT_EQ(TestSession().state.selection, 1);
  EXPECT_EQ(TextAt(2, 30, 19), " M A I N   M E N U ");
  EXPECT_EQ(Beeps(), 0u);
}

// The first run stops inside the filename prompt to look at its window. The second goes through
// both saves and checks the files.
TEST(MenuItems, SaveLutAndPaletteWorkWithoutAnImage) {
  HeadlessSession session;
  EXPECT_EQ(session.Run(std::string(kPastTitle) + ChooseItem(selection::kSaveLut)), kScriptRanOut);
  EXPECT_EQ(TextAt(7, 15, 1), "\xD5");
  EXPECT_EQ(TextAt(8, 17, 17), "Enter a filename:");

  // Item 10 is still highlighted after the first save, so a single Down reaches item 11.
  EXPECT_EQ(session.Run(std::string(kPastTitle) + ChooseItem(selection::kSaveLut) +
                        "GREY.STR<Enter>" + "<Down><Enter>WARM.PAL<Enter>"),
            kScriptRanOut);
  // Both files must hold exactly the bytes of the table, with no header or line end.
  const Lut lut = InitialLut();
  EXPECT_EQ(session.ReadFile("GREY.STR"), std::string(lut.begin(), lut.end()));
  EXPECT_EQ(session.ReadFile("WARM.PAL"),
            std::string(kInitialPalette.begin(), kInitialPalette.end()));
  EXPECT_EQ(TestSession().state.selection, 11);
}

TEST(MenuItems, SaveLutLeavesItsItemHighlighted) {
  HeadlessSession session;
  EXPECT_EQ(
      session.Run(std::string(kPastTitle) + ChooseItem(selection::kSaveLut) + "GREY.STR<Enter>"),
      kScriptRanOut);
  EXPECT_EQ(TestSession().state.selection, 10);
  // Attribute 28 is 1 * 16 + 12 and 31 is 1 * 16 + 15: the background is the same and foreground
  // 12 marks the highlighted item. Item 10 is at column 42, item 2 at column 17.
  EXPECT_EQ(HeadlessSession::Attr(8, 42), 28);
  EXPECT_EQ(HeadlessSession::Attr(8, 17), 31);
  // The filename prompt had covered this text, so seeing it again shows that the window is gone.
  EXPECT_EQ(TextAt(8, 17, 9), "Load LUT.");
  EXPECT_EQ(TextAt(7, 15, 1), " ");
}

TEST(MenuItems, LoadItemsKeepTheMenuOpenWhateverTheOutcome) {
  HeadlessSession session;
  // Esc leaves the filename prompt without a name. The highlight must stay on item 3, while item
  // 11 beside it stays plain.
  EXPECT_EQ(session.Run(std::string(kPastTitle) + ChooseItem(selection::kLoadPalette) + "<Esc>"),
            kScriptRanOut);
  EXPECT_EQ(TestSession().state.selection, 3);
  EXPECT_EQ(HeadlessSession::Attr(10, 17), 28);
  EXPECT_EQ(HeadlessSession::Attr(10, 42), 31);
  EXPECT_EQ(TextAt(10, 42, 13), "Save palette.");
}

TEST(MenuItems, ModifyPaletteWorksWithoutAnImage) {
  HeadlessSession session;
  EXPECT_EQ(session.Run(std::string(kPastTitle) + ChooseItem(selection::kModifyPalette)),
            kScriptRanOut);
  EXPECT_EQ(TestSession().state.selection, 8);
  // PageText reads page 1 by number, whereas TextAt follows whichever page is displayed.
  EXPECT_EQ(PageText(1, 23, 42, 6), "Slot =");
}

}  // namespace
}  // namespace bandscope::testing
