// A session folder in which rasters are imported, the program is run on key scripts
// and its images exported, in this process: the round trips of the interop tests.
#pragma once

#include <gtest/gtest.h>

#include <sstream>
#include <string>

#include "files/sidecar_file.h"
#include "interop/raster_export.h"
#include "interop/raster_import.h"
#include "raster_files.h"
#include "support/headless_session.h"

namespace bandscope::testing {

class InteropTest : public ::testing::Test {
 protected:
  std::string Path(const std::string& name) const { return (session.dir() / name).string(); }

  bool Import(ImportOptions options) {
    options.source = Path(options.source);
    options.name = Path(options.name);
    output.str("");
    error.clear();
    return ImportRaster(options, output, error);
  }
  bool Export(ExportOptions options) {
    options.name = Path(options.name);
    options.output = Path(options.output);
    output.str("");
    warnings.str("");
    error.clear();
    return ExportRaster(options, output, warnings, error);
  }
  Sidecar SidecarOf(const std::string& name) {
    std::string sidecarError;
    return ReadSidecar(Path(name + ".GEO"), sidecarError).value_or(Sidecar{});
  }

  HeadlessSession session;
  std::ostringstream output;
  std::ostringstream warnings;
  std::string error;
};

}  // namespace bandscope::testing
