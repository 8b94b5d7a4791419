// The random-key soak over the bundled samples and the hostile fixtures. A few short
// runs belong to the suite; the long run takes its size from the environment:
//   BANDSCOPE_SOAK_KEYS=1000000 [BANDSCOPE_SOAK_START=N] tests_soak --gtest_filter=Soak.Long
// (scripts/soak.sh builds it with both sanitizers and runs it). A failure of the long
// run leaves soak-failure/ in the current folder: the folder and keys that replay it.
#include <gtest/gtest.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <iostream>
#include <string>

#include "soak_run.h"
#include "support/headless_session.h"

namespace bandscope::soak {
namespace {

namespace fs = std::filesystem;

const fs::path kHostileFixtures =
    fs::path(__FILE__).parent_path().parent_path() / "hostile" / "fixtures";
const fs::path kSamples = fs::path(BANDSCOPE_ASSET_DIR) / "samples";

// The session folder: samples, hostile fixtures, a folder and a folder named like a
// header, so that names typed in the dialogs meet all of them.
void FillSessionFolder(const fs::path& dir) {
  for (const fs::path& source : {kSamples, kHostileFixtures}) {
    for (const auto& entry : fs::directory_iterator(source)) {
      if (entry.is_regular_file()) fs::copy_file(entry.path(), dir / entry.path().filename());
    }
  }
  fs::create_directory(dir / "FOLDER");
  fs::create_directory(dir / "DIRIMAGE.HDR");
}

SoakSettings Settings(const fs::path& dir, std::uint64_t start, long keys) {
  SoakSettings settings;
  settings.start = start;
  settings.keys = keys;
  settings.dir = dir;
  settings.loadNames = {
      "SCENE_R",
      "SCENE_N",
      "COAST",
      "coast.dat",
      "C:SCENE_N",
      "B:SCENE_R",
      "NIRSLICE",
      "LANDUSE",
      "NOSUCH",
      "",
      "FOLDER",
      "DIRIMAGE",
      "../SCENE_R",
      "LETTERS",
      "SIGNMID",
      "TWOSIGNS",
      "SIGNED",
      "HUGE",
      "NEGATIVE",
      "ZERO",
      "BIGPAD",
      "EMPTY",
      "NOEOL",
      "BINARY",
      "SHORT",
      "NODATA",
      "ODDLEN",
      "LUTHIGH",
      "PALHIGH",
      "SHORTLUT",
      "ABCDEFGHIJKLMNOPQRSTUVWXYZ012",
      "OUT1",
      "OUT2",
      "OUTLUT",
      "OUTPAL",
  };
  settings.saveNames = {
      "OUT1.DAT",
      "OUT2.DAT",
      "OUTLUT.STR",
      "OUTPAL.PAL",
      "OUT3",
      "FOLDER",
      "DIRIMAGE.DAT",
      "NODIR/OUT.DAT",
      "B:OUT1.DAT",
      "C:OUT2.DAT",
      "ABCDEFGHIJKLMNOPQRSTUVWXYZ0",
      "COAST.DAT",
      "LUTHIGH.STR",
      "OUT4.HDR",
      "  LEADING.DAT",
      "OUT 5.DAT",
      "..",
      "",
      "C:",
      "OUT\x01.DAT",
      "\xe9t\xe9.PAL",
  };
  return settings;
}

long FromEnvironment(const char* name, long otherwise) {
  const char* value = std::getenv(name);
  return value != nullptr && *value != '\0' ? std::atol(value) : otherwise;
}

TEST(Soak, ShortRunsHoldEveryInvariant) {
  for (const std::uint64_t start : {1, 2, 3}) {
    testing::HeadlessSession session;
    FillSessionFolder(session.dir());
    const SoakSettings settings = Settings(session.dir(), start, 4000);
    const SoakReport report = RunSoak(settings);
    EXPECT_TRUE(report.problems.empty()) << DescribeFailure(settings, report);
    EXPECT_EQ(report.keys, settings.keys);
    // The keys reach past the title screen into the dialogs: files get saved.
    EXPECT_GT(report.runs, 1) << "start " << start;
  }
}

TEST(Soak, Long) {
  const long keys = FromEnvironment("BANDSCOPE_SOAK_KEYS", 0);
  if (keys <= 0) GTEST_SKIP() << "set BANDSCOPE_SOAK_KEYS to run the long soak";
  testing::HeadlessSession session;
  FillSessionFolder(session.dir());
  const auto start = static_cast<std::uint64_t>(FromEnvironment("BANDSCOPE_SOAK_START", 1));
  SoakSettings settings = Settings(session.dir(), start, keys);
  settings.failureDir = fs::absolute("soak-failure");
  const auto began = std::chrono::steady_clock::now();
  const SoakReport report = RunSoak(settings);
  const auto seconds =
      std::chrono::duration<double>(std::chrono::steady_clock::now() - began).count();
  std::cout << "soak: starting value " << start << ": " << report.keys << " keys, " << report.runs
            << " program starts, " << report.savesChecked << " saved files checked, "
            << report.problems.size() << " problems, " << seconds
            << " s\n  key waits on a menu, question, load name, save name, other field, picture:";
  for (const long waits : report.waitsByScreen) std::cout << ' ' << waits;
  std::cout << '\n';
  EXPECT_TRUE(report.problems.empty()) << DescribeFailure(settings, report);
  EXPECT_EQ(report.keys, keys);
}

}  // namespace
}  // namespace bandscope::soak
