// Start-up (help file, title screen, row offsets, fresh state) and the quit sequence.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "shell_script.h"
#include "state/app_state.h"

namespace bandscope::testing {
namespace {

constexpr int kScriptRanOut = 3;

// An empty script stops the program at its first key wait, so this is the title screen before a
// key has been read.
TEST(StartUp, TitleScreenShowsBannerAndPromptsThenWaits) {
  HeadlessSession session;
  EXPECT_EQ(session.Run(""), kScriptRanOut);
  const Video& video = TheMachine().video;
  EXPECT_EQ(video.Mode(), kTextMode);
  EXPECT_EQ(video.DisplayedPage(), 0);
  EXPECT_EQ(TextAt(23, 3, 25), "Press any key to continue");
  EXPECT_EQ(TextAt(23, 56, 20), "Press H key for help");
  EXPECT_EQ(HeadlessSession::Attr(23, 3), 31);
  // The banner's rows hold block characters inside their fixed lengths only.
  const int lengths[] = {41, 41, 47, 58, 58, 58, 58};
  // Each row is searched from column 13 for its own length: row 5 covers columns 13 to 53, row 8
  // columns 13 to 70. One full block (0xDB) in that span is enough.
  for (int i = 0; i < 7; ++i) {
    const std::string row = HeadlessSession::TextRow(5 + i);
    EXPECT_NE(row.substr(13, static_cast<std::size_t>(lengths[i])).find('\xDB'), std::string::npos)
        << "banner row " << i;
    EXPECT_EQ(HeadlessSession::Attr(5 + i, 13), 31);
  }
  // Two-character side borders and the block frame.
  for (const int column : {0, 1, 78, 79}) {
    // The cast matters where char is signed: the character would then compare as a negative number
    // and not equal 0xDB.
    EXPECT_EQ(static_cast<unsigned char>(TextAt(12, column, 1)[0]), 0xDB) << column;
  }
  // In code page 437 0xDF is the upper half block and 0xDC the lower one, so the frame hugs the
  // top and bottom edges of the screen.
  EXPECT_EQ(static_cast<unsigned char>(TextAt(0, 40, 1)[0]), 0xDF);
  EXPECT_EQ(static_cast<unsigned char>(TextAt(24, 40, 1)[0]), 0xDC);
  EXPECT_FALSE(video.CursorVisible());
}

TEST(StartUp, StateIsFreshAndRowOffsetsAreFilledBeforeTheMenu) {
  HeadlessSession session;
  // A run that changed the state must not leak into the next one.
  TestSession().state.imageLoaded = true;
  TestSession().state.lut.fill(3);
  EXPECT_EQ(session.Run(kPastTitle), kScriptRanOut);
  const AppState& state = TestSession().state;
  EXPECT_FALSE(state.imageLoaded);
  EXPECT_EQ(state.lut, InitialLut());
  EXPECT_EQ(state.palette, kInitialPalette);
  EXPECT_FALSE(state.imageToggle);
  EXPECT_TRUE(state.screenToggle);
  EXPECT_EQ(state.selection, 1);
  // Rows count from 1 and the offset is (row - 1) * 80, so entry 320 holds 25520.
  EXPECT_EQ(state.rowOffsets[1], 0);
  EXPECT_EQ(state.rowOffsets[2], 80);
  EXPECT_EQ(state.rowOffsets[320], 319 * 80);
}

TEST(StartUp, FindsTheHelpFileWhateverItsCase) {
  HeadlessSession session;
  // On a file system that tells case apart, the upper-case name no longer exists after this.
  std::filesystem::rename(session.dir() / "HLPINF.TXT", session.dir() / "hlpinf.txt");
  EXPECT_EQ(session.Run("h"), kScriptRanOut);
  // Help is drawn on page 1 and the menu on page 0, so the page number tells which of them
  // followed the title.
  EXPECT_EQ(TheMachine().video.DisplayedPage(), 1);
  EXPECT_NE(HeadlessSession::TextRow(2).find("BANDSCOPE"), std::string::npos);
}

TEST(StartUp, FallsBackToTheBundledHelpFile) {
  HeadlessSession session;
  // With the session's own copy gone, the help text has to come from somewhere else.
  std::filesystem::remove(session.dir() / "HLPINF.TXT");
  EXPECT_EQ(session.Run("h"), kScriptRanOut);
  EXPECT_NE(HeadlessSession::TextRow(2).find("BANDSCOPE"), std::string::npos);
}

// The key is a whole script for Run, so it can be a plain character or a named key such as <Up>.
struct TitleKeyCase {
  const char* key;
  bool opensHelp;
};

class TitleKey : public ::testing::TestWithParam<TitleKeyCase> {};

// Both cases of the letter open help. The other keys lead straight to the main menu, even Esc,
// which does not quit from the title.
TEST_P(TitleKey, OnlyHOpensTheGeneralHelp) {
  HeadlessSession session;
  EXPECT_EQ(session.Run(GetParam().key), kScriptRanOut);
  if (GetParam().opensHelp) {
    EXPECT_EQ(TheMachine().video.DisplayedPage(), 1);
    EXPECT_EQ(TextAt(2, 3, 20), "WELCOME TO BANDSCOPE");
    EXPECT_EQ(TextAt(23, 3, 25), "Press Esc key to continue");
  } else {
    EXPECT_EQ(TheMachine().video.DisplayedPage(), 0);
    EXPECT_EQ(TextAt(2, 30, 19), " M A I N   M E N U ");
  }
}

INSTANTIATE_TEST_SUITE_P(Keys, TitleKey,
                         ::testing::Values(TitleKeyCase{"h", true}, TitleKeyCase{"H", true},
                                           TitleKeyCase{"x", false}, TitleKeyCase{"<Esc>", false},
                                           TitleKeyCase{"<Up>", false}));

// Help must use up the Esc itself. If the menu saw it as well, the program would quit and Run
// would return 0 instead of 3.
TEST(StartUp, EscFromTheGeneralHelpGoesOnToTheMainMenu) {
  HeadlessSession session;
  EXPECT_EQ(session.Run("h<Esc>"), kScriptRanOut);
  EXPECT_EQ(TheMachine().video.DisplayedPage(), 0);
  EXPECT_EQ(TextAt(2, 30, 19), " M A I N   M E N U ");
}

// The three Downs move the highlight away from the first item, so quitting is shown not to depend
// on being there.
TEST(Quit, EscInTheMainMenuEndsOnTheTextScreenWithTheStopLine) {
  HeadlessSession session;
  // Zero is the program's own exit status, as opposed to the 3 of a script that ran out.
  EXPECT_EQ(session.Run(std::string(kPastTitle) + "<Down*3><Esc>"), 0);
  EXPECT_EQ(session.Output(), "Stop - Program terminated.\n");
  const Video& video = TheMachine().video;
  EXPECT_EQ(video.Mode(), kTextMode);
  EXPECT_EQ(video.DisplayedPage(), 0);
  EXPECT_EQ(TextAt(0, 0, 26), "Stop - Program terminated.");
  // A blank second row shows that the menu was cleared and did not stay below the stop line.
  EXPECT_EQ(TextAt(1, 0, 80), std::string(80, ' '));
  EXPECT_EQ(TestSession().state.selection, 0);
}

}  // namespace
}  // namespace bandscope::testing
