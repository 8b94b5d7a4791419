/*
 * Checks the functions that build, fill, merge and search a 256-entry table from grey level to
 * colour slot, without a screen or key script. Where a whole table matters, Runs condenses it into
 * stretches of equal slots, so that an expectation reads as a short list and one wrong boundary
 * shows up. Line and range positions are passed as bins counted from 1, whereas the table is
 * indexed by grey level, one lower.
 */
#include "display/lut_kernels.h"

#include <gtest/gtest.h>

#include <vector>

namespace bandscope {
namespace {

// The slot runs of a LUT as (first grey, last grey, slot).
struct SlotRun {
  int first;
  int last;
  int slot;
  // Needed by EXPECT_EQ to compare two vectors of runs.
  friend bool operator==(const SlotRun&, const SlotRun&) = default;
};

// A run is opened at grey 0 and wherever the slot changes, then extended level by level. The runs
// therefore cover the table without gaps, and neighbours differ in slot.
std::vector<SlotRun> Runs(const Lut& lut) {
  std::vector<SlotRun> runs;
  for (int g = 0; g < kLutSize; ++g) {
    if (runs.empty() || runs.back().slot != lut[g]) runs.push_back({g, g, lut[g]});
    runs.back().last = g;
  }
  return runs;
}

// GoogleTest finds this by argument-dependent lookup, so it must stay in the namespace of SlotRun.
// Without it a failure would print the raw bytes of the structure.
void PrintTo(const SlotRun& run, std::ostream* os) {
  *os << run.first << ".." << run.last << "->" << run.slot;
}

TEST(BuildLinearStretchLut, LinesAtTheEndsSpreadTheLevelsOverSlotsOneToFourteen) {
  Lut lut{};
  // A filler that makes entries the function fails to write show up as a run of their own.
  lut.fill(9);
  BuildLinearStretchLut(false, 1, 256, lut);
  std::vector<SlotRun> expected = {{0, 0, 0}, {1, 19, 1}, {20, 38, 2}};
  // 254 levels lie between the lines: 2 x 19 + 12 x 18. Slot 14 thus begins at 39 + 18 x 11 = 237
  // and ends at 254.
  for (int slot = 3; slot <= 14; ++slot) {
    const int first = 39 + 18 * (slot - 3);
    expected.push_back({first, first + 17, slot});
  }
  expected.push_back({255, 255, 15});
  EXPECT_EQ(Runs(lut), expected);
}

TEST(BuildLinearStretchLut, FourLevelsBetweenTheLinesFillSlotsOneToFour) {
  Lut lut{};
  lut.fill(9);
  BuildLinearStretchLut(false, 10, 15, lut);  // grey 9 and 14 on the lines
  const std::vector<SlotRun> expected = {{0, 9, 0},   {10, 10, 1}, {11, 11, 2},
                                         {12, 12, 3}, {13, 13, 4}, {14, 255, 15}};
  EXPECT_EQ(Runs(lut), expected);
}

TEST(BuildLinearStretchLut, OverlayKeepsTheLevelsOutsideTheLines) {
  Lut lut = InitialLut();
  BuildLinearStretchLut(true, 10, 15, lut);
  for (int g = 0; g <= 9; ++g) EXPECT_EQ(lut[g], g / 16) << g;
  for (int g = 14; g < kLutSize; ++g) EXPECT_EQ(lut[g], g / 16) << g;
  // The initial table has 0 at both grey 10 and 13, so 1 and 4 can come only from the stretch.
  EXPECT_EQ(lut[10], 1);
  EXPECT_EQ(lut[13], 4);
}

TEST(BuildLinearStretchLut, AdjacentLinesLeaveNothingBetween) {
  Lut lut{};
  lut.fill(9);
  BuildLinearStretchLut(false, 40, 41, lut);
  const std::vector<SlotRun> expected = {{0, 39, 0}, {40, 255, 15}};
  EXPECT_EQ(Runs(lut), expected);
}

DisplayArea Area(int lines, int pixels) {
  DisplayArea area;
  area.firstLine = 3;
  area.lastLine = static_cast<std::int16_t>(2 + lines);
  area.firstPixel = 5;
  area.lastPixel = static_cast<std::int16_t>(4 + pixels);
  return area;
}

TEST(BuildEqualizationLut, EvenlySpreadImageGivesSixteenLevelsASlot) {
  HistogramCounts counts{};
  counts.fill(512);
  Lut lut{};
  // Q is 131072 / 16 = 8192. A slot ends when the count has passed its multiple of Q, not when it
  // equals it, which gives slot 0 a seventeenth level.
  BuildEqualizationLut(false, lut, counts, Area(256, 512));
  std::vector<SlotRun> expected = {{0, 16, 0}};
  for (int slot = 1; slot <= 14; ++slot) expected.push_back({16 * slot + 1, 16 * slot + 16, slot});
  expected.push_back({241, 255, 15});
  EXPECT_EQ(Runs(lut), expected);
}

TEST(BuildEqualizationLut, MaskedLevelIsSlotFifteenAndTheRestShareFifteenSlots) {
  // 10000 pixels, 1000 of them masked: Q = 9000 div 15 = 600.
  HistogramCounts counts{};
  for (int g = 0; g < 90; ++g) counts[g] = 100;
  counts[255] = 1000;
  Lut lut{};
  BuildEqualizationLut(true, lut, counts, Area(100, 100));
  std::vector<SlotRun> expected = {{0, 6, 0}};
  for (int slot = 1; slot <= 13; ++slot) expected.push_back({6 * slot + 1, 6 * slot + 6, slot});
  expected.push_back({85, 254, 14});
  expected.push_back({255, 255, 15});
  EXPECT_EQ(Runs(lut), expected);

  // Unmasked, the same counts use Q = 625 and the masked level counts as a pixel.
  BuildEqualizationLut(false, lut, counts, Area(100, 100));
  EXPECT_EQ(lut[24], 3);
  // Below grey 25 lie 2500 pixels, exactly 4 x 625 and so not past the threshold. With the mask
  // the threshold is 4 x 600 = 2400, which is passed.
  EXPECT_EQ(lut[25], 3);  // slot 4 with the mask
  EXPECT_EQ(lut[255], 15);
}

TEST(BuildEqualizationLut, OneFullLevelAdvancesOneSlotAndTheNextLevelsCatchUp) {
  HistogramCounts counts{};
  counts[0] = 900;
  for (int g = 1; g <= 100; ++g) counts[g] = 1;  // 1000 pixels, Q = 62
  Lut lut{};
  BuildEqualizationLut(false, lut, counts, Area(10, 100));
  EXPECT_EQ(lut[0], 0);
  for (int g = 1; g <= 14; ++g) EXPECT_EQ(lut[g], g) << g;
  // The threshold outran the count: slot 14 lasts until it is passed again.
  EXPECT_EQ(lut[15], 14);
  // Slot 15 needs more than 15 x 62 = 930 pixels. Below grey 31 lie 900 + 30, just the threshold;
  // below grey 32 there are 931.
  EXPECT_EQ(lut[31], 14);
  EXPECT_EQ(lut[32], 15);
  EXPECT_EQ(lut[255], 15);
}

TEST(FindLutSteps, ListsTheLevelsWhereTheEntryChanges) {
  LutSteps steps{};
  EXPECT_EQ(FindLutSteps(InitialLut(), steps), 15);
  for (int k = 0; k < 15; ++k) EXPECT_EQ(steps[k], 16 * (k + 1));

  Lut lut{};
  lut.fill(kUnpainted);
  for (int g = 89; g <= 99; ++g) lut[g] = 4;
  ASSERT_EQ(FindLutSteps(lut, steps), 2);
  // A step is the first level of a new run, so the end of the painted range is reported as 100,
  // not 99.
  EXPECT_EQ(steps[0], 89);
  EXPECT_EQ(steps[1], 100);

  lut.fill(3);
  EXPECT_EQ(FindLutSteps(lut, steps), 0);
}

TEST(FillLutRange, FillsBothEndsOfTheBinRangeWithTheLowByte) {
  Lut table{};
  table.fill(7);
  // Bins 90 to 100 are entries 89 to 99, and of 0x105 only the 5 is stored.
  FillLutRange(90, 100, 0x105, table);
  EXPECT_EQ(table[88], 7);
  EXPECT_EQ(table[89], 5);
  EXPECT_EQ(table[99], 5);
  EXPECT_EQ(table[100], 7);
  FillLutRange(1, 256, 16, table);
  for (const auto v : table) EXPECT_EQ(v, 16);
}

TEST(MergeLut, ReplacesOrOverlaysThePaintedEntries) {
  Lut manual{};
  manual.fill(kUnpainted);
  // Slot 0 is a real colour, so an overlay must copy it; only kUnpainted means that the old entry
  // stays.
  manual[5] = 0;
  manual[6] = 12;
  Lut lut = InitialLut();
  MergeLut(true, lut, manual);
  Lut expected = InitialLut();
  expected[5] = 0;
  expected[6] = 12;
  EXPECT_EQ(lut, expected);
  MergeLut(false, lut, manual);
  EXPECT_EQ(lut, manual);
}

}  // namespace
}  // namespace bandscope
