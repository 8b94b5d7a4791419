// `bandscope stats` against the Histogram screen on the same image, and the command
// line of the subcommands as the built program answers it.
#include <gtest/gtest.h>

#include <filesystem>
#include <limits>
#include <set>
#include <sstream>

#include "commands/image_stats.h"
#include "files/files_script.h"
#include "program_run.h"
#include "raster/block_fit.h"
#include "raster_files.h"

namespace bandscope::testing {
namespace {

// The keys that choose the Histogram screen, to be sent once an image is loaded.
const std::string kHistogram = ChooseItem(selection::kHistogram);

// Counts from 0. An index past the end of text that ends in a newline gives an empty line, so a
// missing line fails the comparison instead of stopping the test.
std::string Line(const std::string& text, int index) {
  std::istringstream in(text);
  std::string line;
  for (int i = 0; i <= index; ++i) std::getline(in, line);
  return line;
}

// Text of blanks alone becomes empty: find_last_not_of then returns npos, and npos + 1 wraps to 0.
std::string TrimRight(std::string text) {
  text.erase(text.find_last_not_of(' ') + 1);
  return text;
}

// Runs in the session's folder, so the tests can give image names without a path. The arguments
// reach the shell unquoted.
ProgramRun Bandscope(const HeadlessSession& session, const std::string& arguments) {
  return RunIn(session.dir(), BANDSCOPE_BINARY, arguments);
}

TEST(Stats, SameLinesAsTheHistogramScreen) {
  const struct {
    int lines, recordLength, padCount;
    int (*pixel)(int, int);
  } images[] = {
      {256, 512, 0, Pattern},
      // Fill bytes of 77 must count nowhere.
      {200, 304, 4, [](int l, int p) { return p >= 300 ? 77 : (l * p) % 61 + (p % 3) * 40; }},
      {3, 8, 0, [](int, int) { return 200; }},
  };
  for (const auto& image : images) {
    HeadlessSession session;
    session.WriteImage("IMG", image.lines, image.recordLength, image.padCount, image.pixel);
    const ProgramRun run = Bandscope(session, "stats IMG");
    ASSERT_EQ(run.status, 0) << run.err;

    session.Run(kPastTitle + LoadImageKeys("IMG") + kHistogram);
    // The histogram compared below is only meaningful once the screen has computed it for this
    // image.
    ASSERT_TRUE(TestSession().state.statisticsValid);
    EXPECT_EQ(Line(run.out, 0), TrimRight(HeadlessSession::TextRow(0)));
    // The command's second line must equal the first 74 columns exactly, trailing blanks included;
    // the rest of the screen row is not compared.
    EXPECT_EQ(Line(run.out, 1), HeadlessSession::TextRow(1).substr(0, 74));

    const ProgramRun csv = Bandscope(session, "stats --csv IMG");
    ASSERT_EQ(csv.status, 0) << csv.err;
    EXPECT_EQ(Line(csv.out, 0), "grey,count");
    for (const int g : {0, 77, 120, 200, 255}) {
      EXPECT_EQ(Line(csv.out, g + 1),
                std::to_string(g) + "," +
                    std::to_string(TestSession().state.histogram[static_cast<std::size_t>(g)]));
    }
  }
}

// The command answers stats of its own images itself, without the program that links
// GDAL: a copy of it standing alone gives the same output, and hands any other raster
// over to that program.
TEST(Stats, OwnImagesNeedNoOtherProgram) {
  HeadlessSession session;
  session.WriteImage("IMG", 40, 64, 0, Pattern);
  // The copy gets a folder of its own, so no other program lies beside it.
  const std::filesystem::path alone = session.dir() / "alone";
  std::filesystem::create_directory(alone);
  std::filesystem::copy_file(BANDSCOPE_BINARY, alone / "bandscope");
  const std::string program = (alone / "bandscope").string();
  for (const char* arguments : {"stats IMG", "stats --csv IMG"}) {
    // Both programs run in the session's folder, so IMG means the same image to each and only the
    // place of the program differs.
    const ProgramRun full = Bandscope(session, arguments);
    const ProgramRun lone = RunIn(session.dir(), program, arguments);
    ASSERT_EQ(lone.status, 0) << arguments << ": " << lone.err;
    EXPECT_EQ(lone.out, full.out) << arguments;
  }
  // A name with no image under it is left to the other program.
  const ProgramRun other = RunIn(session.dir(), program, "stats NOSUCH");
  EXPECT_EQ(other.status, 1);
  EXPECT_TRUE(other.err.starts_with("bandscope: cannot run ")) << other.err;
  // The message must name the program that could not be started, with a path before it.
  EXPECT_NE(other.err.find("/bandscope-interop: "), std::string::npos) << other.err;
}

TEST(CommandLine, HelpVersionAndBadArguments) {
  HeadlessSession session;
  // BANDSCOPE_VERSION is a string literal that the compiler joins to its neighbours, so the whole
  // output is compared, newline included.
  const ProgramRun version = Bandscope(session, "--version");
  EXPECT_EQ(version.status, 0);
  EXPECT_EQ(version.out, "bandscope " BANDSCOPE_VERSION "\n");

  // The whole usage, or the subcommand's own; both name the man page an installed
  // user has.
  const struct {
    // Each output must hold shown and must not hold notShown, which catches a subcommand's help
    // that prints the general usage or another subcommand's.
    const char* arguments;
    const char* shown;
    const char* notShown;
  } helps[] = {
      {"--help", "--headless --keys FILE", "docs/headless.md"},
      {"-h", "bandscope import [--band N]", "docs/"},
      {"import --help", "bandscope import [--band N]", "--headless"},
      {"stats -h", "bandscope stats [--csv] NAME", "bandscope import"},
      {"export --help", "bandscope export [--lut FILE]", "bandscope stats"},
  };
  for (const auto& help : helps) {
    const ProgramRun run = Bandscope(session, help.arguments);
    EXPECT_EQ(run.status, 0) << help.arguments;
    EXPECT_NE(run.out.find(help.shown), std::string::npos) << help.arguments << ": " << run.out;
    EXPECT_EQ(run.out.find(help.notShown), std::string::npos) << help.arguments << ": " << run.out;
    EXPECT_NE(run.out.find("man bandscope"), std::string::npos) << help.arguments;
    // Help that was asked for belongs on standard output; only mistakes write to standard error.
    EXPECT_EQ(run.err, "") << help.arguments;
  }

  // Options take a fixed number of words, whatever those look like. After "--range 0" the word
  // a.tif is read as MAX and reported as not a number, while "--window 1 2" at the end of the line
  // simply runs out. 1e400 is beyond a double and 99999999999 beyond a 32-bit int, so both are out
  // of range rather than malformed.
  const struct {
    const char* arguments;
    const char* message;
  } bad[] = {
      {"import only-one", "import: needs SOURCE NAME, but got 1 operand"},
      {"export A", "export: needs NAME OUT, but got 1 operand"},
      {"import --band 0 a.tif A", "--band: bands are numbered from 1"},
      {"import --band x a.tif A", "bad option or value: --band"},
      {"import --window 1 2 3 a.tif A", "bad option or value: --window"},
      {"import --range 5 1 a.tif A", "bad option or value: --range: MIN must be below MAX"},
      {"import --range 0 inf a.tif A", "bad option or value: --range: \"inf\" is not a finite"},
      {"import --range -inf 5 a.tif A", "--range: \"-inf\" is not a finite number"},
      {"import --range nan 5 a.tif A", "--range: \"nan\" is not a finite number"},
      {"import --range 0 infinity a.tif A", "--range: \"infinity\" is not a finite number"},
      {"import --range 0 1e400 a.tif A", "--range: \"1e400\" is out of range"},
      {"import --range 0 a.tif A", "--range: \"a.tif\" is not a number"},
      {"import --band 99999999999 a.tif A", "--band: \"99999999999\" is out of range"},
      {"import a.tif A --window 1 2", "--window: a value is missing"},
      {"import --range 1 5 --no-scale a.tif A", "exclude each other"},
      {"export --lut", "bad option or value: --lut"},
      {"stats --bins A", "bad option or value: --bins"},
      {"stats", "stats: needs NAME, but got none"},
      {"stats A B", "stats: needs NAME, but got 2 operands"},
  };
  for (const auto& c : bad) {
    const ProgramRun run = Bandscope(session, c.arguments);
    // Status 2 is kept for mistakes in the command line; a command that was understood but failed
    // gives 1.
    EXPECT_EQ(run.status, 2) << c.arguments;
    EXPECT_NE(run.err.find(c.message), std::string::npos) << c.arguments << ": " << run.err;
    // Then that subcommand's usage alone.
    const std::string command =
        std::string(c.arguments).substr(0, std::string(c.arguments).find(' '));
    // The subcommand is the text before the first space; for "stats" alone, find returns npos and
    // substr takes the whole word.
    EXPECT_NE(run.err.find("Usage:\n  bandscope " + command + " ["), std::string::npos) << run.err;
    EXPECT_EQ(run.err.find("--headless"), std::string::npos) << c.arguments << ": " << run.err;
  }

  // A word that is no subcommand: the nearest one, when one is near.
  const struct {
    // The words cover a missing letter, a different case, swapped letters and a cut-off ending;
    // the last is near no subcommand and gets a pointer to the help instead.
    const char* word;
    const char* said;
  } words[] = {
      {"imprt", "bandscope: unknown command \"imprt\": did you mean import?"},
      {"Stats", "did you mean stats?"},
      {"exprot", "did you mean export?"},
      {"printot", "did you mean printout?"},
      {"frobnicate", "bandscope: unknown command \"frobnicate\" (bandscope --help lists"},
  };
  for (const auto& w : words) {
    const ProgramRun run = Bandscope(session, w.word);
    EXPECT_EQ(run.status, 2) << w.word;
    EXPECT_NE(run.err.find(w.said), std::string::npos) << w.word << ": " << run.err;
  }

  // A failure that is not the command line's: status 1 and the reason.
  const ProgramRun missing = Bandscope(session, "stats NOSUCH");
  EXPECT_EQ(missing.status, 1);
  // The lone copy above answered the same arguments with "cannot run"; here the reason concerns
  // the image itself.
  EXPECT_EQ(missing.err, "bandscope stats: NOSUCH.HDR cannot be read\n");
  EXPECT_EQ(missing.out, "");
}

// A raster of any declared size in a few lines: GDAL reads a band without sources as 0.
std::string VrtOfSize(const std::string& width, const std::string& height) {
  // The sizes come in as text and only the declaration grows with them, so the file stays tiny
  // however large the raster claims to be.
  return "<VRTDataset rasterXSize=\"" + width + "\" rasterYSize=\"" + height +
         "\">\n  <VRTRasterBand dataType=\"Float32\" band=\"1\"/>\n</VRTDataset>\n";
}

// A set compares equal whatever order the directory is listed in. Only names are kept, so changed
// contents would not show.
std::set<std::string> FilesIn(const std::filesystem::path& dir) {
  std::set<std::string> names;
  for (const auto& entry : std::filesystem::directory_iterator(dir)) {
    names.insert(entry.path().filename().string());
  }
  return names;
}

TEST(CommandLine, ImportOfHugeDeclaredSizesFailsCleanlyOrReadsBoundedWindows) {
  const std::string largestInt = std::to_string(std::numeric_limits<int>::max());
  // Built from the constant, so the expected message follows a change of the limit.
  const std::string stripLimit = "more than the " + std::to_string(kMaxStripMebibytes) + " MiB";
  const struct {
    // The window in the last row ends at 2147483000 + 600 = 2147483600, just inside the largest
    // int. Its 600 columns need blocks of 2 to fit 512, which gives 300, and the single line stays
    // one line.
    std::string width, height, options;
    int status;
    std::string message;
  } cases[] = {
      // 2000000000 doubles are 16e9 bytes, 15259 MiB.
      {"2000000000", "1", "--fit", 1,
       "2000000000 x 1 is too large to reduce: each strip of 1 line of 2000000000 values takes "
       "15259 MiB, " +
           stripLimit},
      {largestInt, largestInt, "--fit", 1, stripLimit},
      {"2000000000", "1", "", 1, "2000000000 x 1 is larger than 512 x 256"},
      // A window far out in a huge raster is read in bounded memory like any other.
      {largestInt, "1", "--fit --window 2147483000 0 600 1", 0,
       "reduced by averaging blocks of 2 x 2 to 300 x 1"},
  };
  for (const auto& c : cases) {
    HeadlessSession session;
    session.WriteFile("huge.vrt", VrtOfSize(c.width, c.height));
    // Taken after huge.vrt is written, so that file is expected to remain and anything else counts
    // as left behind.
    const std::set<std::string> before = FilesIn(session.dir());
    const ProgramRun run = Bandscope(session, "import " + c.options + " huge.vrt HUGE");
    EXPECT_EQ(run.status, c.status) << c.options << ": " << run.err;
    if (c.status == 0) {
      EXPECT_NE(run.out.find(c.message), std::string::npos) << run.out;
      EXPECT_TRUE(session.HasFile("HUGE.DAT"));
      // A successful import adds files, so the comparison of the folder below holds for failures
      // only.
      continue;
    }
    EXPECT_NE(run.err.find(c.message), std::string::npos)
        << c.width << " " << c.options << ": " << run.err;
    EXPECT_EQ(FilesIn(session.dir()), before) << c.width << " " << c.options;
  }
}

TEST(CommandLine, ImportThenStatsInTheCurrentDirectory) {
  HeadlessSession session;
  // Values run from 0 to 255, each four columns wide. Blocks of 2 average equal neighbours, such
  // as columns 6 and 7, both 1, so the reduction keeps every value exact and each grey fills two
  // of the 512 columns.
  WriteRaster(session.dir() / "scene.tif", {1024, 100, GDT_Byte, 1, kUtmGrid, std::nullopt},
              [](int, int x, int) { return x / 4; });
  const ProgramRun import = Bandscope(session, "import --fit --no-scale scene.tif MINE");
  ASSERT_EQ(import.status, 0) << import.err;
  EXPECT_EQ(import.out,
            "scene.tif: 1024 x 100, band 1 of 1 (Byte)\n"
            "reduced by averaging blocks of 2 x 2 to 512 x 50\n"
            "values kept as they are\n"
            "wrote MINE.HDR, MINE.DAT and MINE.GEO (512 x 50)\n");
  const ProgramRun stats = Bandscope(session, "stats MINE");
  EXPECT_EQ(stats.status, 0) << stats.err;
  // All 256 greys are equally frequent, so the mean is 255 / 2 = 127.5.
  EXPECT_NE(Line(stats.out, 1).find("127."), std::string::npos) << stats.out;
}

}  // namespace
}  // namespace bandscope::testing
