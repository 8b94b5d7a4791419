// The help viewer reads one topic from the help file and scrolls it without stops.
// The viewer is driven directly here with queued keys; a run out of keys ends with
// SessionEnded at the next wait, leaving the screen as it was then.
#include "help/help_viewer.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <optional>
#include <string>

#include "help/help_file.h"
#include "help/help_topics.h"
#include "machine/machine.h"
#include "screen/text_services.h"
#include "shell/shell_script.h"

namespace bandscope::testing {
namespace {

// Topics of each length the viewer handles: more lines than fit, a few, one.
constexpr int kLongTopic = HelpTopicNamed("Manual stretch screen");
constexpr int kShortTopic = HelpTopicNamed("Histogram");
constexpr int kOneLineTopic = HelpTopicNamed("No help needed");

constexpr KeyPress kDown = {0, keycode::kDown};
constexpr KeyPress kUp = {0, keycode::kUp};
constexpr KeyPress kEsc = {27, keycode::kEsc};
const std::string kBlankLine(75, ' ');

class HelpViewer : public ::testing::Test {
 protected:
  HelpViewer() {
    ResetMachine();
    SetVideoMode(kTextMode);
    file = HelpFile::Open(std::filesystem::path(BANDSCOPE_ASSET_DIR) / kHelpFileName);
    EXPECT_TRUE(file);
    AttachHelpFile(&*file);
  }
  ~HelpViewer() override { AttachHelpFile(nullptr); }

  // Line (1-based) of topic as the file holds it, the 75 characters shown.
  std::string TopicLine(int topic, int line) {
    HelpRecord record{};
    EXPECT_TRUE(file->ReadRecord(HelpTopicRange(topic)->first + line - 1, record));
    return std::string(record.data(), 75);
  }

  // Shows topic with the keys queued; true when it returned (Esc), false when it was
  // still waiting for a key when they ran out.
  static bool Show(int topic, std::initializer_list<KeyPress> keys) {
    for (const KeyPress key : keys) TheMachine().keyboard.Push(key);
    PrepareHelpWindow();
    try {
      ShowHelp(topic);
    } catch (const SessionEnded&) {
      return false;
    }
    return true;
  }

  static std::string Row(int row) { return PageText(1, row, 3, 75); }

  std::optional<HelpFile> file;
};

TEST_F(HelpViewer, LongTopicShowsTwentyLinesAndTheScrollHint) {
  EXPECT_FALSE(Show(kLongTopic, {}));
  for (int line = 1; line <= 20; ++line) EXPECT_EQ(Row(1 + line), TopicLine(kLongTopic, line));
  EXPECT_EQ(PageText(1, 23, 3, 25), "Press Esc key to continue");
  EXPECT_EQ(PageText(1, 23, 51, 26), "Scroll text using \x18 \x19 keys");
  EXPECT_EQ(TheMachine().video.Cell(1, 2, 3).attribute, 31);
  EXPECT_EQ(TheMachine().video.DisplayedPage(), 1);
}

TEST_F(HelpViewer, TenDownsShowTheLastTwentyLinesAndAnEleventhABlankRow) {
  std::initializer_list<KeyPress> tenDowns = {kDown, kDown, kDown, kDown, kDown,
                                              kDown, kDown, kDown, kDown, kDown};
  EXPECT_FALSE(Show(kLongTopic, tenDowns));
  for (int line = 11; line <= 30; ++line) EXPECT_EQ(Row(line - 9), TopicLine(kLongTopic, line));

  ResetMachine();
  SetVideoMode(kTextMode);
  EXPECT_FALSE(Show(kLongTopic,
                    {kDown, kDown, kDown, kDown, kDown, kDown, kDown, kDown, kDown, kDown, kDown}));
  EXPECT_EQ(Row(20), TopicLine(kLongTopic, 30));
  EXPECT_EQ(Row(21), kBlankLine);
  // The hints stay where they were.
  EXPECT_EQ(PageText(1, 23, 3, 25), "Press Esc key to continue");
}

TEST_F(HelpViewer, ScrollingPastTheEndComesBackLineByLine) {
  EXPECT_FALSE(Show(kLongTopic, {kDown, kDown, kDown, kDown, kDown, kDown, kDown, kDown, kDown,
                                 kDown, kDown, kDown, kUp, kUp}));
  EXPECT_EQ(Row(21), TopicLine(kLongTopic, 30));
  EXPECT_EQ(Row(2), TopicLine(kLongTopic, 11));
}

TEST_F(HelpViewer, UpFirstShowsABlankTopRowAndMovesLineOneDown) {
  EXPECT_FALSE(Show(kShortTopic, {kUp}));
  EXPECT_EQ(Row(2), kBlankLine);
  EXPECT_EQ(Row(3), TopicLine(kShortTopic, 1));
  EXPECT_FALSE(Show(kShortTopic, {kUp, kUp, kDown}));
  EXPECT_EQ(Row(3), TopicLine(kShortTopic, 1));
}

TEST_F(HelpViewer, AShortTopicBroughtBackAfterUpShowsEachLineOnce) {
  const int count = HelpTopicRange(kShortTopic)->LineCount();
  ASSERT_LT(count, 20);
  EXPECT_FALSE(Show(kShortTopic, {kUp, kDown}));
  for (int line = 1; line <= count; ++line) EXPECT_EQ(Row(1 + line), TopicLine(kShortTopic, line));
  for (int row = 2 + count; row <= 21; ++row) EXPECT_EQ(Row(row), kBlankLine) << row;
}

TEST_F(HelpViewer, OneLineTopicHasNoScrollHintAndDownScrollsItAway) {
  EXPECT_FALSE(Show(kOneLineTopic, {}));
  EXPECT_EQ(Row(2), TopicLine(kOneLineTopic, 1));
  EXPECT_EQ(Row(3), kBlankLine);
  EXPECT_EQ(PageText(1, 23, 51, 26), std::string(26, ' '));
  EXPECT_FALSE(Show(kOneLineTopic, {kDown}));
  EXPECT_EQ(Row(2), kBlankLine);
}

TEST_F(HelpViewer, EscReturnsAndOtherKeysBeep) {
  EXPECT_TRUE(Show(1, {{'x', 45}, {' ', keycode::kSpace}, {13, keycode::kEnter}, kEsc}));
  EXPECT_EQ(Beeps(), 3u);
  EXPECT_EQ(Row(2), TopicLine(1, 1));
}

TEST_F(HelpViewer, TopicsWithoutRecordsReturnAtOnce) {
  for (const int topic : {0, kHelpTopicCount + 1, -3}) {
    EXPECT_TRUE(Show(topic, {})) << topic;
    EXPECT_EQ(Row(2), kBlankLine);
  }
}

constexpr int kMaskRange = HelpTopicNamed("Mask range screen");

TEST_F(HelpViewer, TheMaskRangeTopicHasText) {
  EXPECT_FALSE(Show(kMaskRange, {}));
  EXPECT_EQ(Row(2), TopicLine(kMaskRange, 1));
  EXPECT_NE(Row(2), kBlankLine);
}

TEST_F(HelpViewer, ATopicBeyondTheEndOfTheFileShowsNothing) {
  // A help file cut short before the mask-range screen's records, after record 499.
  const std::filesystem::path shortFile =
      std::filesystem::temp_directory_path() / "bandscope-short-help.txt";
  std::filesystem::copy_file(std::filesystem::path(BANDSCOPE_ASSET_DIR) / kHelpFileName, shortFile,
                             std::filesystem::copy_options::overwrite_existing);
  std::filesystem::resize_file(shortFile, 499 * kHelpRecordLength);
  std::optional<HelpFile> cut = HelpFile::Open(shortFile);
  ASSERT_TRUE(cut);
  AttachHelpFile(&*cut);
  EXPECT_TRUE(Show(kMaskRange, {}));
  EXPECT_EQ(Row(2), kBlankLine);
  EXPECT_EQ(PageText(1, 23, 3, 25), std::string(25, ' '));
  EXPECT_FALSE(Show(HelpTopicNamed("Subtraction"), {}));
  EXPECT_NE(Row(2), kBlankLine);
  AttachHelpFile(&*file);
  std::filesystem::remove(shortFile);
}

// End to end: the keypad's 8 and 2 report the arrow key codes and scroll too.
TEST(HelpViewerKeys, KeypadEightAndTwoScroll) {
  HeadlessSession session;
  const std::string menuHelp = std::string(kPastTitle) + KeysToItem(selection::kMultiImage) + "h";
  EXPECT_EQ(session.Run(menuHelp + "<NumLock><KP2>"), 3);
  EXPECT_EQ(PageText(1, 2, 3, 14), "A menu offers:");
  EXPECT_EQ(session.Run(menuHelp + "<NumLock><KP2><KP8><KP8>"), 3);
  EXPECT_EQ(PageText(1, 2, 3, 75), kBlankLine);
  EXPECT_EQ(PageText(1, 3, 3, 11), "MULTI-IMAGE");
  EXPECT_EQ(Beeps(), 0u);
}

}  // namespace
}  // namespace bandscope::testing
