// Round trips through GDAL: a GeoTIFF the test writes is imported, loaded and saved
// by the program, exported, and read back: values and georeferencing must survive.
#include <gtest/gtest.h>

#include <cmath>
#include <fstream>
#include <limits>
#include <sstream>

#include "files/files_script.h"
#include "interop_fixture.h"

// The options are written as designated initializers that leave the rest at their
// defaults, which GCC 12 warns about although the standard defines it.
#pragma GCC diagnostic ignored "-Wmissing-field-initializers"

namespace bandscope::testing {
namespace {

namespace fs = std::filesystem;

// The band argument is ignored, so the same function writes the raster and predicts a pixel
// whichever band number a test passes. The value wraps at 256 to stay a byte: pixel (100, 50)
// gives 500 + 150 = 650, which is 138.
int BytePattern(int, int x, int y) {
  return (x * 5 + y * 3) % 256;
}

// The width of 300 is chosen so that the saved records need fill. That shows whether the fill
// stays out of the picture on its way back through the program and the export.
TEST_F(InteropTest, BytesSurviveImportLoadSaveAndExport) {
  WriteRaster(session.dir() / "src.tif", {300, 200}, BytePattern);
  ASSERT_TRUE(Import({.source = "src.tif", .name = "SCENE", .noScale = true})) << error;
  // Saved as the program saves: records of 304 bytes, 4 of them fill.
  EXPECT_EQ(session.ReadFile("SCENE.HDR"), "    1  200  304    4\r\n");
  const std::string data = session.ReadFile("SCENE.DAT");
  ASSERT_EQ(data.size(), 200u * 304u);
  // Lines lie 304 bytes apart in the file, not 300, so pixel (11, 7) is at 304 * 7 + 11 and holds
  // 55 + 21 = 76. The cast is needed because a plain char may be signed and would turn greys above
  // 127 negative.
  EXPECT_EQ(static_cast<std::uint8_t>(data[304 * 7 + 11]), BytePattern(1, 11, 7));
  // Column 301 lies in the fill, columns 300 to 303, which is written as zeros.
  EXPECT_EQ(data[304 * 7 + 301], 0);

  // The program loads it, then saves it again over the same name.
  session.Run(kPastTitle + LoadImageKeys("SCENE") + SaveImageKeys("SCENE.DAT") + kQuit);
  // The program must take the fill off again: the area ends at pixel 300, not at the record length
  // of 304.
  EXPECT_EQ(TestSession().state.displayArea.lastPixel, 300);
  EXPECT_EQ(TestSession().state.displayArea.lastLine, 200);
  // The second save has to reproduce the file byte for byte, fill included.
  EXPECT_EQ(session.ReadFile("SCENE.DAT"), data);

  ASSERT_TRUE(Export({.name = "SCENE", .output = "out.tif"})) << error;
  const RasterContents out = ReadRaster(session.dir() / "out.tif");
  ASSERT_EQ(out.width, 300);
  ASSERT_EQ(out.height, 200);
  ASSERT_EQ(out.bands, 1);
  // Steps of 13 and 7 sample the picture rather than read every pixel. The export has no fill, so
  // its lines are 300 values apart.
  for (int y = 0; y < 200; y += 13) {
    for (int x = 0; x < 300; x += 7) {
      ASSERT_EQ(out.values[0][static_cast<std::size_t>(y * 300 + x)], BytePattern(1, x, y));
    }
  }
  ASSERT_TRUE(out.geoTransform);
  EXPECT_EQ(*out.geoTransform, kUtmGrid);
  EXPECT_EQ(EpsgOf(out.projection), kUtmZone33North);
  EXPECT_EQ(out.scale, 1.0);  // values kept: no scaling recorded
}

// The greys depend on the range that import finds by itself, so the test first works out that
// range from the same values and then checks the sidecar, the bytes and the exported scale against
// it.
TEST_F(InteropTest, DefaultStretchOfSixteenBitValuesAndItsScaleInTheExport) {
  // 200 x 50 values 1000 + x * 10 + y: 2 % and 98 % fall on known values.
  const auto value = [](int, int x, int y) { return 1000 + x * 10 + y; };
  WriteRaster(session.dir() / "dem.tif", {200, 50, GDT_Int16}, value);
  ASSERT_TRUE(Import({.source = "dem.tif", .name = "DEM"})) << error;
  std::vector<double> all;
  for (int y = 0; y < 50; ++y) {
    for (int x = 0; x < 200; ++x) all.push_back(value(1, x, y));
  }
  const ValueRange expected = *CumulativeCountRange(all);
  const Sidecar sidecar = SidecarOf("DEM");
  EXPECT_EQ(sidecar.scaling, ScalingMode::kStretch);
  EXPECT_EQ(sidecar.low, expected.low);
  EXPECT_EQ(sidecar.high, expected.high);
  // The expected range comes from the same function that defines the cut, so these two bounds
  // check it independently: it must lie strictly inside the raster's extremes, 1000 and 3039. A
  // plain minimum-to-maximum stretch would fail here.
  EXPECT_LT(1000.0, expected.low);
  EXPECT_LT(expected.high, 1000.0 + 1990 + 49);
  EXPECT_NE(output.str().find("2 % and 98 %"), std::string::npos);

  const std::string data = session.ReadFile("DEM.DAT");
  // Lines of 200 pixels are stored here without fill, so the distance between lines equals the
  // width.
  const auto grey = [&](int x, int y) {
    return static_cast<std::uint8_t>(data[static_cast<std::size_t>(y * 200 + x)]);
  };
  // The corner values 1000 and 3039 lie outside the stretched range and must be held at 0 and 255
  // instead of wrapping round as bytes.
  EXPECT_EQ(grey(0, 0), 0);
  EXPECT_EQ(grey(199, 49), 255);
  // The value here is 1000 + 1000 + 20 = 2020, inside the range, so its grey follows the straight
  // line from low to high, rounded to the nearest integer.
  const double v = value(1, 100, 20);
  EXPECT_EQ(grey(100, 20),
            std::lround((v - expected.low) * 255.0 / (expected.high - expected.low)));

  // --range puts the given values at 0 and 255.
  ASSERT_TRUE(Import({.source = "dem.tif", .name = "DEMR", .range = ValueRange{1000, 3040}}));
  // Byte 100 is pixel (100, 0) with the value 2000, and (2000 - 1000) * 255 / 2040 is exactly 125.
  const std::string ranged = session.ReadFile("DEMR.DAT");
  EXPECT_EQ(static_cast<std::uint8_t>(ranged[0]), 0);
  EXPECT_EQ(static_cast<std::uint8_t>(ranged[100]), std::lround(1000 * 255.0 / 2040));
  EXPECT_EQ(SidecarOf("DEMR").scaling, ScalingMode::kRange);

  // The exported GeoTIFF turns grey levels back into the source's units.
  ASSERT_TRUE(Export({.name = "DEMR", .output = "demr.tif"})) << error;
  const RasterContents out = ReadRaster(session.dir() / "demr.tif");
  // Offset and scale undo the range: with a scale of 8, grey 125 becomes 1000 + 125 * 8 = 2000,
  // the source value at pixel (100, 0).
  EXPECT_DOUBLE_EQ(out.offset, 1000.0);
  EXPECT_DOUBLE_EQ(out.scale, 2040.0 / 255.0);
}

// Each full block of 3 x 3 holds a single 90 at its first pixel, so its mean shows whether the
// blocks start at the raster's corner and are averaged rather than sampled. Sampling the first
// pixel would give 90, the mean is 10.
TEST_F(InteropTest, FitAveragesBlocksAndScalesTheGrid) {
  // 1030 x 300 floats: blocks of 3 x 3 give 344 x 100.
  const auto value = [](int, int x, int y) { return x % 3 == 0 && y % 3 == 0 ? 90.0 : 0.0; };
  WriteRaster(session.dir() / "big.tif", {1030, 300, GDT_Float32}, value);
  // Without a window or a reduction the import is refused. It must leave nothing under the name,
  // since the next import takes the same name without force.
  EXPECT_FALSE(Import({.source = "big.tif", .name = "BIG"}));
  EXPECT_NE(error.find("--window X Y W H or reduce it with --fit"), std::string::npos) << error;
  EXPECT_FALSE(session.HasFile("BIG.DAT"));

  // The range 0 to 255 maps every average to the grey of the same number, so the bytes below can
  // be read as averages directly.
  ASSERT_TRUE(
      Import({.source = "big.tif", .name = "BIG", .fit = true, .range = ValueRange{0, 255}}))
      << error;
  EXPECT_NE(output.str().find("reduced by averaging blocks of 3 x 3 to 344 x 100"),
            std::string::npos)
      << output.str();
  EXPECT_EQ(session.ReadFile("BIG.HDR"), "    1  100  344    0\r\n");
  // A block is averaged over the pixels it really holds. The last column of blocks is one pixel
  // wide, as 1030 = 343 * 3 + 1, so its sum of 90 is divided by 3, not by 9.
  const std::string data = session.ReadFile("BIG.DAT");
  EXPECT_EQ(static_cast<std::uint8_t>(data[0]), 10);  // 90 / 9
  // The last block holds columns 1029 only: one 90 among three rows.
  EXPECT_EQ(static_cast<std::uint8_t>(data[343]), 30);
  const Sidecar sidecar = SidecarOf("BIG");
  EXPECT_EQ(sidecar.blockSize, 3);
  ASSERT_TRUE(sidecar.geoTransform);
  // Averaging makes a pixel three times as large, 3 * 30 = 90, while the upper left corner stays
  // where it was because the first block starts there.
  EXPECT_EQ(*sidecar.geoTransform,
            (std::array<double, 6>{500000.0, 90.0, 0.0, 4200000.0, 0.0, -90.0}));
}

TEST_F(InteropTest, InfinitiesAreNoDataLikeNaN) {
  // Floats whose every seventh pixel is +inf or -inf, against the same raster with NaN
  // there: the stretch, the averaged blocks and the greys must be the same.
  const auto finite = [](int x, int y) { return (x * 7 + y * 3) % 100 + 0.25; };
  // About one pixel in seven is a hole, shifted from line to line. The parity of x picks the sign,
  // so both infinities occur.
  const auto hole = [](int x, int y) { return (x + y * 3) % 7 == 0; };
  const double inf = std::numeric_limits<double>::infinity();
  // The first case keeps every pixel, the second goes through the block averaging, where one
  // infinity taken into a sum would spoil the whole block.
  const struct {
    int width, height;
    bool fit;
  } cases[] = {{200, 50, false}, {700, 100, true}};
  for (const auto& c : cases) {
    const RasterSpec layout{c.width, c.height, GDT_Float32};
    WriteRaster(session.dir() / "inf.tif", layout, [&](int, int x, int y) {
      return hole(x, y) ? (x % 2 == 0 ? inf : -inf) : finite(x, y);
    });
    // The NaN raster is the reference: it has its holes at the same places and the same finite
    // values elsewhere.
    WriteRaster(session.dir() / "nan.tif", layout, [&](int, int x, int y) {
      return hole(x, y) ? std::numeric_limits<double>::quiet_NaN() : finite(x, y);
    });
    // Each case imports over the last one's images.
    ASSERT_TRUE(Import({.source = "inf.tif", .name = "INF", .fit = c.fit, .force = true})) << error;
    ASSERT_TRUE(Import({.source = "nan.tif", .name = "NAN", .fit = c.fit, .force = true})) << error;
    const Sidecar withInf = SidecarOf("INF");
    const Sidecar withNaN = SidecarOf("NAN");
    // Finiteness is checked on its own because the comparisons below would also pass if both
    // ranges ended at the same infinity.
    EXPECT_TRUE(std::isfinite(withInf.low) && std::isfinite(withInf.high)) << c.width;
    EXPECT_EQ(withInf.low, withNaN.low) << c.width;
    EXPECT_EQ(withInf.high, withNaN.high) << c.width;
    EXPECT_EQ(session.ReadFile("INF.DAT"), session.ReadFile("NAN.DAT")) << c.width;
    // Only the unreduced case can be checked against the source values, because with the reduction
    // the range is taken from block averages.
    if (!c.fit) {
      std::vector<double> values;
      for (int y = 0; y < c.height; ++y) {
        for (int x = 0; x < c.width; ++x) {
          // The value goes through float because the raster stores Float32, so the expected range
          // is computed from what import reads.
          if (!hole(x, y)) values.push_back(static_cast<float>(finite(x, y)));
        }
      }
      const ValueRange expected = *CumulativeCountRange(values);
      EXPECT_EQ(withInf.low, expected.low);
      EXPECT_EQ(withInf.high, expected.high);
      EXPECT_EQ(session.ReadFile("INF.DAT")[7], 0);  // pixel (7, 0) was +inf
    }

    // The sidecar is one that export accepts, its scale the stretch's.
    ASSERT_TRUE(Export({.name = "INF", .output = "inf-out.tif"})) << error;
    const RasterContents out = ReadRaster(session.dir() / "inf-out.tif");
    // Grey 0 stands for the low end and grey 255 for the high end, which makes the step between
    // greys a 255th of the range.
    EXPECT_DOUBLE_EQ(out.offset, withInf.low) << c.width;
    EXPECT_DOUBLE_EQ(out.scale, (withInf.high - withInf.low) / 255.0) << c.width;
  }
}

TEST_F(InteropTest, WindowMovesTheGridAndExportsAsPngWithAWorldFile) {
  WriteRaster(session.dir() / "src.tif", {600, 400}, BytePattern);
  ASSERT_TRUE(Import({.source = "src.tif",
                      .name = "WIN",
                      .window = PixelWindow{100, 50, 40, 20},
                      .noScale = true}))
      << error;
  EXPECT_NE(output.str().find("window 100,50 40 x 20"), std::string::npos);
  const Sidecar sidecar = SidecarOf("WIN");
  ASSERT_TRUE(sidecar.geoTransform);
  // The origin moves to the window's first pixel: 100 columns of 30 east give 503000, and 50 lines
  // of 30 south give 4198500. North decreases because lines run downwards.
  EXPECT_EQ((*sidecar.geoTransform)[0], 500000.0 + 100 * 30.0);
  EXPECT_EQ((*sidecar.geoTransform)[3], 4200000.0 - 50 * 30.0);

  ASSERT_TRUE(Export({.name = "WIN", .output = "win.png"})) << error;
  const RasterContents out = ReadRaster(session.dir() / "win.png");
  ASSERT_EQ(out.width, 40);
  EXPECT_EQ(out.values[0][0], BytePattern(1, 100, 50));
  // Pixel (21, 3) of the window is (121, 53) of the source, whose value 605 + 159 = 764 wraps to
  // 252. It tells a shifted or transposed window from a correct one.
  EXPECT_EQ(out.values[0][21 * 1 + 40 * 3], BytePattern(1, 121, 53));
  // GDAL reads the grid back from win.pgw.
  ASSERT_TRUE(out.geoTransform);
  EXPECT_EQ(*out.geoTransform, *sidecar.geoTransform);
}

TEST_F(InteropTest, RgbThroughTheLutAndPalette) {
  // The raster has one grey for each of the 16 slots, 0, 16 and so on to 240, and no
  // georeferencing, so the import's sidecar must hold none either.
  WriteRaster(session.dir() / "src.png", {16, 4, GDT_Byte, 1, std::nullopt},
              [](int, int x, int) { return x * 16; });
  ASSERT_TRUE(Import({.source = "src.png", .name = "RAMP", .noScale = true})) << error;
  EXPECT_EQ(SidecarOf("RAMP").geoTransform, std::nullopt);
  // The LUT reverses the slots; the palette gives slot s the colour s + 40.
  std::string lut(256, '\0');
  // Integer division groups 16 greys to a slot: greys 0 to 15 go to slot 15, greys 240 to 255 to
  // slot 0.
  for (int g = 0; g < 256; ++g) lut[static_cast<std::size_t>(g)] = static_cast<char>(15 - g / 16);
  // The palette has 20 bytes, of which the loop sets the first 16, one for each slot; the last
  // four stay zero.
  std::string palette(20, '\0');
  for (int s = 0; s < 16; ++s) palette[static_cast<std::size_t>(s)] = static_cast<char>(s + 40);
  session.WriteFile("REV.STR", lut);
  session.WriteFile("PLUS.PAL", palette);
  ASSERT_TRUE(Export({.name = "RAMP",
                      .output = "ramp.png",
                      .lutFile = Path("REV.STR"),
                      .paletteFile = Path("PLUS.PAL")}))
      << error;
  const RasterContents out = ReadRaster(session.dir() / "ramp.png");
  ASSERT_EQ(out.bands, 3);
  for (int x = 0; x < 16; ++x) {
    // Pixel x has grey 16 * x, which the LUT sends to slot 15 - x and the palette to colour 55 -
    // x. Pixel 0 therefore ends as colour 55 and pixel 15 as colour 40.
    const Colour6 colour{static_cast<std::uint8_t>(15 - x + 40)};
    for (int c = 0; c < 3; ++c) {
      EXPECT_EQ(out.values[static_cast<std::size_t>(c)][static_cast<std::size_t>(x)],
                colour.Channel(c))
          << "pixel " << x << " channel " << c;
    }
  }
  // An image without a grid gets no world file beside its PNG.
  EXPECT_FALSE(session.HasFile("ramp.pgw"));

  // A LUT alone keeps the start-up palette: grey 0 in slot 15, white.
  ASSERT_TRUE(Export({.name = "RAMP", .output = "lut.png", .lutFile = Path("REV.STR")}));
  EXPECT_EQ(ReadRaster(session.dir() / "lut.png").values[0][0], 255);
}

// The sidecar describes 64 x 32 pixels and SMALL has 16 x 10. The mismatch costs only the
// georeferencing: the export still succeeds and warns.
TEST_F(InteropTest, ASidecarOfAnotherSizeIsNotUsed) {
  WriteRaster(session.dir() / "src.tif", {64, 32}, BytePattern);
  ASSERT_TRUE(Import({.source = "src.tif", .name = "A", .noScale = true}));
  session.WriteImage("SMALL", 10, 16, 0, Pattern);
  ASSERT_TRUE(Export({.name = "SMALL", .output = "small.tif", .sidecarFile = Path("A.GEO")}))
      << error;
  EXPECT_NE(warnings.str().find("written without georeferencing"), std::string::npos);
  EXPECT_FALSE(ReadRaster(session.dir() / "small.tif").geoTransform);

  // The right size: another image's sidecar lends its grid to a copy saved by hand.
  session.Run(kPastTitle + LoadImageKeys("A") + SaveImageKeys("COPY.DAT") + kQuit);
  ASSERT_TRUE(Export({.name = "COPY", .output = "copy.tif", .sidecarFile = Path("A.GEO")}));
  // The first export left a warning, so an empty text here also relies on the warnings being
  // cleared between exports.
  EXPECT_EQ(warnings.str(), "");
  EXPECT_EQ(ReadRaster(session.dir() / "copy.tif").geoTransform, kUtmGrid);
}

// A picture cut off after part of its bytes, as a copy interrupted or a download
// broken off leaves it.
void WriteTruncated(const fs::path& path, const char* driverName) {
  // The uncompressed step goes to a second file named after the target, such as cut.tif.whole.tif,
  // so it does not collide with the picture that is cut.
  WriteRaster(path.string() + ".whole.tif", {64, 256},
              [](int, int x, int y) { return (x * y) % 256; });
  DatasetPtr whole(GDALDataset::Open((path.string() + ".whole.tif").c_str(), GDAL_OF_RASTER));
  GDALDriver* driver = GetGDALDriverManager()->GetDriverByName(driverName);
  // The unnamed DatasetPtr is destroyed at the end of this statement, which closes the copy and
  // writes out what GDAL still buffers. Held in a variable, it could be incomplete when its size
  // is taken, or be written again after the cut. FALSE asks for a copy that need not be exact, as
  // JPEG requires.
  DatasetPtr(driver->CreateCopy(path.c_str(), whole.get(), FALSE, nullptr, nullptr, nullptr));
  // The first two thirds remain, so the file still opens by its header and the failure comes only
  // when the pixels are read. Multiplying before dividing keeps the integer result close: 1000
  // bytes become 666.
  fs::resize_file(path, fs::file_size(path) * 2 / 3);
}

TEST_F(InteropTest, ErrorsWriteNothing) {
  WriteRaster(session.dir() / "one.tif", {40, 30, GDT_Int16}, BytePattern);
  WriteTruncated(session.dir() / "cut.jpg", "JPEG");
  WriteTruncated(session.dir() / "cut.png", "PNG");
  WriteTruncated(session.dir() / "cut.tif", "GTiff");
  // 400 bytes that describe a raster of two thousand million lines of zeros.
  session.WriteFile("zeros.vrt",
                    "<VRTDataset rasterXSize=\"1\" rasterYSize=\"2147483647\">"
                    "<VRTRasterBand dataType=\"Byte\" band=\"1\" subClass=\"VRTRawRasterBand\">"
                    "<SourceFilename relativetoVRT=\"0\">/dev/zero</SourceFilename>"
                    "<ImageOffset>0</ImageOffset><PixelOffset>1</PixelOffset>"
                    "<LineOffset>1</LineOffset></VRTRasterBand></VRTDataset>");
  session.WriteFile("text.tif", "not a raster");
  constexpr double kInf = std::numeric_limits<double>::infinity();
  // Every pixel is infinite, so after leaving out what counts as no data there is nothing from
  // which to take a range.
  WriteRaster(session.dir() / "infinite.tif", {8, 4, GDT_Float32},
              [&](int, int x, int) { return x % 2 == 0 ? kInf : -kInf; });
  // Every case imports under the name X, so one pair of file checks serves them all. The message
  // is a fragment that must occur in the error; the window at 30 with width 11 ends at 41, one
  // column beyond the raster.
  const struct {
    ImportOptions options;
    const char* message;
  } cases[] = {
      {{.source = "missing.tif", .name = "X"}, "cannot open"},
      {{.source = "text.tif", .name = "X"}, "cannot open"},
      {{.source = "one.tif", .name = "X", .band = 2}, "has 1 band: there is no band 2"},
      {{.source = "one.tif", .name = "X", .band = 0}, "there is no band 0"},
      {{.source = "one.tif", .name = "X", .window = PixelWindow{30, 0, 11, 5}},
       "the window 30,0 11 x 5 does not lie inside the 40 x 30 raster"},
      {{.source = "one.tif", .name = "X", .window = PixelWindow{-1, 0, 5, 5}},
       "does not lie inside"},
      {{.source = "one.tif", .name = "X", .window = PixelWindow{0, 0, 0, 5}},
       "does not lie inside"},
      {{.source = "one.tif", .name = "X", .noScale = true}, "--no-scale needs a band of bytes"},
      {{.source = "infinite.tif", .name = "X"}, "the raster holds no data to stretch"},
      {{.source = "one.tif", .name = "X", .range = ValueRange{0, kInf}},
       "--range needs finite values"},
      {{.source = "one.tif", .name = "X", .range = ValueRange{std::nan(""), 5}},
       "--range needs finite values"},
      {{.source = "cut.jpg", .name = "X"}, "cannot read the raster: "},
      {{.source = "cut.png", .name = "X"}, "cannot read the raster: "},
      {{.source = "cut.tif", .name = "X"}, "cannot read the raster: "},
      {{.source = "zeros.vrt", .name = "X", .fit = true},
       "1 x 2147483647 is more than the 536870912 pixels import reads"},
  };
  // The checks do not stop at a failure, so one run reports every case that goes wrong.
  for (const auto& c : cases) {
    EXPECT_FALSE(Import(c.options)) << c.message;
    EXPECT_NE(error.find(c.message), std::string::npos) << error;
    EXPECT_FALSE(session.HasFile("X.HDR")) << c.message;
    EXPECT_FALSE(session.HasFile("X.DAT")) << c.message;
  }

  EXPECT_FALSE(Export({.name = "NONE", .output = "none.tif"}));
  EXPECT_NE(error.find("NONE.HDR cannot be read"), std::string::npos) << error;
  // This image is sound, four lines of eight pixels, so the refusal that follows is due to the
  // output's extension alone.
  session.WriteImage("OK", 4, 8, 0, Pattern);
  EXPECT_FALSE(Export({.name = "OK", .output = "ok.jpg"}));
  EXPECT_NE(error.find("name it .tif, .tiff or .png"), std::string::npos) << error;
  // A data file shorter than its header says.
  session.WriteFile("OK.HDR", HeadlessSession::Header(1, 9, 8, 0));
  // The header now promises 9 lines while the data file still has 32 bytes, 4 lines of 8. The
  // export must notice this before it leaves an output file behind.
  EXPECT_FALSE(Export({.name = "OK", .output = "ok.tif"}));
  EXPECT_NE(error.find("holds 4 of the 9 lines"), std::string::npos) << error;
  EXPECT_FALSE(session.HasFile("ok.tif"));
}

}  // namespace
}  // namespace bandscope::testing
