/*
 * Checks how image rows are laid out in the machine's two byte banks and what happens at their
 * edges. Rows go in through the store functions, then the tests look at the raw bank bytes, at
 * what a fetch gives back, or both. The expected zeros rely on the fixture's reset leaving the
 * banks cleared.
 */
#include "screen/image_store.h"

#include <array>
#include <numeric>
#include <vector>

#include "screen_fixture.h"

namespace bandscope::testing {
namespace {

class ImageStoreTest : public ScreenTest {
 protected:
  static MemoryBank& Bank(int b) { return TheMachine().imageBanks[static_cast<std::size_t>(b)]; }
  // Values wrap at 256, so a 512-byte ramp runs through twice; ramps from 1 and from 100 still
  // differ at every index.
  static std::vector<std::uint8_t> Ramp(int n, int first) {
    std::vector<std::uint8_t> row(static_cast<std::size_t>(n));
    std::iota(row.begin(), row.end(), static_cast<std::uint8_t>(first));
    return row;
  }
};

TEST_F(ImageStoreTest, RowsZeroAndOneTwentyEightLieInDifferentBanks) {
  const auto first = Ramp(512, 1);
  const auto second = Ramp(512, 100);
  StoreImageRow(first, 0, 512);
  StoreImageRow(second, 128, 512);
  EXPECT_EQ(Bank(0)[0], 1);
  EXPECT_EQ(Bank(1)[0], 100);
  EXPECT_EQ(Bank(1)[511], static_cast<std::uint8_t>(100 + 511));

  std::vector<std::uint8_t> back(512);
  FetchImageRow(back, 0, 512, 0, 512);
  EXPECT_EQ(back, first);
  FetchImageRow(back, 128, 512, 0, 512);
  EXPECT_EQ(back, second);
}

// Row 129 is row 1 of bank 1, so at width 300 it fills bytes 300 to 599.
TEST_F(ImageStoreTest, RowStartsAtRowModOneTwentyEightTimesWidth) {
  const auto row = Ramp(300, 7);
  StoreImageRow(row, 129, 300);
  EXPECT_EQ(Bank(1)[300], 7);
  EXPECT_EQ(Bank(1)[599], static_cast<std::uint8_t>(7 + 299));
  StoreImageRow(row, 127, 300);
  EXPECT_EQ(Bank(0)[127 * 300], 7);
}

TEST_F(ImageStoreTest, PartsOfRowsAreStoredAndFetchedFromAColumn) {
  StoreImageRow(std::vector<std::uint8_t>(100, 9), 3, 100);
  StoreImageRowPart(std::array<std::uint8_t, 3>{1, 2, 3}, 3, 100, 10, 3);
  std::vector<std::uint8_t> part(5);
  FetchImageRow(part, 3, 100, 9, 5);
  EXPECT_EQ(part, (std::vector<std::uint8_t>{9, 1, 2, 3, 9}));
  EXPECT_EQ(Bank(0)[300 + 13], 9);
}

TEST_F(ImageStoreTest, CallsOutsideTheBanksTouchNothingBeyondThem) {
  const auto row = Ramp(512, 1);
  // Row 256 is past the 2 x 128 rows. The part at column -4 is dropped whole, even the four bytes
  // that would reach columns 0 to 3.
  StoreImageRow(row, 256, 512);
  StoreImageRow(row, -1, 512);
  StoreImageRowPart(row, 0, 512, -4, 8);
  EXPECT_EQ(
      std::count(Bank(0).begin(), Bank(0).end(), 0) + std::count(Bank(1).begin(), Bank(1).end(), 0),
      2 * 65536);

  // A width too large for the bank is cut at the bank's end.
  StoreImageRow(row, 127, 1000);
  // Offset 127000 is past the 65536-byte bank, and the row must not run on into the next one.
  EXPECT_EQ(Bank(1)[0], 0);
  std::vector<std::uint8_t> back(600, 0xEE);
  FetchImageRow(back, 127, 1000, 0, 600);
  EXPECT_EQ(back[0], 0);  // 127 x 1000 is past the bank: nothing there
  EXPECT_EQ(back[599], 0);

  // A source shorter than count copies what it has.
  StoreImageRowPart(std::array<std::uint8_t, 2>{5, 6}, 1, 10, 0, 10);
  EXPECT_EQ(Bank(0)[10], 5);
  EXPECT_EQ(Bank(0)[12], 0);
}

TEST_F(ImageStoreTest, FetchOutsideTheBanksReadsZerosWithinCount) {
  std::vector<std::uint8_t> back(8, 0xEE);
  FetchImageRow(back, 300, 512, 0, 4);
  EXPECT_EQ(back, (std::vector<std::uint8_t>{0, 0, 0, 0, 0xEE, 0xEE, 0xEE, 0xEE}));
}

}  // namespace
}  // namespace bandscope::testing
