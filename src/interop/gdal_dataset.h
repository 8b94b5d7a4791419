// GDAL for the command line: drivers registered once, its messages kept quiet and
// handed back as text, and datasets closed when they go out of scope.
#pragma once

#include <gdal_priv.h>

#include <cstdint>
#include <memory>
#include <string>

namespace bandscope {

struct DatasetCloser {
  void operator()(GDALDataset* dataset) const { GDALClose(GDALDataset::ToHandle(dataset)); }
};
using DatasetPtr = std::unique_ptr<GDALDataset, DatasetCloser>;

// GDAL's block cache: 64 MiB, so that a raster's reading never takes memory by the
// size of the machine.
inline constexpr std::int64_t kGdalCacheBytes = std::int64_t{64} << 20;

// Registers the drivers, bounds the cache and silences GDAL's own printing (its
// messages come back through GdalMessage); safe to call repeatedly.
void InitGdal();

// GDAL's last error message, or fallback when it said nothing.
std::string GdalMessage(const std::string& fallback);

// Opens path read-only as a raster; nullptr (and error set) when GDAL cannot.
DatasetPtr OpenRaster(const std::string& path, std::string& error);

}  // namespace bandscope
