// The multi-image menu and its file dialog, driven by key scripts.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "machine/machine.h"
#include "multi_session.h"

namespace bandscope::testing {
namespace {

// Scripted key runs drive the multi-image menu and its file dialog on a headless machine, and the
// tests then read back what the run left behind: text cells, colour attributes, video mode, cursor
// and session state. The fixture writes the image files before a test starts, and its two run
// helpers differ only in whether CUR is loaded first, which decides if the dialog offers the
// current image. A longer script repeats the shorter one from the title onwards, so a test can
// look at a dialog after one key and then again after the next. Files written earlier in a test
// stay available to its later runs.
constexpr int kSmall = 40;

// CUR and SECOND have equal sizes, so they can be paired. TALL has one line more, which makes its
// header unacceptable as a partner for CUR.
class MultiDialogTest : public ::testing::Test {
 protected:
  void SetUp() override {
    session.WriteImage("CUR", kSmall, kSmall, 0, [](int l, int p) { return l + p; });
    session.WriteImage("SECOND", kSmall, kSmall, 0, [](int l, int p) { return l * p; });
    session.WriteImage("TALL", kSmall + 1, kSmall, 0, [](int, int) { return 1; });
  }

  // The multi-image menu with CUR loaded from the main menu, then `keys`.
  int RunWithImage(const std::string& keys) {
    // The order matters: the load keys start from the main menu, and the keys into the multi-image
    // menu start from that menu's first item.
    return session.Run(std::string(kPastTitle) + LoadImageKeys("CUR") + kToMultiMenu + keys);
  }
  int RunWithoutImage(const std::string& keys) {
    return session.Run(std::string(kPastTitle) + kToMultiMenu + keys);
  }

  HeadlessSession session;
};

// Dialog text is read from columns 17..62. The window itself is wider: the erase check covers
// columns 15..63.
constexpr int kDialogColumn = 17;
constexpr int kLine = 46;

std::string DialogLine(int row) {
  std::string text = Cells(row, kDialogColumn, kLine);
  // On a blank row find_last_not_of returns npos, and npos + 1 wraps to 0, so the whole string is
  // erased and the result is "". Tests rely on this to check that a row is empty.
  text.erase(text.find_last_not_of(' ') + 1);
  return text;
}

bool Highlighted(int row, int column) {
  // 0x1C is light red on blue. The tests probe one cell per item, the first character of its text,
  // so the column has to match the item's own indent.
  return HeadlessSession::Attr(row, column) == 0x1C;
}

// Rows 17..20 of the dialog window are blank in the menu's background again (the
// arithmetic box is removed in white on blue).
void ExpectWindowErased(int attribute = 0x1B) {
  for (int row = 17; row <= 20; ++row) {
    // 49 cells from column 15 reach column 63, so remains of the window's border would show up as
    // well as remains of its text.
    EXPECT_EQ(Cells(row, 15, 49), std::string(49, ' ')) << "row " << row;
    EXPECT_EQ(HeadlessSession::Attr(row, 15), attribute) << "row " << row;
  }
}

// The highlight is a ring of five items: Up from the first lands on the last, and Down from the
// last returns to the first.
TEST_F(MultiDialogTest, MenuShowsItsItemsAndWrapsTheHighlight) {
  EXPECT_EQ(RunWithoutImage(""), 3);
  EXPECT_EQ(Cells(2, 23, 32), " M U L T I - I M A G E  M E N U ");
  EXPECT_EQ(Cells(13, 30, 18), "Image  arithmetic.");
  EXPECT_TRUE(Highlighted(7, 29));
  // The same cell holds 0x1F while its item is not chosen, so the later 0x1C there shows that the
  // highlight really moved.
  EXPECT_EQ(HeadlessSession::Attr(15, 34), 0x1F);

  EXPECT_EQ(RunWithoutImage("<Up>"), 3);
  EXPECT_TRUE(Highlighted(15, 34)) << "Up on item 1 highlights Undefined.";
  EXPECT_FALSE(Highlighted(7, 29));

  EXPECT_EQ(RunWithoutImage("<Up><Down>"), 3);
  EXPECT_TRUE(Highlighted(7, 29)) << "Down on Undefined. highlights item 1";
}

// Down makes item 2 current before h is pressed. Esc must bring back page 0 with that item still
// highlighted, not the first one.
TEST_F(MultiDialogTest, HelpShowsTheItemsTopicOnPageOne) {
  EXPECT_EQ(RunWithoutImage("<Down>h"), 3);
  EXPECT_EQ(TheMachine().video.DisplayedPage(), 1);
  EXPECT_EQ(RunWithoutImage("<Down>h<Esc>"), 3);
  EXPECT_EQ(TheMachine().video.DisplayedPage(), 0);
  EXPECT_TRUE(Highlighted(9, 30));
}

TEST_F(MultiDialogTest, UndefinedShowsTheFrameAndLeavesForTheMainMenu) {
  EXPECT_EQ(RunWithoutImage("<Up><Enter>"), 3);
  EXPECT_EQ(Cells(2, 30, 19), " M A I N   M E N U ");
}

// With no image loaded there is nothing to offer, so the scattergram skips its y/n question and
// starts with the file for the X-axis.
TEST_F(MultiDialogTest, WithoutAnImageTheScattergramAsksForTheXAxisFile) {
  EXPECT_EQ(RunWithoutImage(ChooseMultiItem(3)), 3);
  EXPECT_EQ(DialogLine(18), "Enter the filename of the file that is to be");
  EXPECT_EQ(DialogLine(19), "the X-axis:");
}

struct FirstQuestion {
  int item;
  const char* row18;
  const char* row19;
};

// An image is loaded in all four runs, yet items 1 and 2 go straight to a filename; only items 3
// and 4 ask about the current image first.
TEST_F(MultiDialogTest, CurrentImageIsOfferedOnlyToScattergramAndArithmetic) {
  const std::vector<FirstQuestion> cases = {
      {1, "Enter the filename of the file defining the", "mask:"},
      {2, "Enter the filename of the file that is to be", "the numerator:"},
      {3, "Will one component of the scattergram be the", "currently loaded image [y/n] ?"},
      {4, "Will the currently loaded image be one term", "of the sum [y/n] ?"},
  };
  for (const FirstQuestion& c : cases) {
    EXPECT_EQ(RunWithImage(ChooseMultiItem(c.item)), 3);
    EXPECT_EQ(DialogLine(18), c.row18) << "item " << c.item;
    EXPECT_EQ(DialogLine(19), c.row19) << "item " << c.item;
  }
}

// A wrong key does not end the dialog: the question is put again and the next key is judged
// afresh. In "qY" the q is refused and the capital Y then counts as yes, which leads on to the
// component question.
TEST_F(MultiDialogTest, OtherAnswersRepeatTheQuestions) {
  EXPECT_EQ(RunWithImage(ChooseMultiItem(3) + "q"), 3);
  EXPECT_EQ(DialogLine(19), "Please answer the question [y/n] !");

  EXPECT_EQ(RunWithImage(ChooseMultiItem(3) + "qY"), 3);
  EXPECT_EQ(DialogLine(18), "Which component [X/Y] ?");
  EXPECT_EQ(DialogLine(19), "");

  EXPECT_EQ(RunWithImage(ChooseMultiItem(3) + "yz"), 3);
  // The component question and its repeat use row 18, while the repeat of a y/n question appears
  // on row 19.
  EXPECT_EQ(DialogLine(18), "Please answer the question [X/Y] !");

  EXPECT_EQ(RunWithImage(ChooseMultiItem(4) + "q"), 3);
  EXPECT_EQ(DialogLine(19), "Please answer the question [y/n] !");
}

// The letters have different roles: y accepts the current image, z is refused, Y now names the
// axis, and AB is typed into the filename field. Since the current image takes the Y-axis, the
// file must supply the X-axis.
TEST_F(MultiDialogTest, CurrentImageAsYComponentAsksForTheXAxisFileAtColumn29) {
  EXPECT_EQ(RunWithImage(ChooseMultiItem(3) + "yzYAB"), 3);
  EXPECT_EQ(DialogLine(18), "Enter the filename of the file that is to be");
  // The prompt with its blank takes 12 cells, so typing starts at 17 + 12 = 29. The 15th cell read
  // checks that nothing follows AB.
  EXPECT_EQ(Cells(19, 17, 15), "the X-axis: AB ");
}

TEST_F(MultiDialogTest, CurrentImageAsFirstSummandAsksForTheNextSummand) {
  EXPECT_EQ(RunWithImage(ChooseMultiItem(4) + "YAB"), 3);
  EXPECT_EQ(DialogLine(18), "Enter the filename of the file that is to be");
  EXPECT_EQ(Cells(19, 17, 20), "the next summand: AB");
}

// The first file replaces the current image: the line count goes from CUR's 40 to 30. It is loaded
// without being displayed, because the dialog carries on with the second filename.
TEST_F(MultiDialogTest, MaskFileIsLoadedWithTheLowerScreenDialog) {
  session.WriteImage("MASK", 30, 48, 0, [](int, int) { return 9; });
  EXPECT_EQ(RunWithImage(ChooseMultiItem(1) + "MASK<Enter>"), 3);
  EXPECT_EQ(TestSession().state.imageSize.lineCount, 30);
  EXPECT_FALSE(TestSession().state.imageDisplayed);
  EXPECT_EQ(DialogLine(18), "Enter the filename of the file to be masked:");
  EXPECT_EQ(DialogLine(19), "");
}

struct MissingSecond {
  const char* what;
  const char* name;
};

TEST_F(MultiDialogTest, MissingSecondHeaderOrDataIsAskedAgain) {
  // NODATA has a valid header but no data file, whereas NOFILE has neither. Both must end in the
  // same question.
  session.WriteFile("NODATA.HDR", HeadlessSession::Header(1, kSmall, kSmall, 0));
  const std::vector<MissingSecond> cases = {{"no header", "NOFILE"}, {"no data", "NODATA"}};
  for (const MissingSecond& c : cases) {
    const std::string toSecond = ChooseMultiItem(1) + "CUR<Enter>" + c.name + "<Enter>";
    EXPECT_EQ(RunWithImage(toSecond), 3);
    EXPECT_EQ(DialogLine(19), "File not found - try again [y/n] ?") << c.what;
    EXPECT_EQ(TheMachine().video.Mode(), 3) << c.what;

    EXPECT_EQ(RunWithImage(toSecond + "x"), 3);
    EXPECT_EQ(DialogLine(19), "Please answer the question [y/n] !") << c.what;

    // y: a new name; another extension typed is replaced by HDR and DAT.
    EXPECT_EQ(RunWithImage(toSecond + "xySECOND.XYZ<Enter>"), 3);
    EXPECT_EQ(TheMachine().video.Mode(), 16) << c.what << ": the mask-range screen";
    EXPECT_EQ(Cells(23, 12, 21), "Mask range = 0 to   0") << c.what;
  }
}

TEST_F(MultiDialogTest, NameFillingTheWholeFieldStillGetsItsExtension) {
  const std::string name = "ABCDEFGHIJKLMNOPQRSTUVWXYZ123";  // 29 characters
  session.WriteImage(name, kSmall, kSmall, 0, [](int, int) { return 5; });
  EXPECT_EQ(RunWithImage(ChooseMultiItem(1) + "CUR<Enter>" + name + "<Enter>"), 3);
  EXPECT_EQ(Cells(23, 12, 21), "Mask range = 0 to   0");
}

TEST_F(MultiDialogTest, HeaderWith201LinesIsIllegalAgainst200) {
  session.WriteImage("C200", 200, 304, 4, [](int l, int p) { return l ^ p; });
  session.WriteImage("S201", 201, 304, 4, [](int, int) { return 1; });
  // The fourth field plays no part in a second header.
  session.WriteImage("S200", 200, 304, 99, [](int, int) { return 2; });
  // S201 differs from C200 by a single line, the smallest mismatch. S200 differs only in the
  // fourth field and is accepted further down.
  const std::string toSecond = ChooseMultiItem(2) + "C200<Enter>S201<Enter>";

  EXPECT_EQ(RunWithoutImage(toSecond), 3);
  EXPECT_EQ(DialogLine(19), "Illegal data in header - try again [y/n] ?");

  // n: the window goes; the cursor stays just after the answer echoed at column 60.
  EXPECT_EQ(RunWithoutImage(toSecond + "n"), 3);
  ExpectWindowErased();
  EXPECT_EQ(TheMachine().video.Cursor(0).row, 19);
  // The question fills columns 17..58, a blank follows at 59, the n is echoed at 60, and the
  // cursor ends at 61.
  EXPECT_EQ(TheMachine().video.Cursor(0).column, 61);

  // y: the denominator prompt again, the name typed from column 34.
  EXPECT_EQ(RunWithoutImage(toSecond + "yS2"), 3);
  EXPECT_EQ(Cells(19, 17, 19), "the denominator: S2");

  EXPECT_EQ(RunWithoutImage(toSecond + "yS200<Enter>"), 3);
  EXPECT_EQ(TheMachine().video.Mode(), 16) << "the ratio scattergram";
  EXPECT_EQ(TheMachine().video.DisplayedPage(), 1);
}

// A header line that cannot be parsed (4x0 is no number) is treated differently from one with
// wrong sizes: no y/n question appears, row 19 is blank, and the next name can be typed at once.
// BAD.DAT exists so that the run cannot stop at the file-not-found question instead.
TEST_F(MultiDialogTest, UnreadableHeaderLineAsksForAnotherName) {
  session.WriteFile("BAD.HDR", "   1  4x0   40    0\n");
  session.WriteFile("BAD.DAT", "");
  EXPECT_EQ(RunWithImage(ChooseMultiItem(1) + "CUR<Enter>BAD<Enter>"), 3);
  EXPECT_EQ(DialogLine(19), "");
  EXPECT_EQ(RunWithImage(ChooseMultiItem(1) + "CUR<Enter>BAD<Enter>SECOND<Enter>"), 3);
  EXPECT_EQ(TheMachine().video.Mode(), 16);
}

// An empty header does not ask for another name, unlike an unreadable line; the run ends up in the
// main menu.
TEST_F(MultiDialogTest, EmptySecondHeaderEndsTheMultiImageWork) {
  session.WriteFile("EMPTY.HDR", "");
  session.WriteFile("EMPTY.DAT", "");
  EXPECT_EQ(RunWithImage(ChooseMultiItem(1) + "CUR<Enter>EMPTY<Enter>"), 3);
  EXPECT_EQ(Cells(2, 30, 19), " M A I N   M E N U ");
}

struct EscapeStep {
  const char* step;
  bool imageLoaded;
  int item;
  std::string keys;  // after Enter on the item
  // The default lets the table rows leave this field out; only the arithmetic box, which is
  // removed in white on blue, sets its own value.
  int background = 0x1B;
};

// Each step is run twice, first to inspect the screen after the escape and then with one more
// Down. Where a file error has raised a y/n question, n has the same effect as Esc.
TEST_F(MultiDialogTest, EscapeAtEachStepErasesTheWindowAndKeepsTheMenuKeys) {
  const std::vector<EscapeStep> cases = {
      {"current-image question", true, 3, "<Esc>"},
      {"component question", true, 3, "y<Esc>"},
      {"component repeat", true, 3, "yq<Esc>"},
      {"summand question", true, 4, "<Esc>"},
      {"y/n repeat", true, 4, "q<Esc>"},
      {"first name", false, 1, "<Esc>"},
      {"first name after a load question", true, 3, "n<Esc>"},
      {"first file not found", false, 2, "NOFILE<Enter>n"},
      {"second name", false, 1, "CUR<Enter><Esc>"},
      {"X-axis name", true, 3, "yy<Esc>"},
      {"second file not found", false, 1, "CUR<Enter>NOFILE<Enter><Esc>"},
      {"second file not found, n", false, 1, "CUR<Enter>NOFILE<Enter>N"},
      {"illegal header", false, 1, "CUR<Enter>TALL<Enter><Esc>"},
      {"arithmetic box", true, 4, "ySECOND<Enter><Esc>", 0x1F},
  };
  for (const EscapeStep& c : cases) {
    const std::string keys =
        std::string(kToMultiMenu) + Press("Down", c.item - 1) + "<Enter>" + c.keys;
    // Cases without a loaded image name CUR as their first file instead, so they reach the later
    // steps without the current-image question.
    const std::string start = std::string(kPastTitle) + (c.imageLoaded ? LoadImageKeys("CUR") : "");
    EXPECT_EQ(session.Run(start + keys), 3) << c.step;
    ExpectWindowErased(c.background);
    EXPECT_EQ(TheMachine().video.Palette()[6], 20) << c.step << ": the standard palette";

    // Still in the menu's key loop with the item highlighted: Down moves on.
    EXPECT_EQ(session.Run(start + keys + "<Down>"), 3) << c.step;
    // Item numbers run from 1 to 5 and wrap: from item 3 the next is 3 % 5 + 1 = 4, which is
    // looked up at index 3, row 13 and column 30. The two arrays must stay in menu order.
    const int next = c.item % 5 + 1;
    const int rows[] = {7, 9, 11, 13, 15};
    const int columns[] = {29, 30, 33, 30, 34};
    EXPECT_TRUE(Highlighted(rows[next - 1], columns[next - 1])) << c.step;
  }
}

}  // namespace
}  // namespace bandscope::testing
