// `bandscope stats` against the Histogram screen on the same image, and the command
// line of the subcommands as the built program answers it.
#include <gtest/gtest.h>

#include <sstream>

#include "files/files_script.h"
#include "interop/image_stats.h"
#include "program_run.h"
#include "raster_files.h"

namespace bandscope::testing {
namespace {

const std::string kHistogram = "<Down*4><Enter>";

std::string Line(const std::string& text, int index) {
  std::istringstream in(text);
  std::string line;
  for (int i = 0; i <= index; ++i) std::getline(in, line);
  return line;
}

std::string TrimRight(std::string text) {
  text.erase(text.find_last_not_of(' ') + 1);
  return text;
}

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
    ASSERT_TRUE(TheAppState().statisticsValid);
    EXPECT_EQ(Line(run.out, 0), TrimRight(HeadlessSession::TextRow(0)));
    EXPECT_EQ(Line(run.out, 1), HeadlessSession::TextRow(1).substr(0, 74));

    const ProgramRun csv = Bandscope(session, "stats --csv IMG");
    ASSERT_EQ(csv.status, 0) << csv.err;
    EXPECT_EQ(Line(csv.out, 0), "grey,count");
    for (const int g : {0, 77, 120, 200, 255}) {
      EXPECT_EQ(Line(csv.out, g + 1),
                std::to_string(g) + "," + std::to_string(TheAppState().histogram[static_cast<std::size_t>(g)]));
    }
  }
}

TEST(CommandLine, HelpVersionAndBadArguments) {
  HeadlessSession session;
  const ProgramRun version = Bandscope(session, "--version");
  EXPECT_EQ(version.status, 0);
  EXPECT_EQ(version.out, "bandscope " BANDSCOPE_VERSION "\n");

  for (const char* help : {"--help", "-h", "import --help", "stats -h"}) {
    const ProgramRun run = Bandscope(session, help);
    EXPECT_EQ(run.status, 0) << help;
    EXPECT_NE(run.out.find("bandscope import [--band N]"), std::string::npos) << help;
    EXPECT_NE(run.out.find("--headless --keys FILE"), std::string::npos) << help;
    EXPECT_EQ(run.err, "") << help;
  }

  const struct {
    const char* arguments;
    const char* message;
  } bad[] = {
      {"import only-one", "expected 2 names, got 1"},
      {"import --band x a.tif A", "bad option or value: --band"},
      {"import --window 1 2 3 a.tif A", "bad option or value: --window"},
      {"import --range 5 1 a.tif A", "bad option or value: --range"},
      {"import --range 1 5 --no-scale a.tif A", "exclude each other"},
      {"export --lut", "bad option or value: --lut"},
      {"stats --bins A", "bad option or value: --bins"},
      {"stats", "expected 1 names, got 0"},
  };
  for (const auto& c : bad) {
    const ProgramRun run = Bandscope(session, c.arguments);
    EXPECT_EQ(run.status, 2) << c.arguments;
    EXPECT_NE(run.err.find(c.message), std::string::npos) << c.arguments << ": " << run.err;
  }

  // A failure that is not the command line's: status 1 and the reason.
  const ProgramRun missing = Bandscope(session, "stats NOSUCH");
  EXPECT_EQ(missing.status, 1);
  EXPECT_EQ(missing.err, "bandscope stats: NOSUCH.HDR cannot be read\n");
  EXPECT_EQ(missing.out, "");
}

TEST(CommandLine, ImportThenStatsInTheCurrentDirectory) {
  HeadlessSession session;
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
  EXPECT_NE(Line(stats.out, 1).find("127."), std::string::npos) << stats.out;
}

}  // namespace
}  // namespace bandscope::testing
