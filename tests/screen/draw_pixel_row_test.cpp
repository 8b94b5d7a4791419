// The image-row display against its rule as a plain loop: every grey level through
// LUTs whose entries use all eight bits, rows of every awkward length at aligned and
// unaligned columns.
#include <gtest/gtest.h>

#include <algorithm>

#include "machine/machine.h"
#include "screen/graphics_services.h"
#include "support/kernel_data.h"

namespace bandscope {
namespace {

using testing::AllGreyLevels;
using testing::kAwkwardCounts;
using testing::RandomBytes;

constexpr int kRow = 100;
// The offset counts bytes of eight pixels, 80 to a row: 80 x 100 = 8000. Times 8 it is the index
// of the row's first pixel, 64000, in a page that holds one element per pixel.
constexpr int kRowOffset = 80 * kRow;
// Fills the page before each draw; pixels outside the drawn span must still hold it.
constexpr std::uint8_t kUntouched = 9;

GraphicsPage& ImagePage() {
  return TheMachine().video.Graphics(kImagePage);
}

// The page row as the rule says it should be after drawing count pixels from x.
void ExpectRowShows(int x, int count, std::span<const std::uint8_t> lut,
                    std::span<const std::uint8_t> pixels) {
  // The whole row is compared, not just the drawn span, so a write to the left or right of it is
  // caught too.
  for (int column = 0; column < kGraphicsWidth; ++column) {
    const int i = column - x;
    // Only the low four bits of a LUT entry reach the page: an entry of 0xA7 shows as 7.
    const std::uint8_t want = i >= 0 && i < count ? lut[pixels[i]] & 0x0F : kUntouched;
    // A failed ASSERT leaves this helper at the first wrong column, so a bad row gives one message
    // here and not hundreds; the calling test goes on.
    ASSERT_EQ(ImagePage()[kRowOffset * 8 + column], want)
        << "x " << x << " count " << count << " column " << column;
  }
  // The last pixel of the row above and the first of the row below catch a draw that runs over
  // either end.
  EXPECT_EQ(ImagePage()[(kRow - 1) * kGraphicsWidth + kGraphicsWidth - 1], kUntouched);
  EXPECT_EQ(ImagePage()[(kRow + 1) * kGraphicsWidth], kUntouched);
}

TEST(DrawPixelRowAtKernel, EveryGreyLevelThroughLutsOfAllEightBits) {
  ResetMachine();
  const std::vector<std::uint8_t> pixels = AllGreyLevels(2);
  for (unsigned stream = 0; stream < 8; ++stream) {
    const std::vector<std::uint8_t> lut = RandomBytes(256, stream);
    ImagePage().fill(kUntouched);
    DrawPixelRowAt(64, kRowOffset, lut, 512, pixels);
    ExpectRowShows(64, 512, lut, pixels);
  }
}

TEST(DrawPixelRowAtKernel, RowsOfEveryLengthAtEveryAlignment) {
  ResetMachine();
  const std::vector<std::uint8_t> lut = RandomBytes(256, 20);
  for (const int count : kAwkwardCounts) {
    // Cut to 600 so that long counts still fit at some of the start columns. At 31 a row of 600
    // ends at 631 and is drawn; at 67 it would end at 667, past the 640 pixels of a row, and is
    // skipped.
    const int drawn = std::min(count, 600);
    const std::vector<std::uint8_t> pixels = RandomBytes(static_cast<std::size_t>(drawn), 21);
    // Only column 0 lies on a byte boundary; the others start inside a group of eight.
    for (const int x : {0, 1, 3, 31, 67}) {
      if (x + drawn > kGraphicsWidth) continue;
      ImagePage().fill(kUntouched);
      DrawPixelRowAt(x, kRowOffset, lut, drawn, pixels);
      ExpectRowShows(x, drawn, lut, pixels);
    }
  }
}

// LUTs whose slots never fall or never rise (the web page's build draws those by
// counting steps) and a few that just miss it.
struct LutShape {
  const char* name;
  std::vector<std::uint8_t> lut;
  // Whether SlotsOfLut is expected to describe the table by steps. This depends on the low four
  // bits of the entries alone.
  bool counted;
};

// Takes a plain function pointer, so the lambdas passed in must not capture anything.
std::vector<std::uint8_t> LutOf(std::size_t size, std::uint8_t (*entry)(int)) {
  std::vector<std::uint8_t> lut(size);
  for (std::size_t g = 0; g < size; ++g) lut[g] = entry(static_cast<int>(g));
  return lut;
}

std::vector<LutShape> LutShapes() {
  using Byte = std::uint8_t;
  // Some cases sit close to the limit. The short table ends at 15 - 199 / 14 = 1, so the zeros
  // that stand for its missing levels still continue the fall. The dip puts 3 at level 77 between
  // two 4s, and the last table falls to 1 at level 254 before it jumps to 15; one such level is
  // enough to rule out counting.
  return {
      {"rising a slot every 16 levels", LutOf(256, [](int g) { return Byte(g / 16); }), true},
      {"falling a slot every 16 levels", LutOf(256, [](int g) { return Byte(15 - g / 16); }), true},
      {"stretched between 40 and 200",
       LutOf(256, [](int g) { return Byte(std::clamp((g - 40) * 16 / 161, 0, 15)); }), true},
      {"all 15 steps at level 1", LutOf(256, [](int g) { return Byte(g == 0 ? 0 : 15); }), true},
      {"all 15 steps at level 255", LutOf(256, [](int g) { return Byte(g == 255 ? 15 : 0); }),
       true},
      {"falling 15 steps at level 128", LutOf(256, [](int g) { return Byte(g < 128 ? 15 : 0); }),
       true},
      {"uneven jumps",
       LutOf(256, [](int g) { return Byte(g < 100   ? 1
                                          : g < 150 ? 4
                                          : g < 255 ? 13
                                                    : 14); }), true},
      {"falling from 9 to 2", LutOf(256, [](int g) { return Byte(9 - g * 8 / 256); }), true},
      {"one slot", LutOf(256, [](int) { return Byte(7); }), true},
      {"high bits that do not rise",
       LutOf(256, [](int g) { return Byte((g / 16) | ((g * 37) & 0xF0)); }), true},
      {"short, falling to the zeros it lacks", LutOf(200, [](int g) { return Byte(15 - g / 14); }),
       true},
      {"rising with one dip", LutOf(256, [](int g) { return Byte(g == 77 ? 3 : g / 16); }), false},
      {"falling, then one rise at the end",
       LutOf(256, [](int g) { return Byte(g == 255 ? 15 : 15 - g / 17); }), false},
  };
}

TEST(DrawPixelRowAtKernel, EveryGreyLevelThroughLutsThatNeverFallOrNeverRise) {
  ResetMachine();
  const std::vector<std::uint8_t> pixels = AllGreyLevels(2);
  for (const LutShape& shape : LutShapes()) {
    SCOPED_TRACE(shape.name);
    std::vector<std::uint8_t> full = shape.lut;
    // The expected row looks up every grey level, so a table of 200 entries needs its zeros
    // written out here, while SlotsOfLut gets the short one.
    full.resize(256, 0);
    // Whole vectors, and a length whose last pixels are past the last whole vector.
    for (const int count : {512, 37}) {
      ImagePage().fill(kUntouched);
      DrawPixelRowAt(67, kRowOffset, SlotsOfLut(shape.lut), count, pixels);
      ExpectRowShows(67, count, full, pixels);
    }
  }
}

// The steps give each level's slot by their rule, for the tables of that shape only.
TEST(SlotsOfLut, StepsGiveEverySlotWhereTheSlotsNeverFallOrNeverRise) {
  for (const LutShape& shape : LutShapes()) {
    SCOPED_TRACE(shape.name);
    const LutSlots slots = SlotsOfLut(shape.lut);
    ASSERT_EQ(slots.steps.counted, shape.counted);
    // Without the counted flag the steps describe nothing, so only the flag itself is checked for
    // those tables.
    if (!shape.counted) continue;
    for (int g = 0; g < 256; ++g) {
      // A level's slot is the start plus the number of thresholds it exceeds, then XORed with
      // flip. From start 0, level 40 exceeds thresholds 15 and 31 and gets 2; a flip of 15 turns
      // that into 13, which lets a rising count serve a falling table.
      const auto passed = std::count_if(slots.steps.below.begin(), slots.steps.below.end(),
                                        [g](std::uint8_t below) { return g > below; });
      EXPECT_EQ((slots.steps.start + passed) ^ slots.steps.flip, slots.slot[g]) << "level " << g;
    }
  }
}

TEST(DrawPixelRowKernel, GroupsOfEightFromAByteColumn) {
  ResetMachine();
  const std::vector<std::uint8_t> lut = RandomBytes(256, 22);
  const std::vector<std::uint8_t> pixels = RandomBytes(512, 23);
  for (const int groups : {1, 3, 4, 5, 63, 64}) {
    ImagePage().fill(kUntouched);
    // Here the column counts bytes and the length counts groups of eight: byte column 8 is pixel
    // 64, and 5 groups are 40 pixels.
    DrawPixelRow(8, kRowOffset, lut, groups, pixels);
    ExpectRowShows(64, 8 * groups, lut, pixels);
  }
}

}  // namespace
}  // namespace bandscope
