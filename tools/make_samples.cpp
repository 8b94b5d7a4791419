// make_samples: writes the sample images, LUT and palette that a new user loads first.
//
//   make_samples DIR          writes the files into DIR (created if missing)
//   make_samples --check DIR  exits 1, naming the file, when a file in DIR differs from
//                             what would be written (the committed samples must match)
//
// The files (header "(4I5)" plus raw data records, see docs/data-formats.md):
//   SCENE_R.HDR/.DAT  512 x 256, red band        } one landscape: a lake and a river,
//   SCENE_N.HDR/.DAT  512 x 256, near-infrared   } fields, forest, bare soil, a town
//                                                  and three clouds with their shadows
//   COAST.HDR/.DAT    300 x 200 coast, records of 304 bytes with 4 fill bytes, so that
//                     it is drawn pixel by pixel
//   NIRSLICE.STR      a LUT slicing the near-infrared band into land-cover classes
//   LANDUSE.PAL       a palette colouring those classes
//   NATURAL.STR/.PAL  a LUT and palette showing the red band of a real scene (the
//                     Earth scenes' EARTH_R) in natural colours
//   GREY.PAL          the grey ramp nearest an even one that the 64 colours allow
//
// The bands are made so that the operations show something: water is dark in both
// bands and darkest in the near infrared; vegetation is dark in red and bright in the
// near infrared (high NIR/red ratio, the upper left arm of the scattergram); bare soil
// and the town are alike in both bands (ratio near 1); clouds are bright in both,
// their shadows dark in both.
//
// Everything is integer arithmetic over a fixed hash (value noise), so every build
// writes the same bytes.
#include <algorithm>
#include <array>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <iterator>
#include <span>
#include <string>
#include <utility>
#include <vector>

#include "files/header_format.h"

namespace {

namespace fs = std::filesystem;
using Bytes = std::vector<std::uint8_t>;

constexpr int kSceneWidth = 512;
constexpr int kSceneLines = 256;
constexpr int kCoastWidth = 300;
constexpr int kCoastLines = 200;
constexpr int kCoastRecordLength = 304;
// Keeps noise coordinates positive where shadows look up and to the left.
constexpr int kNoiseOrigin = 1024;
constexpr int kFixedOne = 256;

// ---- value noise ----------------------------------------------------------------

std::uint32_t Hash(std::uint32_t x, std::uint32_t y, std::uint32_t layer) {
  std::uint32_t h = (x * 0x8da6b343u) ^ (y * 0xd8163841u) ^ (layer * 0xcb1ab31fu);
  h ^= h >> 16;
  h *= 0x7feb352du;
  h ^= h >> 15;
  h *= 0x846ca68bu;
  h ^= h >> 16;
  return h;
}

// 0..256: the smooth step 3t^2 - 2t^3 in fixed point.
int SmoothStep(int t) {
  return t * t * (3 * kFixedOne - 2 * t) / (kFixedOne * kFixedOne);
}

// 0..255, smooth over a lattice of `cell` pixels.
int ValueNoise(int x, int y, int cell, std::uint32_t layer) {
  x += kNoiseOrigin;
  y += kNoiseOrigin;
  const auto cx = static_cast<std::uint32_t>(x / cell);
  const auto cy = static_cast<std::uint32_t>(y / cell);
  const int sx = SmoothStep(x % cell * kFixedOne / cell);
  const int sy = SmoothStep(y % cell * kFixedOne / cell);
  const auto corner = [&](std::uint32_t dx, std::uint32_t dy) {
    return static_cast<int>(Hash(cx + dx, cy + dy, layer) & 0xFF);
  };
  const int top = corner(0, 0) * kFixedOne + (corner(1, 0) - corner(0, 0)) * sx;
  const int bottom = corner(0, 1) * kFixedOne + (corner(1, 1) - corner(0, 1)) * sx;
  return (top * kFixedOne + (bottom - top) * sy) / (kFixedOne * kFixedOne);
}

// Three octaves, 0..255.
int Fractal(int x, int y, int cell, std::uint32_t layer) {
  return (4 * ValueNoise(x, y, cell, layer) + 2 * ValueNoise(x, y, cell / 2, layer + 1) +
          ValueNoise(x, y, cell / 4, layer + 2)) /
         7;
}

// -3..3 per pixel: sensor grain.
int Grain(int x, int y, std::uint32_t layer) {
  return static_cast<int>(
             Hash(static_cast<std::uint32_t>(x), static_cast<std::uint32_t>(y), layer) % 7) -
         3;
}

std::uint8_t Clamp(int value) {
  return static_cast<std::uint8_t>(std::clamp(value, 0, 255));
}

// Squared distance from the centre in units where the ellipse's edge is 256.
int EllipseDistance(int x, int y, int cx, int cy, int rx, int ry) {
  const int dx = x - cx;
  const int dy = y - cy;
  return dx * dx * kFixedOne / (rx * rx) + dy * dy * kFixedOne / (ry * ry);
}

// ---- the landscape --------------------------------------------------------------

struct Radiance {
  int red = 0;
  int nir = 0;
};

enum class Cover { kWater, kTown, kForest, kCrop, kStubble, kSoil, kMeadow, kTrack };

bool IsLake(int x, int y) {
  return EllipseDistance(x, y, 96, 64, 58, 30) < 160 + Fractal(x, y, 32, 1);
}

bool IsRiver(int x, int y) {
  constexpr int kSource = 140;
  if (x < kSource) return false;
  const int swing = std::min(x - kSource, 60) * 40 / 60;
  const int centre = 70 + (x - kSource) * 100 / (kSceneWidth - kSource) +
                     (ValueNoise(x, 0, 80, 2) - 128) * swing / 128;
  const int halfWidth = 3 + ValueNoise(x, 7, 48, 3) / 80;
  return std::abs(y - centre) <= halfWidth;
}

bool IsTown(int x, int y) {
  return EllipseDistance(x, y, 330, 128, 46, 34) < 180 + Fractal(x, y, 24, 4) / 2;
}

bool IsForest(int x, int y) {
  const int density = Fractal(x, y, 64, 6);
  const bool hills = x > 380 && y < 110;
  return density > (hills ? 105 : 168);
}

bool IsErodedSoil(int x, int y) {
  return EllipseDistance(x, y, 90, 205, 70, 34) < 120 + Fractal(x, y, 32, 9) / 2;
}

// Fields are parcels in bands of 14..33 lines, each band cut into parcels 20..67
// pixels wide at its own places, with one-pixel tracks between them; each parcel
// grows one thing.
struct Parcel {
  int band = 0;
  int index = 0;
  bool track = false;
};

// Where x falls among cells whose sizes come from the hash: cell number and whether
// x is the first pixel of its cell.
std::pair<int, bool> CellOf(int x, std::uint32_t row, std::uint32_t layer, int least, int spread) {
  int start = 0;
  for (std::uint32_t k = 0;; ++k) {
    const int size =
        least + static_cast<int>(Hash(row, k, layer) % static_cast<std::uint32_t>(spread));
    if (x < start + size) return {static_cast<int>(k), x == start};
    start += size;
  }
}

Parcel ParcelAt(int x, int y) {
  const auto [band, firstLine] = CellOf(y, 0, 5, 14, 20);
  const auto [index, firstPixel] = CellOf(x, static_cast<std::uint32_t>(band), 6, 20, 48);
  return {band, index, firstLine || firstPixel};
}

Cover FieldCover(int x, int y) {
  const Parcel parcel = ParcelAt(x, y);
  if (parcel.track) return Cover::kTrack;
  const std::uint32_t kind =
      Hash(static_cast<std::uint32_t>(parcel.index), static_cast<std::uint32_t>(parcel.band), 8) %
      10;
  if (kind < 4) return Cover::kCrop;
  if (kind < 6) return Cover::kStubble;
  if (kind < 8) return Cover::kSoil;
  return Cover::kMeadow;
}

Cover CoverAt(int x, int y) {
  if (IsLake(x, y) || IsRiver(x, y)) return Cover::kWater;
  if (IsTown(x, y)) return Cover::kTown;
  if (IsForest(x, y)) return Cover::kForest;
  if (IsErodedSoil(x, y)) return Cover::kSoil;
  return FieldCover(x, y);
}

// Blocks of 12 x 10 pixels with two-pixel streets; a few blocks are parks.
Radiance TownRadiance(int x, int y, int texture) {
  if (x % 12 < 2 || y % 10 < 2) return {138 + texture / 32, 112 + texture / 32};
  const std::uint32_t block =
      Hash(static_cast<std::uint32_t>(x / 12), static_cast<std::uint32_t>(y / 10), 7);
  if (block % 7 == 0) return {46 + texture / 16, 128 + texture / 8};
  const int roof = static_cast<int>(block % 64);
  return {100 + roof + texture / 16, 92 + roof * 3 / 4 + texture / 16};
}

Radiance GroundRadiance(int x, int y) {
  const int texture = Fractal(x, y, 8, 20) - 128;  // -128..127
  switch (CoverAt(x, y)) {
    case Cover::kWater: return {22 + texture / 32, 9 + texture / 40};
    case Cover::kTown: return TownRadiance(x, y, texture);
    case Cover::kForest: return {24 + texture / 12, 112 + texture / 4};
    case Cover::kCrop: return {30 + texture / 16, 162 + texture / 6};
    case Cover::kStubble: return {82 + texture / 16, 104 + texture / 12};
    case Cover::kSoil: return {112 + texture / 8, 124 + texture / 10};
    case Cover::kMeadow: return {48 + texture / 16, 126 + texture / 8};
    case Cover::kTrack: return {64, 96};
  }
  return {};
}

struct Cloud {
  int x;
  int y;
  int radius;
};
constexpr std::array<Cloud, 3> kClouds = {{{200, 44, 30}, {436, 186, 24}, {474, 52, 17}}};
// The sun stands low in the upper left: shadows fall down and to the right.
constexpr int kShadowDx = 16;
constexpr int kShadowDy = 11;

// 0..256: how much of the ground a cloud hides at (x, y).
int CloudCover(int x, int y) {
  int cover = 0;
  for (std::size_t i = 0; i < kClouds.size(); ++i) {
    const Cloud& c = kClouds[i];
    const int edge = EllipseDistance(x, y, c.x, c.y, c.radius, c.radius * 3 / 4);
    const int puff = Fractal(x, y, 16, 30 + static_cast<std::uint32_t>(i) * 3) - 128;
    cover = std::max(cover, std::clamp((kFixedOne - edge + puff) * 2, 0, kFixedOne));
  }
  return cover;
}

void MakeScene(Bytes& red, Bytes& nir) {
  red.clear();
  nir.clear();
  for (int y = 0; y < kSceneLines; ++y) {
    for (int x = 0; x < kSceneWidth; ++x) {
      Radiance ground = GroundRadiance(x, y);
      const int shade = kFixedOne - CloudCover(x - kShadowDx, y - kShadowDy) / 2;
      ground.red = ground.red * shade / kFixedOne;
      ground.nir = ground.nir * shade / kFixedOne;
      const int cloud = CloudCover(x, y);
      const int haze = Fractal(x, y, 8, 40) / 16;
      const int r = (ground.red * (kFixedOne - cloud) + (228 + haze) * cloud) / kFixedOne;
      const int n = (ground.nir * (kFixedOne - cloud) + (232 + haze) * cloud) / kFixedOne;
      red.push_back(Clamp(r + Grain(x, y, 50)));
      nir.push_back(Clamp(n + Grain(x, y, 51)));
    }
  }
}

// ---- the coast ------------------------------------------------------------------

// Sea to the left, getting shallower toward a sandy beach, dunes, then grassland with
// a village and a road running inland.
std::uint8_t CoastPixel(int x, int y) {
  const int shore = 112 + (ValueNoise(0, y, 64, 60) - 128) * 50 / 128 +
                    (ValueNoise(0, y, 16, 61) - 128) * 8 / 128;
  const int texture = Fractal(x, y, 8, 62) - 128;
  if (x < shore) {
    const int depth = std::min(shore - x, 90);
    const int waves = (x + y / 2) % 9 < 2 ? 6 : 0;
    return Clamp(70 - depth * 50 / 90 + waves + texture / 32 + Grain(x, y, 63));
  }
  const int inland = x - shore;
  if (inland < 6) return Clamp(205 + texture / 16 + Grain(x, y, 64));
  if (inland < 30) return Clamp(150 + texture / 3 + Grain(x, y, 65));
  const int road = 100 + (x - shore) / 3;
  if (std::abs(y - road) <= 1) return Clamp(170 + Grain(x, y, 66));
  if (EllipseDistance(x, y, 230, 70, 30, 22) < 256 && (x % 9 < 2 || y % 8 < 2)) {
    return Clamp(180 + Grain(x, y, 67));
  }
  if (EllipseDistance(x, y, 230, 70, 30, 22) < 256) {
    return Clamp(110 + static_cast<int>(Hash(x / 9, y / 8, 68) % 70));
  }
  return Clamp(118 + texture / 4 + Grain(x, y, 69));
}

Bytes MakeCoast() {
  Bytes data;
  for (int y = 0; y < kCoastLines; ++y) {
    for (int x = 0; x < kCoastRecordLength; ++x) {
      data.push_back(x < kCoastWidth ? CoastPixel(x, y) : std::uint8_t{0});
    }
  }
  return data;
}

// ---- LUT and palette ------------------------------------------------------------

// A 6-bit colour from red, green and blue levels 0..3 (the high bit of a level is the
// primary bit, the low bit the secondary one).
constexpr std::uint8_t Colour(int r, int g, int b) {
  return static_cast<std::uint8_t>(((r & 2) ? 4 : 0) | ((r & 1) ? 32 : 0) | ((g & 2) ? 2 : 0) |
                                   ((g & 1) ? 16 : 0) | ((b & 2) ? 1 : 0) | ((b & 1) ? 8 : 0));
}

Bytes MakeLandUsePalette() {
  return {Colour(0, 0, 0),
          Colour(0, 0, 2),
          Colour(0, 1, 3),
          Colour(1, 1, 1),
          Colour(0, 1, 0),
          Colour(0, 2, 0),
          Colour(2, 1, 0),
          Colour(3, 2, 1),
          Colour(2, 2, 2),
          Colour(1, 2, 0),
          Colour(1, 3, 0),
          Colour(2, 3, 1),
          Colour(2, 2, 3),
          Colour(3, 3, 3),
          Colour(3, 3, 0),
          Colour(3, 3, 3),
          0,
          0,
          0,
          0};
}

// The upper grey level of each slice of a band and its slot.
struct Slice {
  int upTo;
  std::uint8_t slot;
};

// Slices of the near-infrared band and their slots in LANDUSE.
constexpr std::array<Slice, 11> kNirSlices = {{{9, 1},
                                               {21, 2},
                                               {59, 3},
                                               {94, 8},
                                               {109, 4},
                                               {124, 5},
                                               {139, 9},
                                               {159, 10},
                                               {199, 11},
                                               {229, 12},
                                               {255, 13}}};

// A LUT of slices given in ascending order; the last must reach grey level 255.
Bytes MakeSliceLut(std::span<const Slice> slices) {
  Bytes lut;
  for (int g = 0; g < 256; ++g) {
    const auto slice =
        std::find_if(slices.begin(), slices.end(), [g](const Slice& s) { return g <= s.upTo; });
    lut.push_back(slice->slot);
  }
  return lut;
}

// NATURAL: the red band of the Blue Marble crop (EARTH_R) in the colours of what lies
// at each grey level. The three bands side by side tell the cover of a pixel: water
// (more blue than red or green) lies below red level 24, vegetation (more green than
// red) up to 87, soil up to 151, desert above. The slots follow the red levels through
// these covers in that order, narrower where more of the scene lies. A slot's colour
// starts from the one of the 64 nearest the mean colour of the scene's pixels at its
// levels; where neighbouring slots would share one, the next along the cover's ramp
// (bluer water, greener vegetation, warmer soil, lighter sand) is taken, so that all 16
// differ. The crop is a cloud-free composite whose sand seas and salt flats fill the
// red band; level 255 is white, where cloud and snow fall in other scenes.
struct NaturalSlot {
  int upTo;
  std::uint8_t colour;
};
constexpr std::array<NaturalSlot, 16> kNaturalSlots = {{
    // water: deep sea, sea, shallow water and coasts
    {2, Colour(0, 0, 1)},
    {11, Colour(0, 0, 2)},
    {23, Colour(0, 1, 1)},
    // vegetation: forest, mixed land, cropland, grassland
    {39, Colour(0, 1, 0)},
    {55, Colour(1, 1, 0)},
    {71, Colour(1, 2, 0)},
    {87, Colour(1, 2, 1)},
    // soil: brown, red-brown, ochre
    {107, Colour(2, 1, 0)},
    {127, Colour(2, 1, 1)},
    {151, Colour(2, 2, 0)},
    // desert: steppe, tan, peach, pale and light sand
    {175, Colour(2, 2, 1)},
    {207, Colour(3, 2, 1)},
    {231, Colour(3, 2, 2)},
    {247, Colour(3, 3, 1)},
    {254, Colour(3, 3, 2)},
    // the brightest
    {255, Colour(3, 3, 3)},
}};

Bytes MakeNaturalLut() {
  std::array<Slice, kNaturalSlots.size()> slices{};
  for (std::size_t slot = 0; slot < slices.size(); ++slot) {
    slices[slot] = {kNaturalSlots[slot].upTo, static_cast<std::uint8_t>(slot)};
  }
  return MakeSliceLut(slices);
}

// A palette file: the 16 slot colours, then the border (black) and 3 spare bytes.
Bytes PaletteFile(const std::array<std::uint8_t, 16>& slots) {
  Bytes palette(slots.begin(), slots.end());
  palette.resize(20, 0);
  return palette;
}

Bytes MakeNaturalPalette() {
  std::array<std::uint8_t, 16> slots{};
  for (std::size_t slot = 0; slot < slots.size(); ++slot) slots[slot] = kNaturalSlots[slot].colour;
  return PaletteFile(slots);
}

// GREY: slot s takes the colour of the 64 nearest the grey s/15 of the way from black
// to white. The 64 hold four greys only (a primary's levels 0 to 3 alike in all three),
// and the nearest colour to a grey is always one of them, so slots 0-2 are black, 3-7
// dark grey, 8-12 light grey and 13-15 white. The colours between, one primary a
// level off, are not grey enough to stand in: each is plainly blue, green, magenta or
// olive.
Bytes MakeGreyPalette() {
  constexpr int kLastSlot = 15;
  constexpr int kTopLevel = 3;
  std::array<std::uint8_t, 16> slots{};
  for (int slot = 0; slot <= kLastSlot; ++slot) {
    // The level nearest slot x kTopLevel / kLastSlot (never halfway between two).
    const int level = (2 * slot * kTopLevel + kLastSlot) / (2 * kLastSlot);
    slots[static_cast<std::size_t>(slot)] = Colour(level, level, level);
  }
  return PaletteFile(slots);
}

// ---- output ---------------------------------------------------------------------

Bytes HeaderFile(int lineCount, int recordLength, int padCount) {
  const std::string line =
      bandscope::FormatImageHeader({1, lineCount, recordLength, padCount}) + "\r\n";
  return Bytes(line.begin(), line.end());
}

struct SampleFile {
  std::string name;
  Bytes bytes;
};

std::vector<SampleFile> AllSamples() {
  Bytes red;
  Bytes nir;
  MakeScene(red, nir);
  return {
      {"SCENE_R.HDR", HeaderFile(kSceneLines, kSceneWidth, 0)},
      {"SCENE_R.DAT", red},
      {"SCENE_N.HDR", HeaderFile(kSceneLines, kSceneWidth, 0)},
      {"SCENE_N.DAT", nir},
      {"COAST.HDR", HeaderFile(kCoastLines, kCoastRecordLength, kCoastRecordLength - kCoastWidth)},
      {"COAST.DAT", MakeCoast()},
      {"NIRSLICE.STR", MakeSliceLut(kNirSlices)},
      {"LANDUSE.PAL", MakeLandUsePalette()},
      {"NATURAL.STR", MakeNaturalLut()},
      {"NATURAL.PAL", MakeNaturalPalette()},
      {"GREY.PAL", MakeGreyPalette()},
  };
}

bool Write(const fs::path& dir, const SampleFile& file) {
  std::ofstream out(dir / file.name, std::ios::binary | std::ios::trunc);
  out.write(reinterpret_cast<const char*>(file.bytes.data()),
            static_cast<std::streamsize>(file.bytes.size()));
  return static_cast<bool>(out.flush());
}

bool Matches(const fs::path& dir, const SampleFile& file) {
  std::ifstream in(dir / file.name, std::ios::binary);
  const Bytes present{std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
  return present == file.bytes;
}

}  // namespace

int main(int argc, char** argv) {
  const bool check = argc == 3 && std::string(argv[1]) == "--check";
  if (argc != 2 && !check) {
    std::cerr << "usage: make_samples [--check] DIR\n";
    return 2;
  }
  const fs::path dir = argv[argc - 1];
  std::error_code ec;
  if (!check) fs::create_directories(dir, ec);
  int status = 0;
  for (const SampleFile& file : AllSamples()) {
    if (check ? !Matches(dir, file) : !Write(dir, file)) {
      std::cerr << "make_samples: " << (dir / file.name).string()
                << (check ? " differs from the generated sample\n" : ": cannot write\n");
      status = 1;
    }
  }
  return status;
}
