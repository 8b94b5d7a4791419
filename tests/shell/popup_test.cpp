// The "No image loaded" and "No image displayed" pop-ups: where each item opens its
// pop-up, the answers, the repeated question and how the menu looks afterwards.
#include <gtest/gtest.h>

#include <string>

#include "shell_script.h"
#include "state/app_state.h"

namespace bandscope::testing {
namespace {

// Chooses menu items that need an image before one is loaded, or loaded but not yet displayed, and
// checks the question that opens and what each answer leads to. Both parameterised suites share
// PopupCase for the expected rows: ExpectPopup examines the open box, and ExpectMenuBackAt the
// menu once it has closed. Every script starts again from the title, so each Run stands alone even
// within one session.
constexpr int kScriptRanOut = 3;
constexpr int kPopupAttr = 46;

// Screen rows of the box. The first text line falls on the chosen item's own row, the frame starts
// one row above it and the question is one row below: Cursor sits on row 12, so its box runs from
// 11 to 14.
struct PopupCase {
  MenuSelection item;
  int top;
  int bottom;
  int textRow;
};

void ExpectPopup(const PopupCase& popup, const char* line, const char* question) {
  EXPECT_EQ(TextAt(popup.top, 15, 1), "\xD5");
  EXPECT_EQ(TextAt(popup.bottom, 63, 1), "\xBE");
  EXPECT_EQ(HeadlessSession::Attr(popup.top, 15), kPopupAttr);
  // Padding to the full 45-cell field also checks that nothing of the menu shows through behind
  // the short message. The line must not exceed 45 characters, or the unsigned subtraction wraps.
  const std::string lineField = std::string(line) + std::string(45 - std::string(line).size(), ' ');
  EXPECT_EQ(TextAt(popup.textRow, 17, 45), lineField);
  EXPECT_EQ(HeadlessSession::Attr(popup.textRow, 17), kPopupAttr);
  EXPECT_EQ(TextAt(popup.textRow + 1, 17, 36), question);
  EXPECT_TRUE(TheMachine().video.CursorVisible());
}

// The menu after a pop-up closed: the item highlighted, the box's lower edge whole.
void ExpectMenuBackAt(int item, int popupTop) {
  EXPECT_EQ(TestSession().state.selection, item);
  for (int n = 1; n <= 16; ++n) {
    // Repeats the menu's layout as arithmetic: item 13 gives 6 + 2 * (12 % 8) = 14 and column 42.
    const int row = 6 + 2 * ((n - 1) % 8);
    const int column = n > 8 ? 42 : 17;
    EXPECT_EQ(HeadlessSession::Attr(row, column), n == item ? 28 : 31) << "item " << n;
  }
  // Columns 15 to 63, the width of a pop-up, make 49 cells of the menu box's bottom edge.
  EXPECT_EQ(TextAt(22, 15, 49), std::string(49, '\xCD'));
  // Pop-up tops are odd rows while items sit on even ones, so this cell is blank in an intact
  // menu.
  EXPECT_EQ(TextAt(popupTop, 15, 1), " ");  // no frame left behind
  EXPECT_EQ(HeadlessSession::Attr(popupTop, 15), 31);
}

class NotLoadedPopup : public ::testing::TestWithParam<PopupCase> {
 protected:
  std::string Open() const { return std::string(kPastTitle) + ChooseItem(GetParam().item); }
};

TEST_P(NotLoadedPopup, OpensAtItsPositionAndAsks) {
  HeadlessSession session;
  EXPECT_EQ(session.Run(Open()), kScriptRanOut);
  ExpectPopup(GetParam(), "No image loaded", "Do you want to load an image [y/n] ?");
}

TEST_P(NotLoadedPopup, NoAndEscCloseItWithTheItemHighlighted) {
  for (const char* answer : {"n", "N", "<Esc>"}) {
    SCOPED_TRACE(answer);
    HeadlessSession session;
    EXPECT_EQ(session.Run(Open() + answer), kScriptRanOut);
    ExpectMenuBackAt(GetParam().item, GetParam().top);
    EXPECT_FALSE(TheMachine().video.CursorVisible());
  }
}

// Unlike refused keys on the menu itself, wrong answers here are silent, and the box stays as it
// was.
TEST_P(NotLoadedPopup, OtherAnswersRepeatTheQuestion) {
  HeadlessSession session;
  EXPECT_EQ(session.Run(Open() + "x7<Enter>"), kScriptRanOut);
  ExpectPopup(GetParam(), "No image loaded", "Do you want to load an image [y/n] ?");
  EXPECT_EQ(Beeps(), 0u);
}

TEST_P(NotLoadedPopup, YesOpensTheImageLoadDialog) {
  for (const char* answer : {"y", "Y"}) {
    SCOPED_TRACE(answer);
    HeadlessSession session;
    EXPECT_EQ(session.Run(Open() + answer), kScriptRanOut);
    // Answering yes moves the selection to Load image, item 1, whichever item raised the question;
    // the dialog then opens around that item's row.
    EXPECT_EQ(TestSession().state.selection, 1);
    EXPECT_EQ(TextAt(5, 15, 1), "\xD5");
    EXPECT_EQ(TextAt(7, 63, 1), "\xBE");
    EXPECT_EQ(TextAt(6, 17, 15), "Enter filename:");
  }
}

// Pop-up positions: items 1-9 at p = n, Cursor, Print and Transect at p = n - 8.
INSTANTIATE_TEST_SUITE_P(Items, NotLoadedPopup,
                         ::testing::Values(PopupCase{selection::kDisplayImage, 11, 14, 12},
                                           PopupCase{selection::kHistogram, 13, 16, 14},
                                           PopupCase{selection::kModifyLut, 15, 18, 16},
                                           PopupCase{selection::kModifyImage, 17, 20, 18},
                                           PopupCase{selection::kSaveImage, 5, 8, 6},
                                           PopupCase{selection::kCursor, 11, 14, 12},
                                           PopupCase{selection::kPrintImage, 13, 16, 14},
                                           PopupCase{selection::kTransect, 17, 20, 18}));

TEST(NotLoadedPopupAnswer, YesLoadsAndTheMenuStaysOpenOnItemOne) {
  HeadlessSession session;
  WriteSmallImage(session);
  // After y, the rest of the script is typed into the filename dialog. The load does not go on to
  // run Cursor, the item first chosen.
  EXPECT_EQ(session.Run(std::string(kPastTitle) + ChooseItem(selection::kCursor) + "ySCENE<Enter>"),
            kScriptRanOut);
  const AppState& state = TestSession().state;
  EXPECT_TRUE(state.imageLoaded);
  EXPECT_TRUE(state.imageToggle);
  EXPECT_EQ(TheMachine().video.Mode(), kTextMode);
  // Row 5 is the top of the filename dialog, not of Cursor's pop-up at 11, so this checks that the
  // dialog's frame is gone.
  ExpectMenuBackAt(1, 5);
}

// Loading SCENE first gets past the "No image loaded" question, so the same items now ask about
// display.
class NotDisplayedPopup : public ::testing::TestWithParam<PopupCase> {
 protected:
  std::string LoadThenOpen() const {
    return std::string(kPastTitle) + LoadImageKeys("SCENE") + ChooseItem(GetParam().item);
  }
};

TEST_P(NotDisplayedPopup, OpensAfterALoadAndNoDeclines) {
  HeadlessSession session;
  WriteSmallImage(session);
  EXPECT_EQ(session.Run(LoadThenOpen()), kScriptRanOut);
  ExpectPopup(GetParam(), "No image displayed", "Do you want to view an image [y/n] ?");
  // Replays the whole script: q only repeats the question, then Esc declines it.
  EXPECT_EQ(session.Run(LoadThenOpen() + "q<Esc>"), kScriptRanOut);
  ExpectMenuBackAt(GetParam().item, GetParam().top);
}

TEST_P(NotDisplayedPopup, YesShowsTheImageInstead) {
  HeadlessSession session;
  WriteSmallImage(session);
  EXPECT_EQ(session.Run(LoadThenOpen() + "y"), kScriptRanOut);
  const AppState& state = TestSession().state;
  // Selection 4 is Display image: yes runs that in place of the item first chosen.
  EXPECT_EQ(state.selection, 4);
  EXPECT_TRUE(state.imageDisplayed);
  EXPECT_FALSE(state.screenToggle);  // brought back in step with the new image
  EXPECT_EQ(TheMachine().video.Mode(), kGraphicsMode);
  EXPECT_EQ(TheMachine().video.DisplayedPage(), 1);
}

// These items open at the same rows as in the suite above; only the wording differs.
INSTANTIATE_TEST_SUITE_P(Items, NotDisplayedPopup,
                         ::testing::Values(PopupCase{selection::kModifyLut, 15, 18, 16},
                                           PopupCase{selection::kModifyImage, 17, 20, 18},
                                           PopupCase{selection::kCursor, 11, 14, 12},
                                           PopupCase{selection::kTransect, 17, 20, 18}));

}  // namespace
}  // namespace bandscope::testing
