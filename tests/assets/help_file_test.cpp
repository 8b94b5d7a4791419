// The help file is read by record number against a fixed topic table, so its layout
// is checked byte by byte: 80-byte records of 75 visible characters padded to 78 and
// ended by CR LF, every topic starting and ending on a line of text, one blank record
// between neighbouring topics.
#include "help/help_file.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <set>
#include <string>

#include "help/help_topics.h"

namespace bandscope {
namespace {

constexpr int kVisibleWidth = 75;
constexpr int kPaddedWidth = 78;

std::string ReadHelpFile() {
  const std::filesystem::path path = std::filesystem::path(BANDSCOPE_ASSET_DIR) / kHelpFileName;
  std::ifstream in(path, std::ios::binary);
  EXPECT_TRUE(in) << path;
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

std::string Record(const std::string& file, int k) {
  return file.substr(static_cast<std::size_t>(k - 1) * kHelpRecordLength, kHelpRecordLength);
}

bool IsBlank(const std::string& text) {
  return std::all_of(text.begin(), text.end(), [](char c) { return c == ' '; });
}

class HelpFileLayout : public ::testing::Test {
 protected:
  std::string file = ReadHelpFile();
  int recordCount = static_cast<int>(file.size()) / kHelpRecordLength;
};

TEST_F(HelpFileLayout, IsWholeRecordsOfPaddedTextEndedByCrLf) {
  ASSERT_EQ(file.size() % kHelpRecordLength, 0u);
  for (int k = 1; k <= recordCount; ++k) {
    const std::string record = Record(file, k);
    SCOPED_TRACE("record " + std::to_string(k));
    EXPECT_EQ(record.substr(kPaddedWidth), "\r\n");
    EXPECT_TRUE(IsBlank(record.substr(kVisibleWidth, kPaddedWidth - kVisibleWidth)));
    for (int i = 0; i < kVisibleWidth; ++i) {
      const auto c = static_cast<unsigned char>(record[static_cast<std::size_t>(i)]);
      EXPECT_TRUE(c >= 32 && c < 127) << "column " << i;
    }
  }
}

TEST_F(HelpFileLayout, EveryTopicFitsItsRecordsWithBlankSeparators) {
  std::set<int> topicRecords;
  int previousLast = 0;
  for (int t = 1; t <= kHelpTopicCount; ++t) {
    SCOPED_TRACE("topic " + std::to_string(t));
    const auto range = HelpTopicRange(t);
    ASSERT_TRUE(range);
    // One record apart from the previous topic; the mask-range screen's starts after
    // record 500.
    constexpr int kMaskRange = HelpTopicNamed("Mask range screen");
    const int expectedFirst = t == 1 ? 1 : t == kMaskRange ? 501 : previousLast + 2;
    EXPECT_EQ(range->first, expectedFirst);
    ASSERT_LE(range->last, recordCount);
    EXPECT_FALSE(IsBlank(Record(file, range->first).substr(0, kVisibleWidth)));
    EXPECT_FALSE(IsBlank(Record(file, range->last).substr(0, kVisibleWidth)));
    for (int k = range->first; k <= range->last; ++k) topicRecords.insert(k);
    previousLast = range->last;
  }
  EXPECT_EQ(recordCount, previousLast);
  for (int k = 1; k <= recordCount; ++k) {
    if (topicRecords.count(k) == 0) {
      EXPECT_TRUE(IsBlank(Record(file, k).substr(0, kPaddedWidth))) << "separator " << k;
    }
  }
}

TEST(HelpTopicTable, KnowsOnlyTheTopicsOfItsRows) {
  EXPECT_FALSE(HelpTopicRange(0));
  EXPECT_FALSE(HelpTopicRange(kHelpTopicCount + 1));
  EXPECT_FALSE(HelpTopicRange(-1));
  EXPECT_EQ(HelpTopicRange(HelpTopicNamed("Load image"))->first, 1);
  EXPECT_EQ(HelpTopicRange(HelpTopicNamed("Manual stretch screen"))->LineCount(), 30);
  EXPECT_EQ(HelpTopicRange(HelpTopicNamed("No help needed"))->LineCount(), 1);
  EXPECT_EQ(HelpTopicRange(HelpTopicNamed("Subtraction"))->last, 499);
}

}  // namespace
}  // namespace bandscope
