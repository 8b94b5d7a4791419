// The second image's reader: the records of the lines an operation needs, read in
// one go through the disk, and ended where the file or a read fault ends them.
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cstdint>
#include <string>
#include <vector>

#include "machine/machine.h"
#include "multi/second_image.h"
#include "support/headless_session.h"

namespace bandscope::testing {
namespace {

constexpr int kLength = 40;

int Value(int l, int p) {
  return (l * 11 + p * 3) % 256;
}

class SecondImageReaderTest : public ::testing::Test {
 protected:
  void SetUp() override { ResetMachine(); }

  // SECOND.DAT with `lines` records of kLength bytes after firstRecord - 1 records of
  // zeros, pixel (l, p) of image line l + 1 being Value(l, p).
  SecondImage Write(int lines, int firstRecord = 1) {
    session.WriteImage("SECOND", lines, kLength, 0, Value, firstRecord);
    SecondImage image;
    image.secondFile = (session.dir() / "SECOND.DAT").string();
    image.header = {firstRecord, lines, kLength};
    return image;
  }

  HeadlessSession session;
};

// The reader holds `count` lines, the records written as rows firstRow.. (0-based).
void ExpectLines(SecondImageReader& reader, int firstRow, int count) {
  ASSERT_EQ(reader.LinesRead(), count);
  const std::span<const std::uint8_t> lines = reader.Lines();
  ASSERT_EQ(lines.size(), static_cast<std::size_t>(count * kLength));
  for (int l = 0; l < count; ++l) {
    for (int p = 0; p < kLength; ++p) {
      ASSERT_EQ(lines[static_cast<std::size_t>(l * kLength + p)], Value(firstRow + l, p))
          << "row " << firstRow + l << " pixel " << p;
    }
  }
}

TEST_F(SecondImageReaderTest, ReadsTheWantedLinesFromTheFirstRecord) {
  const SecondImage image = Write(20, /*firstRecord=*/3);
  SecondImageReader reader(image, {4, 9});
  ExpectLines(reader, 3, 6);
  // One line at a time into a longer buffer; lines outside the range leave it alone.
  std::array<std::uint8_t, kLength + 2> buffer{};
  buffer.fill(7);
  EXPECT_FALSE(reader.ReadLine(3, buffer));
  EXPECT_FALSE(reader.ReadLine(10, buffer));
  EXPECT_EQ(buffer[0], 7);
  EXPECT_FALSE(reader.ReadLine(5, std::span(buffer).first(kLength - 1)));
  EXPECT_EQ(buffer[0], 7);
  ASSERT_TRUE(reader.ReadLine(5, buffer));
  for (int p = 0; p < kLength; ++p) ASSERT_EQ(buffer[p], Value(4, p)) << p;
  EXPECT_EQ(buffer[kLength], 7);
}

TEST_F(SecondImageReaderTest, AShortFileEndsAtItsLastWholeRecord) {
  SecondImage image = Write(5);
  session.WriteFile("SECOND.DAT", session.ReadFile("SECOND.DAT") + std::string(7, '\x01'));
  image.header.lineCount = 20;
  SecondImageReader reader(image, {1, 20});
  ExpectLines(reader, 0, 5);
  // A range that starts past the end reads nothing.
  SecondImageReader past(image, {7, 20});
  EXPECT_EQ(past.LinesRead(), 0);
  EXPECT_TRUE(past.Lines().empty());
}

TEST_F(SecondImageReaderTest, NothingIsReadBeforeTheFirstRecordOrWithoutAFile) {
  SecondImage image = Write(10);
  image.header.firstRecord = 0;  // line 1 would be record 0
  EXPECT_EQ(SecondImageReader(image, {1, 10}).LinesRead(), 0);
  // Line 2 is record 1, the file's first.
  SecondImageReader fromLine2(image, {2, 11});
  ExpectLines(fromLine2, 0, 10);
  image.secondFile = (session.dir() / "NONE.DAT").string();
  EXPECT_EQ(SecondImageReader(image, {1, 10}).LinesRead(), 0);
}

TEST_F(SecondImageReaderTest, RecordsLongerThanALineOrEmptyRangesReadNothing) {
  SecondImage image = Write(10);
  image.header.recordLength = kMaxLineLength + 1;
  EXPECT_EQ(SecondImageReader(image, {1, 1}).LinesRead(), 0);
  image.header.recordLength = 0;
  EXPECT_EQ(SecondImageReader(image, {1, 10}).LinesRead(), 0);
  image.header.recordLength = kLength;
  EXPECT_EQ(SecondImageReader(image, {5, 4}).LinesRead(), 0);
}

// The wanted records are read in one sequential read from the first of them, so a
// fault after n bytes of it ends the lines at the line that holds byte n: the lines
// before are whole.
TEST_F(SecondImageReaderTest, AReadFaultEndsTheLinesWhereItStrikes) {
  const SecondImage image = Write(100);
  for (const std::uint64_t after : {0, 1, 39, 40, 41, 1999, 2000, 2001}) {
    DiskFaults faults;
    faults.readFailAfter = after;
    TheMachine().disk.SetFaults(faults);
    SecondImageReader reader(image, {11, 60});
    ExpectLines(reader, 10, static_cast<int>(std::min<std::uint64_t>(after / kLength, 50)));
  }
}

// A whole 256 x 512 image costs the disk its own bytes and no more: a read that may
// move only that many bytes still reads every line.
TEST_F(SecondImageReaderTest, AWholeImageIsReadInItsOwnBytes) {
  std::vector<std::uint8_t> data(static_cast<std::size_t>(kMaxImageLines * kMaxLineLength));
  for (std::size_t i = 0; i < data.size(); ++i) data[i] = static_cast<std::uint8_t>(i % 251);
  session.WriteFile("BIG.DAT", data);
  SecondImage image;
  image.secondFile = (session.dir() / "BIG.DAT").string();
  image.header = {1, kMaxImageLines, kMaxLineLength};
  for (const std::uint64_t spare : {0, 1}) {
    DiskFaults faults;
    faults.readFailAfter = data.size() - 1 + spare;
    TheMachine().disk.SetFaults(faults);
    SecondImageReader reader(image, {1, kMaxImageLines});
    ASSERT_EQ(reader.LinesRead(), kMaxImageLines - 1 + static_cast<int>(spare));
    const std::span<const std::uint8_t> lines = reader.Lines();
    EXPECT_TRUE(std::equal(lines.begin(), lines.end(), data.begin()));
  }
}

}  // namespace
}  // namespace bandscope::testing
