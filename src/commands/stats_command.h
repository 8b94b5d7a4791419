// `bandscope stats [--csv] NAME`. For bandscope's own images it runs in the command's
// own program, which links no GDAL, so that a batch over many scenes pays for a small
// program's start only; a NAME that is not one of them is left to the program that
// reads other rasters.
#pragma once

#include <optional>
#include <ostream>

namespace bandscope {

enum class StatsImages {
  kOwnOnly,  // a NAME without its NAME.HDR file is not run here
  kAll,      // every NAME is read as bandscope's own image, a missing one reported
};

// Runs it (argv[1] is "stats"); a bad command line and --help are answered whatever
// the images. nullopt only for kOwnOnly when NAME has no NAME.HDR file.
std::optional<int> RunStats(int argc, char** argv, std::ostream& out, std::ostream& err,
                            StatsImages images);

}  // namespace bandscope
