#include "interop/raster_export.h"

#include <algorithm>
#include <cctype>
#include <filesystem>
#include <memory>
#include <vector>

#include "files/file_io.h"
#include "files/file_names.h"
#include "files/native_image.h"
#include "files/sidecar_file.h"
#include "host/name_lookup.h"
#include "host/read_stream.h"
#include "host/replace_group.h"
#include "interop/gdal_dataset.h"
#include "machine/hardware_types.h"

namespace bandscope {
namespace {

namespace fs = std::filesystem;

// Keeps the low four bits, so whatever byte a LUT file holds selects one of slots 0 to 15.
constexpr std::uint8_t kSlotMask = 0x0F;
constexpr int kRgbChannels = 3;
constexpr double kMaxGrey = 255.0;

enum class OutputFormat { kGeoTiff, kPng };

// Only the name's extension decides, in either case of letters: MAP.TIF gives a GeoTIFF.
std::optional<OutputFormat> FormatOf(const std::string& output) {
  std::string ext = fs::path(output).extension().string();
  std::transform(ext.begin(), ext.end(), ext.begin(),
                 [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
  if (ext == ".tif" || ext == ".tiff") return OutputFormat::kGeoTiff;
  if (ext == ".png") return OutputFormat::kPng;
  return std::nullopt;
}

// The file as named, or else under the extension the program's dialogs give it (NIRSLICE
// is NIRSLICE.STR), so that the names typed in the program work here too.
template <std::size_t N>
bool ReadTable(const std::optional<std::string>& file, std::string_view extension,
               std::array<std::uint8_t, N>& table, std::string& error) {
  if (!file) return true;
  auto in = OpenRegularStream(ResolveIgnoringCase(*file));
  if (!in) in = OpenRegularStream(NativeFilePath(*file, extension));
  if (!in) {
    error = "cannot read " + *file;
    return false;
  }
  // As the program loads them: a short file replaces only the leading entries.
  ReadLeadingBytes(*in, table);
  return true;
}

// The sidecar that belongs to the image, if it has one and it describes this image.
std::optional<Sidecar> SidecarFor(const ExportOptions& options, const NativeImage& image,
                                  std::ostream& warnings, std::string& error) {
  const std::string name =
      options.sidecarFile.value_or(NameWithExtension(options.name, kSidecarExtension));
  const auto in = OpenRegularStream(ResolveIgnoringCase(name));
  if (!options.sidecarFile && !in) return std::nullopt;
  auto sidecar = ReadSidecar(in.get(), name, error);
  if (!sidecar) return std::nullopt;
  if (sidecar->width != image.width || sidecar->lines != image.lines) {
    warnings << "warning: " << name << " describes a " << sidecar->width << " x " << sidecar->lines
             << " image, not this " << image.width << " x " << image.lines
             << " one: written without georeferencing\n";
    return std::nullopt;
  }
  return sidecar;
}

void ApplySidecar(GDALDataset& dataset, const Sidecar& sidecar, bool grey) {
  if (sidecar.geoTransform) {
    std::array<double, 6> gt = *sidecar.geoTransform;
    dataset.SetGeoTransform(gt.data());
  }
  if (!sidecar.projection.empty()) dataset.SetProjection(sidecar.projection.c_str());
  // Grey level g stood for the source value low + g (high - low) / 255.
  if (grey && sidecar.scaling != ScalingMode::kNone) {
    GDALRasterBand* band = dataset.GetRasterBand(1);
    band->SetOffset(sidecar.low);
    band->SetScale((sidecar.high - sidecar.low) / kMaxGrey);
  }
  if (grey && sidecar.noData) dataset.GetRasterBand(1)->SetNoDataValue(*sidecar.noData);
}

// The pixels in a dataset in memory, bands interleaved by pixel in `pixels`.
DatasetPtr MemoryDataset(const NativeImage& image, int bands, std::span<std::uint8_t> pixels,
                         std::string& error) {
  GDALDriver* memory = GetGDALDriverManager()->GetDriverByName("MEM");
  DatasetPtr dataset(memory == nullptr
                         ? nullptr
                         : memory->Create("", image.width, image.lines, bands, GDT_Byte, nullptr));
  if (!dataset ||
      dataset->RasterIO(GF_Write, 0, 0, image.width, image.lines, pixels.data(), image.width,
                        image.lines, GDT_Byte, bands, nullptr, bands,
                        static_cast<GSpacing>(bands) * image.width, 1, nullptr) != CE_None) {
    error = "cannot build the picture in memory: " + GdalMessage("GDAL failed");
    return nullptr;
  }
  return dataset;
}

// The bytes of a file GDAL wrote in memory, which is removed.
std::string TakeMemoryFile(const std::string& memoryPath) {
  vsi_l_offset length = 0;
  // FALSE leaves the buffer owned by the memory file, so the bytes must be copied before the
  // unlink frees it.
  GByte* data = VSIGetMemFileBuffer(memoryPath.c_str(), &length, FALSE);
  std::string bytes = data == nullptr ? std::string()
                                      : std::string(reinterpret_cast<const char*>(data),
                                                    static_cast<std::size_t>(length));
  VSIUnlink(memoryPath.c_str());
  return bytes;
}

// The picture as GDAL encodes it, in memory (it is at most 512 x 256 pixels), so that
// it reaches the disk only through the program's own safe replacement.
// aux: what GDAL keeps beside a file whose format cannot hold it (a PNG's coordinate
// system, its values' scale and no-data), empty when there is nothing.
bool EncodeDataset(GDALDataset& dataset, OutputFormat format, bool rgb, std::string& bytes,
                   std::string& aux, std::string& error) {
  const char* driverName = format == OutputFormat::kGeoTiff ? "GTiff" : "PNG";
  const std::string memoryPath =
      std::string("/vsimem/bandscope-export.") + (format == OutputFormat::kGeoTiff ? "tif" : "png");
  GDALDriver* driver = GetGDALDriverManager()->GetDriverByName(driverName);
  CPLStringList createOptions;
  if (format == OutputFormat::kGeoTiff) {
    createOptions.AddNameValue("COMPRESS", "DEFLATE");
    if (rgb) createOptions.AddNameValue("PHOTOMETRIC", "RGB");
  }
  CPLErrorReset();
  // What a PNG cannot hold goes to the auxiliary file GDAL writes beside it, for this
  // picture only: every other file stays without one.
  const bool png = format == OutputFormat::kPng;
  if (png) CPLSetThreadLocalConfigOption("GDAL_PAM_ENABLED", "YES");
  DatasetPtr written(driver == nullptr
                         ? nullptr
                         : driver->CreateCopy(memoryPath.c_str(), &dataset, FALSE,
                                              createOptions.List(), nullptr, nullptr));
  bool ok = written != nullptr;
  // Closing completes the file; a failure there shows as GDAL's last error.
  written.reset();
  if (png) CPLSetThreadLocalConfigOption("GDAL_PAM_ENABLED", nullptr);
  ok = ok && CPLGetLastErrorType() != CE_Failure && CPLGetLastErrorType() != CE_Fatal;
  bytes = TakeMemoryFile(memoryPath);
  aux = TakeMemoryFile(memoryPath + ".aux.xml");
  if (!ok || bytes.empty()) {
    error = "cannot encode the picture: " + GdalMessage("GDAL failed");
    return false;
  }
  return true;
}

// A PNG keeps its pixel grid in a world file beside it (OUT.pgw), as GDAL writes one.
std::string WorldFileText(const Sidecar& sidecar) {
  // The caller must have checked that geoTransform is set.
  std::array<double, 6> gt = *sidecar.geoTransform;
  const std::string memoryPath = "/vsimem/bandscope-world.png";
  // GDAL swaps the extension for the one given, so this creates bandscope-world.pgw; the .png
  // itself is not created.
  GDALWriteWorldFile(memoryPath.c_str(), "pgw", gt.data());
  return TakeMemoryFile("/vsimem/bandscope-world.pgw");
}

}  // namespace

void RenderThroughPalette(std::span<const std::uint8_t> grey, const Lut& lut,
                          const Palette& palette, std::span<std::uint8_t> rgb) {
  std::array<std::array<std::uint8_t, kRgbChannels>, kLutSize> colourOfGrey{};
  for (int g = 0; g < kLutSize; ++g) {
    const Colour6 colour{palette[lut[static_cast<std::size_t>(g)] & kSlotMask]};
    for (int c = 0; c < kRgbChannels; ++c) {
      colourOfGrey[static_cast<std::size_t>(g)][static_cast<std::size_t>(c)] = colour.Channel(c);
    }
  }
  const std::size_t count = std::min(grey.size(), rgb.size() / kRgbChannels);
  for (std::size_t i = 0; i < count; ++i) {
    std::copy_n(colourOfGrey[grey[i]].begin(), kRgbChannels,
                rgb.begin() + static_cast<std::ptrdiff_t>(i * kRgbChannels));
  }
}

bool ExportRaster(const ExportOptions& options, std::ostream& out, std::ostream& warnings,
                  std::string& error) {
  const auto format = FormatOf(options.output);
  if (!format) {
    error = "cannot tell the format of " + options.output + ": name it .tif, .tiff or .png";
    return false;
  }
  // The image and its sidecar are read in one turn: a save between the two reads
  // cannot pair the pixels of one image with the place of another.
  auto turn = std::make_unique<ReadingTurn>(NativeFilePath(options.name, "HDR"));
  if (!turn->ok()) {
    error = turn->error();
    return false;
  }
  auto image = ReadNativeImage(options.name, error);
  if (!image) return false;
  const bool rgb = options.lutFile || options.paletteFile;
  Lut lut = InitialLut();
  Palette palette = kInitialPalette;
  if (!ReadTable(options.lutFile, "STR", lut, error) ||
      !ReadTable(options.paletteFile, "PAL", palette, error)) {
    return false;
  }
  const auto sidecar = SidecarFor(options, *image, warnings, error);
  if (!sidecar && !error.empty()) return false;
  turn.reset();

  InitGdal();
  std::vector<std::uint8_t> pixels;
  if (rgb) {
    pixels.resize(image->pixels.size() * kRgbChannels);
    RenderThroughPalette(image->pixels, lut, palette, pixels);
  } else {
    pixels = image->pixels;
  }
  const int bands = rgb ? kRgbChannels : 1;
  DatasetPtr dataset = MemoryDataset(*image, bands, pixels, error);
  if (!dataset) return false;
  if (sidecar) ApplySidecar(*dataset, *sidecar, !rgb);
  std::string picture;
  std::string aux;
  if (!EncodeDataset(*dataset, *format, rgb, picture, aux, error)) return false;
  // The picture and its world file replace the old ones together or not at all.
  const fs::path target = ResolveIgnoringCase(options.output);
  ReplacingFileGroup files(target);
  files.Add(target).Write(picture);
  if (*format == OutputFormat::kPng) {
    fs::path worldFile = target;
    worldFile.replace_extension(".pgw");
    // An older world file beside a picture that has none would place it wrongly.
    if (sidecar && sidecar->geoTransform) {
      files.Add(worldFile).Write(WorldFileText(*sidecar));
    } else {
      files.Remove(worldFile);
    }
    // The coordinate system beside the world file, so that a GIS places the picture
    // without asking for it; an older one beside a picture without goes.
    const fs::path auxFile = target.string() + ".aux.xml";
    if (!aux.empty()) {
      files.Add(auxFile).Write(aux);
    } else {
      files.Remove(auxFile);
    }
  }
  if (!files.Commit()) {
    error = "cannot write " + options.output + ": " + files.error();
    return false;
  }
  out << "wrote " << options.output << " (" << image->width << " x " << image->lines << ", "
      << (rgb ? "RGB through the LUT and palette" : "grey")
      << (sidecar && sidecar->geoTransform ? ", georeferenced" : "") << ")\n";
  return true;
}

}  // namespace bandscope
