// A picture the web page uploads and the same picture through `bandscope import --fit`
// become the same image: both follow the rules of src/raster.
#include <gtest/gtest.h>

#include <sstream>

#include "files/native_image.h"
#include "interop/raster_import.h"
#include "raster/one_band.h"
#include "raster_files.h"
#include "support/headless_session.h"

#pragma GCC diagnostic ignored "-Wmissing-field-initializers"

namespace bandscope::testing {
namespace {

// A colour picture larger than the program's image, so that both reduce it.
int Colour(int band, int x, int y) {
  return band == 1 ? (x * 3 + y * 5) % 256 : (x + band * y) % 256;
}

TEST(OneBandParity, AnUploadedPictureIsTheImportedImage) {
  HeadlessSession session;
  constexpr int kWidth = 1100;
  constexpr int kHeight = 300;
  WriteRaster(session.dir() / "picture.png", {kWidth, kHeight, GDT_Byte, 3, std::nullopt}, Colour);
  std::ostringstream out;
  std::string error;
  ImportOptions options{.source = (session.dir() / "picture.png").string(),
                        .name = (session.dir() / "PICTURE").string(),
                        .fit = true};
  ASSERT_TRUE(ImportRaster(options, out, error)) << error;
  const auto imported = ReadNativeImage((session.dir() / "PICTURE").string(), error);
  ASSERT_TRUE(imported) << error;

  // What the page hands the core: the red band of the decoded picture.
  const RasterContents picture = ReadRaster(session.dir() / "picture.png");
  const auto uploaded = FitAndStretch(picture.values[0], kWidth, kHeight, error);
  ASSERT_TRUE(uploaded) << error;
  EXPECT_EQ(uploaded->blockSize, 3);
  EXPECT_EQ(uploaded->width, imported->width);
  EXPECT_EQ(uploaded->lines, imported->lines);
  EXPECT_EQ(uploaded->pixels, imported->pixels);
}

TEST(OneBandParity, APictureWithNothingToStretchIsRefused) {
  std::string error;
  const std::vector<double> noData(6, std::numeric_limits<double>::quiet_NaN());
  EXPECT_FALSE(FitAndStretch(noData, 3, 2, error));
  EXPECT_EQ(error, "the picture holds no data to stretch");
  EXPECT_FALSE(FitAndStretch(noData, 4, 2, error));
  EXPECT_EQ(error, "the picture is empty");
}

}  // namespace
}  // namespace bandscope::testing
