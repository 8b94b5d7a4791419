// The image-row display against its rule as a plain loop: every grey level through
// LUTs whose entries use all eight bits, rows of every awkward length at aligned and
// unaligned columns.
#include <gtest/gtest.h>

#include "machine/machine.h"
#include "screen/graphics_services.h"
#include "support/kernel_data.h"

namespace bandscope {
namespace {

using testing::AllGreyLevels;
using testing::kAwkwardCounts;
using testing::RandomBytes;

constexpr int kRow = 100;
constexpr int kRowOffset = 80 * kRow;
constexpr std::uint8_t kUntouched = 9;

GraphicsPage& ImagePage() {
  return TheMachine().video.Graphics(kImagePage);
}

// The page row as the rule says it should be after drawing count pixels from x.
void ExpectRowShows(int x, int count, std::span<const std::uint8_t> lut,
                    std::span<const std::uint8_t> pixels) {
  for (int column = 0; column < kGraphicsWidth; ++column) {
    const int i = column - x;
    const std::uint8_t want = i >= 0 && i < count ? lut[pixels[i]] & 0x0F : kUntouched;
    ASSERT_EQ(ImagePage()[kRowOffset * 8 + column], want)
        << "x " << x << " count " << count << " column " << column;
  }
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
    const int drawn = std::min(count, 600);
    const std::vector<std::uint8_t> pixels = RandomBytes(static_cast<std::size_t>(drawn), 21);
    for (const int x : {0, 1, 3, 31, 67}) {
      if (x + drawn > kGraphicsWidth) continue;
      ImagePage().fill(kUntouched);
      DrawPixelRowAt(x, kRowOffset, lut, drawn, pixels);
      ExpectRowShows(x, drawn, lut, pixels);
    }
  }
}

TEST(DrawPixelRowKernel, GroupsOfEightFromAByteColumn) {
  ResetMachine();
  const std::vector<std::uint8_t> lut = RandomBytes(256, 22);
  const std::vector<std::uint8_t> pixels = RandomBytes(512, 23);
  for (const int groups : {1, 3, 4, 5, 63, 64}) {
    ImagePage().fill(kUntouched);
    DrawPixelRow(8, kRowOffset, lut, groups, pixels);
    ExpectRowShows(64, 8 * groups, lut, pixels);
  }
}

}  // namespace
}  // namespace bandscope
