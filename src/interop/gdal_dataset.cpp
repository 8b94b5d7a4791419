#include "interop/gdal_dataset.h"

#include <cpl_conv.h>
#include <cpl_error.h>

namespace bandscope {

void InitGdal() {
  static const bool initialised = [] {
    GDALAllRegister();
    CPLSetErrorHandler(CPLQuietErrorHandler);
    // Exports write only the files asked for, no .aux.xml beside them.
    CPLSetConfigOption("GDAL_PAM_ENABLED", "NO");
    // A damaged or truncated JPEG is an error, not a picture filled out with grey.
    CPLSetConfigOption("GDAL_ERROR_ON_LIBJPEG_WARNING", "TRUE");
    // The block cache holds at most this much, whatever the machine's memory.
    GDALSetCacheMax64(kGdalCacheBytes);
    return true;
  }();
  (void)initialised;
}

std::string GdalMessage(const std::string& fallback) {
  const char* message = CPLGetLastErrorMsg();
  return message != nullptr && *message != '\0' ? std::string(message) : fallback;
}

DatasetPtr OpenRaster(const std::string& path, std::string& error) {
  InitGdal();
  CPLErrorReset();
  DatasetPtr dataset(GDALDataset::FromHandle(
      GDALOpenEx(path.c_str(), GDAL_OF_RASTER | GDAL_OF_READONLY | GDAL_OF_VERBOSE_ERROR, nullptr,
                 nullptr, nullptr)));
  if (!dataset) {
    error = "cannot open " + path + " as a raster: " + GdalMessage("not a format GDAL reads");
  }
  return dataset;
}

}  // namespace bandscope
