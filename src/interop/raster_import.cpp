/*
 * Turns one band of a GDAL raster into an 8-bit image with a sidecar that records how it was made.
 * The request is checked first; then the window is read in strips as doubles, mapped to bytes and
 * handed over for writing in one call at the end. NaN carries the no-data mark between the steps:
 * the read sets it, and the no-data step later looks for it in the same values. The block size is
 * settled before the read because the strips, the image size, the sidecar and the geotransform
 * must agree on it. A failing step returns false with error filled in.
 */
#include "interop/raster_import.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <filesystem>
#include <limits>
#include <vector>

#include "commands/image_names.h"
#include "files/file_names.h"
#include "files/native_image.h"
#include "files/sidecar_file.h"
#include "interop/gdal_dataset.h"
#include "interop/import_progress.h"
#include "raster/block_fit.h"

namespace bandscope {
namespace {

// The most pixels one import reads: a scene of 23,170 x 23,170.
constexpr std::int64_t kMaxReadPixels = std::int64_t{1} << 29;

std::string SizeText(int width, int height) {
  return std::to_string(width) + " x " + std::to_string(height);
}

std::string WindowText(const PixelWindow& w) {
  return std::to_string(w.x) + "," + std::to_string(w.y) + " " + SizeText(w.width, w.height);
}

// Nonempty when reducing the window reads strips larger than kMaxStripBytes.
std::string StripTooLarge(const PixelWindow& w, int blockSize) {
  // The size is checked here because ReadReduced allocates a whole strip at once, as wide as the
  // window and up to blockSize lines high.
  const std::int64_t bytes = StripBytes(w.width, w.height, blockSize);
  if (bytes <= kMaxStripBytes) return {};
  constexpr std::int64_t kMebibyte = std::int64_t{1} << 20;
  const int rows = std::min(blockSize, w.height);
  // The size is rounded up to whole MiB, so that a strip barely over the limit does not read as
  // equal to it: 3,145,729 bytes, one more than 3 MiB, show as 4.
  return SizeText(w.width, w.height) + " is too large to reduce: each strip of " +
         std::to_string(rows) + (rows == 1 ? " line" : " lines") + " of " +
         std::to_string(w.width) + " values takes " +
         std::to_string((bytes + kMebibyte - 1) / kMebibyte) + " MiB, more than the " +
         std::to_string(kMaxStripMebibytes) +
         " MiB import reads at a time; cut a smaller window with --window X Y W H";
}

// The far edges are tested by subtraction, because x + width could overflow an int for a huge x
// typed by the user. In a raster 512 wide, a window 100 wide may start at 412 at most.
bool WindowInside(const PixelWindow& w, int width, int height) {
  return w.width >= 1 && w.height >= 1 && w.x >= 0 && w.y >= 0 && w.x <= width - w.width &&
         w.y <= height - w.height;
}

// The window's values reduced in blocks of blockSize, no-data values as NaN, read a
// strip of up to blockSize lines at a time so that a large raster never sits in memory
// (the caller has checked the strip against kMaxStripBytes).
bool ReadReduced(GDALRasterBand& band, const PixelWindow& w, int blockSize,
                 std::vector<double>& values, ImportProgress& progress, std::string& error) {
  int hasNoData = 0;
  const double noData = band.GetNoDataValue(&hasNoData);
  const int outWidth = ReducedLength(w.width, blockSize);
  const int outLines = ReducedLength(w.height, blockSize);
  values.assign(static_cast<std::size_t>(outWidth) * static_cast<std::size_t>(outLines), 0.0);
  // The buffer is allocated once for the tallest strip and used again for each line of output.
  const int stripRows = std::min(blockSize, w.height);
  std::vector<double> strip(static_cast<std::size_t>(w.width) *
                            static_cast<std::size_t>(stripRows));
  for (int line = 0; line < outLines; ++line) {
    const int firstRow = line * blockSize;
    // The last strip may be shorter: in a window of 1000 lines with blocks of 3, the strip that
    // starts at row 999 has 1 line.
    const int rows = std::min(blockSize, w.height - firstRow);
    // Some drivers report a damaged file and still return the lines they filled in.
    CPLErrorReset();
    // The buffer has the same size as the area read, so GDAL converts the values to double but
    // does not resample them. Two zero spacings mean tightly packed values. The error state is
    // tested besides the return value, which is why it had to be cleared just before: an older
    // error would otherwise fail a good read.
    if (band.RasterIO(GF_Read, w.x, w.y + firstRow, w.width, rows, strip.data(), w.width, rows,
                      GDT_Float64, 0, 0, nullptr) != CE_None ||
        CPLGetLastErrorType() == CE_Failure || CPLGetLastErrorType() == CE_Fatal) {
      error = "cannot read the raster: " + GdalMessage("read failed");
      return false;
    }
    // Only this part was filled by the read; after a short last strip the rest of the buffer still
    // holds lines of the strip before.
    const auto used =
        std::span(strip).first(static_cast<std::size_t>(w.width) * static_cast<std::size_t>(rows));
    // A no-data value that is itself NaN equals nothing in this test, but its pixels are NaN
    // already, so the result is the same.
    if (hasNoData != 0) {
      for (double& v : used) {
        if (v == noData) v = std::numeric_limits<double>::quiet_NaN();
      }
    }
    // One strip makes exactly one line of output, written to that line's place in values.
    AverageBlockStrip(used, w.width, rows, blockSize,
                      std::span(values).subspan(
                          static_cast<std::size_t>(line) * static_cast<std::size_t>(outWidth),
                          static_cast<std::size_t>(outWidth)));
    progress.Report(static_cast<double>(line + 1) / outLines);
  }
  return true;
}

// Gives the transform of the reduced window, or nullopt when the source has none. The origin moves
// first, while the coefficients still mean one source pixel, as x and y of the window count source
// pixels; scaling first would move it blockSize times too far. With gt[0] 1000, gt[1] 30, gt[2] 0,
// a window at x 10 and blocks of 4, the origin becomes 1300 and the pixel width 120.
std::optional<std::array<double, 6>> ImportedGeoTransform(GDALDataset& dataset,
                                                          const PixelWindow& w, int blockSize) {
  std::array<double, 6> gt{};
  if (dataset.GetGeoTransform(gt.data()) != CE_None) return std::nullopt;
  gt[0] += w.x * gt[1] + w.y * gt[2];
  gt[3] += w.x * gt[4] + w.y * gt[5];
  for (const int i : {1, 2, 4, 5}) gt[static_cast<std::size_t>(i)] *= blockSize;
  return gt;
}

// The text is copied because GDAL keeps ownership of the string it returns; a null pointer becomes
// an empty projection.
std::string ProjectionWkt(GDALDataset& dataset) {
  const char* wkt = dataset.GetProjectionRef();
  return wkt != nullptr ? std::string(wkt) : std::string();
}

// Makes the values bytes as the options say and records the scaling in sidecar.
bool ScaleValues(const ImportOptions& options, GDALDataType type, std::span<const double> values,
                 std::span<std::uint8_t> grey, Sidecar& sidecar, std::ostream& out,
                 std::string& error) {
  // Keeping the values takes precedence: a range given as well is not looked at, and low and high
  // in the sidecar stay at their defaults.
  if (options.noScale) {
    if (type != GDT_Byte) {
      error = "--no-scale needs a band of bytes; band " + std::to_string(options.band) + " holds " +
              GDALGetDataTypeName(type) + " values (use --range MIN MAX or the default stretch)";
      return false;
    }
    RoundToBytes(values, grey);
    sidecar.scaling = ScalingMode::kNone;
    out << "values kept as they are\n";
    return true;
  }
  ValueRange range{};
  if (options.range) {
    // A range that is not finite would make every grey 0 and the sidecar unreadable.
    if (!std::isfinite(options.range->low) || !std::isfinite(options.range->high)) {
      error = "--range needs finite values";
      return false;
    }
    range = *options.range;
    sidecar.scaling = ScalingMode::kRange;
    out << "linear stretch of the given range ";
  } else {
    const auto found = CumulativeCountRange(values);
    if (!found) {
      error = "the raster holds no data to stretch";
      return false;
    }
    range = *found;
    sidecar.scaling = ScalingMode::kStretch;
    out << "linear stretch between the 2 % and 98 % cumulative counts ";
  }
  sidecar.low = range.low;
  sidecar.high = range.high;
  out << range.low << " .. " << range.high << " to 0 .. 255\n";
  StretchToBytes(values, range, grey);
  return true;
}

// The image already under name, whatever the case of its files' names.
std::optional<std::string> ExistingImage(const std::string& name) {
  // Either file alone counts as an image, so half of a pair also stops an import without --force.
  // A lookup that fails with an error counts as not there.
  for (const char* extension : {"HDR", "DAT"}) {
    const auto path = NativeFilePath(name, extension);
    std::error_code ec;
    if (std::filesystem::exists(path, ec)) return path.filename().string();
  }
  return std::nullopt;
}

// With the values kept and not reduced, the band's no-data value is a grey level that
// only no-data pixels have: they keep it, and the sidecar says it stands for no data.
// (A stretch or a reduction can give a data pixel any grey level, so there they stay
// grey 0 among the data.)
void KeepNoDataApart(GDALRasterBand& band, const ImportOptions& options, int blockSize,
                     std::span<const double> values, std::span<std::uint8_t> grey, Sidecar& sidecar,
                     std::ostream& out) {
  int hasNoData = 0;
  const double noData = band.GetNoDataValue(&hasNoData);
  // The comparison with the rounded value turns away fractions and also NaN, which is unequal to
  // itself. Together with the bounds it makes the cast to a byte below exact.
  if (hasNoData == 0 || !options.noScale || blockSize != 1 || noData != std::round(noData) ||
      noData < 0 || noData > 255) {
    return;
  }
  const auto level = static_cast<std::uint8_t>(noData);
  // The read replaced these pixels by NaN, so their level is put back here, after scaling has
  // filled grey. With a no-data value of 255 they become 255 again.
  for (std::size_t i = 0; i < values.size(); ++i) {
    if (std::isnan(values[i])) grey[i] = level;
  }
  sidecar.noData = level;
  out << "no data kept as grey " << int{level} << "\n";
}

}  // namespace

bool ImportRaster(const ImportOptions& options, std::ostream& out, std::string& error) {
  error = UnloadableName(options.name);
  if (!error.empty()) return false;
  const std::string name = ImageBaseName(options.name);
  if (!options.force) {
    if (const auto existing = ExistingImage(name)) {
      error = "an image " + *existing + " is already there: give --force to replace it";
      return false;
    }
  }
  DatasetPtr dataset = OpenRaster(options.source, error);
  if (!dataset) return false;
  const int width = dataset->GetRasterXSize();
  const int height = dataset->GetRasterYSize();
  const int bandCount = dataset->GetRasterCount();
  if (options.band < 1 || options.band > bandCount) {
    error = options.source + " has " + std::to_string(bandCount) + " band" +
            (bandCount == 1 ? "" : "s") + ": there is no band " + std::to_string(options.band);
    return false;
  }
  // GDAL counts bands from 1, as the check above does. The band belongs to the dataset, which
  // therefore has to stay open until the last use of band.
  GDALRasterBand& band = *dataset->GetRasterBand(options.band);
  out << options.source << ": " << SizeText(width, height) << ", band " << options.band << " of "
      << bandCount << " (" << GDALGetDataTypeName(band.GetRasterDataType()) << ")\n";

  const PixelWindow window = options.window.value_or(PixelWindow{0, 0, width, height});
  if (!WindowInside(window, width, height)) {
    error = "the window " + WindowText(window) + " does not lie inside the " +
            SizeText(width, height) + " raster";
    return false;
  }
  if (options.window) out << "window " << WindowText(window) << "\n";
  int blockSize = 1;
  // One side over its limit is enough to need a reduction. A window that already fits keeps blocks
  // of 1, even with --fit.
  if (window.width > kMaxImportPixels || window.height > kMaxImportLines) {
    if (!options.fit) {
      error = SizeText(window.width, window.height) + " is larger than " +
              SizeText(kMaxImportPixels, kMaxImportLines) +
              ": cut a window with --window X Y W H or reduce it with --fit";
      return false;
    }
    blockSize = FitBlockSize(window.width, window.height);
    error = StripTooLarge(window, blockSize);
    if (!error.empty()) return false;
    out << "reduced by averaging blocks of " << SizeText(blockSize, blockSize) << " to "
        << SizeText(ReducedLength(window.width, blockSize), ReducedLength(window.height, blockSize))
        << "\n";
  }

  // Every pixel of the window is read, even to reduce it: a raster that would take
  // longer than any real scene is refused before the first line.
  if (std::int64_t{window.width} * window.height > kMaxReadPixels) {
    error = SizeText(window.width, window.height) + " is more than the " +
            std::to_string(kMaxReadPixels) +
            " pixels import reads; cut a smaller window with --window X Y W H";
    return false;
  }

  std::vector<double> values;
  ImportProgress progress(options.progressOnTerminal);
  if (!ReadReduced(band, window, blockSize, values, progress, error)) return false;
  NativeImage image{ReducedLength(window.width, blockSize), ReducedLength(window.height, blockSize),
                    std::vector<std::uint8_t>(values.size())};
  Sidecar sidecar;
  sidecar.source = options.source;
  sidecar.band = options.band;
  // The source size is that of the whole raster, and the window is in its pixels; width and lines
  // further down are those of the reduced image.
  sidecar.sourceWidth = width;
  sidecar.sourceHeight = height;
  sidecar.windowX = window.x;
  sidecar.windowY = window.y;
  sidecar.windowWidth = window.width;
  sidecar.windowHeight = window.height;
  sidecar.blockSize = blockSize;
  sidecar.width = image.width;
  sidecar.lines = image.lines;
  if (!ScaleValues(options, band.GetRasterDataType(), values, image.pixels, sidecar, out, error)) {
    return false;
  }
  KeepNoDataApart(band, options, blockSize, values, image.pixels, sidecar, out);
  sidecar.geoTransform = ImportedGeoTransform(*dataset, window, blockSize);
  sidecar.projection = ProjectionWkt(*dataset);

  const std::string sidecarName = NameWithExtension(name, kSidecarExtension);
  // No image file is touched before this call, so a failure in an earlier step leaves an image
  // being replaced with --force as it was.
  if (!WriteNativeImage(name, image, SidecarJson(sidecar), error)) return false;
  out << "wrote " << NameWithExtension(name, "HDR") << ", " << NameWithExtension(name, "DAT")
      << " and " << sidecarName << " (" << SizeText(image.width, image.lines) << ")\n";
  return true;
}

}  // namespace bandscope
