/*
 * Paints part of a picture of distinct pixels into an output filled with a marker value, then
 * compares the whole output with a prediction. The prediction goes from the output pixel back to
 * the picture pixel it should show, and expects the marker elsewhere. A separate test passes a
 * scale and a picture that must be refused, and expects the marker to survive everywhere.
 */
#include "frontend/render/picture_scaling.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <vector>

namespace bandscope {
namespace {

// A picture whose every pixel differs from every other.
std::vector<std::uint32_t> DistinctPicture() {
  std::vector<std::uint32_t> picture(kScreenPixels);
  // The index fits in the low 24 bits (640 x 350 = 224000 pixels), so it never disturbs the 0xFF
  // on top.
  for (int i = 0; i < kScreenPixels; ++i) picture[i] = 0xFF000000u | static_cast<std::uint32_t>(i);
  return picture;
}

// The top byte is 0xDE where picture pixels have 0xFF, so a written pixel cannot pass for an
// untouched one.
constexpr std::uint32_t kUntouched = 0xDEADBEEF;

struct ScalingCase {
  int scale;
  ScreenRect area;
  ScreenRect cut;  // the area as cut to the screen
};

class PictureScaling : public ::testing::TestWithParam<ScalingCase> {};

// Every output pixel inside the scaled area shows the picture pixel it enlarges, and
// nothing outside it is written, including the padding at the end of each output row.
TEST_P(PictureScaling, EachPixelBecomesABlockAndNothingElseIsWritten) {
  const ScalingCase c = GetParam();
  const auto picture = DistinctPicture();
  const std::size_t width = static_cast<std::size_t>(kGraphicsWidth) * c.scale;
  // Three spare pixels make the pitch differ from the width, so stepping rows by the width would
  // fail.
  const std::size_t pitch = width + 3;
  const std::size_t height = static_cast<std::size_t>(kGraphicsHeight) * c.scale;
  std::vector<std::uint32_t> output(pitch * height, kUntouched);
  ScalePictureArea(picture, c.area, c.scale, output.data(), pitch);
  for (std::size_t oy = 0; oy < height; ++oy) {
    for (std::size_t ox = 0; ox < pitch; ++ox) {
      // Division folds a block onto its pixel: at scale 3, output columns 24 to 263 give x 8 to
      // 87.
      const int x = static_cast<int>(ox) / c.scale;
      const int y = static_cast<int>(oy) / c.scale;
      const bool inside = ox < width && x >= c.cut.x && x < c.cut.x + c.cut.w && y >= c.cut.y &&
                          y < c.cut.y + c.cut.h;
      const std::uint32_t expected = inside ? picture[y * kGraphicsWidth + x] : kUntouched;
      ASSERT_EQ(output[oy * pitch + ox], expected) << "output pixel " << ox << ", " << oy;
    }
  }
}

// An area from -5 with width 10 ends at 5, so five columns remain.
INSTANTIATE_TEST_SUITE_P(ScalesAndAreas, PictureScaling,
                         ::testing::Values(ScalingCase{1, kWholeScreen, kWholeScreen},
                                           ScalingCase{2, kWholeScreen, kWholeScreen},
                                           ScalingCase{3, {8, 14, 80, 28}, {8, 14, 80, 28}},
                                           ScalingCase{2, {639, 349, 1, 1}, {639, 349, 1, 1}},
                                           ScalingCase{4, {5, 3, 7, 2}, {5, 3, 7, 2}},
                                           // Areas reaching past the screen are cut to it.
                                           ScalingCase{2, {600, 340, 100, 100}, {600, 340, 40, 10}},
                                           ScalingCase{2, {-5, -5, 10, 10}, {0, 0, 5, 5}},
                                           ScalingCase{2, {100, 100, 0, 5}, {100, 100, 0, 0}}));

TEST(PictureScalingLimits, AScaleBelowOneOrAShortPictureWritesNothing) {
  const auto picture = DistinctPicture();
  std::vector<std::uint32_t> output(kScreenPixels, kUntouched);
  ScalePictureArea(picture, kWholeScreen, 0, output.data(), kGraphicsWidth);
  // Scale 1 is valid, so the one missing pixel is the sole reason to refuse.
  ScalePictureArea(std::span(picture).first(kScreenPixels - 1), kWholeScreen, 1, output.data(),
                   kGraphicsWidth);
  EXPECT_EQ(std::count(output.begin(), output.end(), kUntouched), kScreenPixels);
}

}  // namespace
}  // namespace bandscope
