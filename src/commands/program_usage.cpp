/*
 * Keeps the usage text in one table and answers from it. The whole table makes the program's help,
 * a single entry makes a subcommand's help, and the entries' command words are the candidates when
 * a mistyped word is compared by edit distance. A subcommand without an entry would therefore have
 * no usage and never be suggested.
 */
#include "commands/program_usage.h"

#include <algorithm>
#include <array>
#include <numeric>
#include <vector>

#include "print/printout_page.h"

namespace bandscope {
namespace {

struct UsagePart {
  std::string_view command;  // empty for the parts that are no subcommand
  std::string_view lines;
};

// Printed in this order and joined with nothing between, so each text must end its own last line.
constexpr std::array<UsagePart, 7> kUsage = {{
    {"",
     "  bandscope [--scale N] [--fullscreen] [--workdir DIR | --user-folder]\n"
     "            [--record FILE] [--visual-bell | --no-visual-bell] [--renderer NAME]\n"
     "        run in a window (the default); --user-folder works in\n"
     "        $XDG_DATA_HOME/bandscope, where missing samples come back at every start;\n"
     "        --renderer draws with auto (the default), surface, or an SDL driver such\n"
     "        as software\n"},
    {"",
     "  bandscope --headless --keys FILE [--workdir DIR | --user-folder] [...]\n"
     "        run from a key script, no window (see man bandscope)\n"},
    {"import",
     "  bandscope import [--band N] [--window X Y W H] [--fit]\n"
     "                   [--range MIN MAX | --no-scale] [--force] SRC NAME\n"
     "        one band of any raster GDAL reads to NAME.HDR, NAME.DAT and NAME.GEO;\n"
     "        --force replaces an image already under NAME\n"},
    {"export",
     "  bandscope export [--lut FILE] [--palette FILE] [--sidecar FILE] NAME OUT\n"
     "        NAME.HDR and NAME.DAT to OUT, a GeoTIFF (.tif) or a PNG (.png)\n"},
    {"stats",
     "  bandscope stats [--csv] NAME\n"
     "        the histogram screen's statistics of NAME, or its 256 counts as CSV\n"},
    {"printout",
     "  bandscope printout [--dpi N] [STREAM] PAGE.png\n"
     "        STREAM (default LPT1.PRN, what \"Print image.\" printed) as a PNG page\n"
     "        of N pixels per inch (60 to 1200, default 360)\n"},
    {"", "  bandscope --help | SUBCOMMAND --help | --version\n"},
}};
// The numbers are typed by hand in the printout text above; a changed constant stops the build
// until that text follows.
static_assert(kDefaultPageDpi == 360 && kMinPageDpi == 60 && kMaxPageDpi == 1200,
              "the usage names the printout's resolutions");

constexpr std::string_view kUsageEnd =
    "\n"
    "bandscope works in the current directory, or in the one --workdir names; its help\n"
    "file HLPINF.TXT is taken from there or from the installed share/bandscope.\n"
    "See man bandscope.\n";

// The edits (insertions, deletions, substitutions) that make a into b.
std::size_t EditDistance(std::string_view a, std::string_view b) {
  // One row of the edit table is enough: after round i, row[j] is the cost of making the first i
  // characters of a into the first j of b. It starts as 0, 1, 2 and so on, insertions alone.
  std::vector<std::size_t> row(b.size() + 1);
  std::iota(row.begin(), row.end(), std::size_t{0});
  for (std::size_t i = 1; i <= a.size(); ++i) {
    // Holds the previous round's value at j - 1, which row[j - 1] has lost by the time it is
    // needed.
    std::size_t diagonal = row[0];
    row[0] = i;
    for (std::size_t j = 1; j <= b.size(); ++j) {
      const std::size_t above = row[j];
      // In order: delete from a, insert from b, or substitute, which is free when the characters
      // match. Swapped letters cost two, so "exprot" is 2 away from "export".
      row[j] = std::min({row[j] + 1, row[j - 1] + 1, diagonal + (a[i - 1] == b[j - 1] ? 0 : 1)});
      diagonal = above;
    }
  }
  return row[b.size()];
}

}  // namespace

std::string ProgramUsage() {
  std::string text = "Usage:\n";
  for (const UsagePart& part : kUsage) text += part.lines;
  return text += kUsageEnd;
}

std::string_view SubcommandUsage(std::string_view command) {
  for (const UsagePart& part : kUsage) {
    // Without the test for empty, an empty word would match the first part, which belongs to no
    // subcommand.
    if (!part.command.empty() && part.command == command) return part.lines;
  }
  return {};
}

std::string UnknownCommandMessage(std::string_view word) {
  // A word within two edits of a subcommand (and not most of it) is taken as that one
  // mistyped.
  constexpr std::size_t kNear = 2;
  std::string message = "unknown command \"" + std::string(word) + "\"";
  std::string_view nearest;
  // Starting one past the limit lets the strict comparison below accept distances up to kNear. On
  // a tie the earlier entry stays.
  std::size_t best = kNear + 1;
  for (const UsagePart& part : kUsage) {
    if (part.command.empty()) continue;
    const std::size_t distance = EditDistance(word, part.command);
    // The second condition matters only for a command of one or two letters, which nearly any
    // short word would be close to; the shortest now, stats, has five.
    if (distance < best && distance < part.command.size()) {
      best = distance;
      nearest = part.command;
    }
  }
  if (!nearest.empty()) message += ": did you mean " + std::string(nearest) + "?";
  return message + " (bandscope --help lists the commands)";
}

}  // namespace bandscope
