#include "commands/program_usage.h"

#include "print/printout_page.h"

namespace bandscope {
namespace {

constexpr std::string_view kUsage =
    "Usage:\n"
    "  bandscope [--scale N] [--fullscreen] [--workdir DIR | --user-folder]\n"
    "            [--record FILE] [--visual-bell | --no-visual-bell] [--renderer NAME]\n"
    "        run in a window (the default); --user-folder works in\n"
    "        $XDG_DATA_HOME/bandscope, seeded with the samples; --renderer draws\n"
    "        with auto (the default), surface, or an SDL driver such as software\n"
    "  bandscope --headless --keys FILE [--workdir DIR] [...]\n"
    "        run from a key script, no window (see docs/headless.md)\n"
    "  bandscope import [--band N] [--window X Y W H] [--fit]\n"
    "                   [--range MIN MAX | --no-scale] SRC NAME\n"
    "        one band of any raster GDAL reads to NAME.HDR, NAME.DAT and NAME.GEO\n"
    "  bandscope export [--lut FILE] [--palette FILE] [--sidecar FILE] NAME OUT\n"
    "        NAME.HDR and NAME.DAT to OUT, a GeoTIFF (.tif) or a PNG (.png)\n"
    "  bandscope stats [--csv] NAME\n"
    "        the histogram screen's statistics of NAME, or its 256 counts as CSV\n"
    "  bandscope printout [--dpi N] [STREAM] PAGE.png\n"
    "        STREAM (default LPT1.PRN, what \"Print image.\" printed) as a PNG page\n"
    "        of N pixels per inch (60 to 1200, default 360)\n"
    "  bandscope --help | --version\n"
    "\n"
    "bandscope works in the current directory, or in the one --workdir names; its help\n"
    "file HLPINF.TXT is taken from there or from the installed share/bandscope.\n"
    "See man bandscope.\n";
static_assert(kDefaultPageDpi == 360 && kMinPageDpi == 60 && kMaxPageDpi == 1200,
              "the usage names the printout's resolutions");

}  // namespace

std::string_view ProgramUsage() {
  return kUsage;
}

}  // namespace bandscope
