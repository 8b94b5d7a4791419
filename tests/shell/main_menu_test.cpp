// The main menu's screen, its navigation tables and the keys it refuses.
#include <gtest/gtest.h>

#include <string>

#include "shell_script.h"
#include "state/app_state.h"

namespace bandscope::testing {
namespace {

// Plays key scripts through headless sessions, then inspects the text screen, the session state
// and the beep count that each run leaves behind. The checks read shared machine and session
// state, so they must follow Run. The scripts stop without quitting the program, which is why
// every Run is expected to return kScriptRanOut.
constexpr int kScriptRanOut = 3;
constexpr int kPlain = 31;
constexpr int kHighlight = 28;

struct ItemPlace {
  const char* text;
  int row;
  int column;
};

// The order is the item number: entry n - 1 is item n. Items 1 to 8 run down column 17 and 9 to 16
// down column 42, both on rows 6 to 20 in steps of two, so item 13 is at row 14, column 42.
constexpr ItemPlace kItems[16] = {
    {"Load image.", 6, 17},     {"Load LUT.", 8, 17},        {"Load palette.", 10, 17},
    {"Display image.", 12, 17}, {"Histogram.", 14, 17},      {"Modify LUT.", 16, 17},
    {"Modify image.", 18, 17},  {"Modify palette.", 20, 17}, {"Save image.", 6, 42},
    {"Save LUT.", 8, 42},       {"Save palette.", 10, 42},   {"Cursor.", 12, 42},
    {"Print image.", 14, 42},   {"Multi-image.", 16, 42},    {"Transect.", 18, 42},
    {"Undefined.", 20, 42},
};

// The menu shows every item in its place, item `highlighted` alone highlighted.
void ExpectMenuWithHighlight(int highlighted) {
  for (int n = 1; n <= 16; ++n) {
    const ItemPlace& item = kItems[n - 1];
    const auto length = static_cast<int>(std::string(item.text).size());
    EXPECT_EQ(TextAt(item.row, item.column, length), item.text);
    // Only the first cell of each label is tested for its attribute.
    EXPECT_EQ(HeadlessSession::Attr(item.row, item.column), n == highlighted ? kHighlight : kPlain)
        << "item " << n;
  }
}

TEST(MainMenu, ScreenHasTitleBoxesAndItemOneHighlighted) {
  HeadlessSession session;
  EXPECT_EQ(session.Run(kPastTitle), kScriptRanOut);
  EXPECT_EQ(TextAt(2, 30, 19), " M A I N   M E N U ");
  EXPECT_EQ(HeadlessSession::Attr(2, 30), kPlain);
  // Title box: single vertical, double horizontal lines; menu box: double lines.
  EXPECT_EQ(TextAt(1, 29, 1), "\xD5");
  // Opposite corners of the title box: with edges at columns 29 and 49, the 19-character title
  // from column 30 fills the inside exactly.
  EXPECT_EQ(TextAt(3, 49, 1), "\xBE");
  EXPECT_EQ(TextAt(4, 9, 1), "\xC9");
  EXPECT_EQ(TextAt(22, 69, 1), "\xBC");
  EXPECT_EQ(TextAt(13, 9, 1), "\xBA");
  EXPECT_EQ(HeadlessSession::Attr(4, 9), 27);
  EXPECT_EQ(TextAt(0, 0, 1), "\xDB");
  ExpectMenuWithHighlight(1);
  EXPECT_FALSE(TheMachine().video.CursorVisible());
}

struct NavigationCase {
  const char* keys;
  int item;
};

class MainMenuNavigation : public ::testing::TestWithParam<NavigationCase> {};

// The stored selection and the drawn highlight are checked separately, since either could move
// without the other. No beeps means every arrow was accepted.
TEST_P(MainMenuNavigation, ArrowsFollowTheTables) {
  HeadlessSession session;
  EXPECT_EQ(session.Run(std::string(kPastTitle) + GetParam().keys), kScriptRanOut);
  EXPECT_EQ(TestSession().state.selection, GetParam().item);
  ExpectMenuWithHighlight(GetParam().item);
  EXPECT_EQ(Beeps(), 0u);
}

// Each case starts on item 1. In "<Down*4><Left>" the downs reach 5 and Left crosses to 13, the
// item on the same row; Left and Right both just switch columns.
INSTANTIATE_TEST_SUITE_P(Tables, MainMenuNavigation,
                         ::testing::Values(NavigationCase{"<Up>", 16},       // 1 wraps to 16
                                           NavigationCase{"<Up><Down>", 1},  // 16 wraps to 1
                                           NavigationCase{"<Down*7>", 8},
                                           NavigationCase{"<Down*8>", 9},  // 8 goes on to 9
                                           NavigationCase{"<Right>", 9},
                                           NavigationCase{"<Left>", 9},
                                           NavigationCase{"<Right><Right>", 1},
                                           NavigationCase{"<Up><Right>", 8},  // 16 beside 8
                                           NavigationCase{"<Down*4><Left>", 13},
                                           NavigationCase{"<Right><Up>", 8}));  // 9 up to 8

// Down moves to item 2 first, so an unchanged selection differs from the starting one. The refused
// keys are x, 5, space, Tab and F1, hence five beeps.
TEST(MainMenu, RefusedKeysBeepAndChangeNothing) {
  HeadlessSession session;
  EXPECT_EQ(session.Run(std::string(kPastTitle) + "<Down>x5 <Tab><F1>"), kScriptRanOut);
  EXPECT_EQ(Beeps(), 5u);
  EXPECT_EQ(TestSession().state.selection, 2);
  ExpectMenuWithHighlight(2);
}

// Up wraps from item 1 to 16. The second Enter shows that the menu still takes keys after the
// first.
TEST(MainMenu, EnterOnUndefinedDoesNothing) {
  HeadlessSession session;
  EXPECT_EQ(session.Run(std::string(kPastTitle) + "<Up><Enter><Enter>"), kScriptRanOut);
  EXPECT_EQ(Beeps(), 0u);
  EXPECT_EQ(TestSession().state.selection, 16);
  ExpectMenuWithHighlight(16);
  EXPECT_EQ(TheMachine().video.Mode(), kTextMode);
}

TEST(MainMenu, HelpShowsTheTopicOfTheHighlightedItemOnPageOne) {
  HeadlessSession session;
  EXPECT_EQ(session.Run(std::string(kPastTitle) + KeysToItem(selection::kPrintImage) + "h"),
            kScriptRanOut);
  const Video& video = TheMachine().video;
  EXPECT_EQ(video.DisplayedPage(), 1);
  // The twelfth character is a blank, so the heading must end after "PRINT IMAGE".
  EXPECT_EQ(PageText(1, 2, 3, 12), "PRINT IMAGE ");
  EXPECT_EQ(video.Cell(1, 2, 3).attribute, 31);
  EXPECT_EQ(video.Cell(1, 0, 0).character, 0xDB);
  EXPECT_EQ(video.Cell(1, 0, 0).attribute, 27);
  // The menu on page 0 is left as it was.
  EXPECT_EQ(PageText(0, 14, 42, 12), "Print image.");
  EXPECT_EQ(video.Cell(0, 14, 42).attribute, kHighlight);
}

// Print image is item 13, so landing on 14 after Down proves both that the highlight survived help
// and that the menu is reading keys again. The capital H also shows that help accepts either case.
TEST(MainMenu, EscFromHelpReturnsToTheSameHighlight) {
  HeadlessSession session;
  EXPECT_EQ(
      session.Run(std::string(kPastTitle) + KeysToItem(selection::kPrintImage) + "H<Esc><Down>"),
      kScriptRanOut);
  EXPECT_EQ(TheMachine().video.DisplayedPage(), 0);
  EXPECT_EQ(TestSession().state.selection, 14);
  ExpectMenuWithHighlight(14);
}

}  // namespace
}  // namespace bandscope::testing
