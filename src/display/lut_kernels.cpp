/*
 * Computes LUTs as plain table work, with no drawing and no state of its own. The stretch and the
 * equalization write a LUT from two lines or from pixel counts, while the range fill and the merge
 * let a LUT be painted piece by piece and then combined with another. Finding the steps reads a
 * finished LUT back as the places where its slot changes.
 */
#include "display/lut_kernels.h"

#include <algorithm>

namespace bandscope {

namespace {
constexpr std::uint8_t kLowestSlot = 0;
constexpr std::uint8_t kHighestSlot = 15;
constexpr int kStretchSlots = 14;  // slots 1..14 lie between the lines
}  // namespace

int FindLutSteps(const Lut& lut, LutSteps& steps) {
  int count = 0;
  for (int g = 1; g < kLutSize; ++g) {
    if (lut[g] != lut[g - 1]) steps[count++] = static_cast<std::int16_t>(g);
  }
  return count;
}

void BuildLinearStretchLut(bool overlay, int lowBin, int highBin, Lut& lut) {
  // Level lowBin is the first one inside, as the left line's own level is lowBin - 1. Lines at
  // bins 1 and 256 leave 254 levels: run is 18 and longRuns 2, so slots 1 and 2 take 19 levels and
  // the other twelve 18. With fewer than 14 levels the highest slots get none.
  const int width = highBin - lowBin - 1;
  if (width > 0) {
    const int run = width / kStretchSlots;
    const int longRuns = width % kStretchSlots;
    int grey = lowBin;
    for (int slot = 1; slot <= kStretchSlots; ++slot) {
      const int length = slot <= longRuns ? run + 1 : run;
      std::fill_n(lut.begin() + grey, length, static_cast<std::uint8_t>(slot));
      grey += length;
    }
  }
  if (!overlay) {
    std::fill(lut.begin(), lut.begin() + lowBin, kLowestSlot);
    std::fill(lut.begin() + (highBin - 1), lut.end(), kHighestSlot);
  }
}

void BuildEqualizationLut(bool maskActive, Lut& lut, const HistogramCounts& counts,
                          const DisplayArea& area) {
  std::int32_t total =
      (area.lastLine - area.firstLine + 1) * (area.lastPixel - area.firstPixel + 1);
  std::int32_t share = 0;
  if (maskActive) {
    total -= counts[kMaskedGrey];
    share = total / 15;
  } else {
    share = total / 16;
  }
  // A grey level whose cumulative count passes the threshold ends its slot; the
  // threshold grows by one share per slot, so a very full level advances one slot only.
  std::int32_t threshold = share;
  std::int32_t sum = 0;
  std::uint8_t level = kLowestSlot;
  for (int g = 0; g < kLutSize; ++g) {
    // With a share of 100 and 350 pixels at level 0, levels 0 to 3 get slots 0, 1, 2 and 3: the
    // threshold catches up by one share per level, even over empty levels.
    sum += counts[g];
    lut[g] = level;
    if (sum > threshold) {
      threshold += share;
      // The division drops a remainder, so the sum can pass the last threshold too; the cap keeps
      // the slot at 15.
      level = std::min<std::uint8_t>(static_cast<std::uint8_t>(level + 1), kHighestSlot);
    }
  }
  lut[kLutSize - 1] = kHighestSlot;
}

void FillLutRange(int lowBin, int highBin, int value, std::span<std::uint8_t, kLutSize> table) {
  std::fill(table.begin() + (lowBin - 1), table.begin() + highBin,
            static_cast<std::uint8_t>(value & 0xFF));
}

void MergeLut(bool overlay, Lut& lut, const Lut& manual) {
  // The plain copy takes kUnpainted entries along with the painted ones.
  if (!overlay) {
    lut = manual;
    return;
  }
  for (int g = 0; g < kLutSize; ++g) {
    if (manual[g] != kUnpainted) lut[g] = manual[g];
  }
}

}  // namespace bandscope
