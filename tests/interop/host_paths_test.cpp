// The subcommands work on host files: they need no machine, and take an image in any
// folder by its path relative to where they run, found ignoring case as the program's
// own disk finds names.
#include <gtest/gtest.h>

#include <filesystem>
#include <sstream>
#include <stdexcept>
#include <string>
#include <thread>
#include <vector>

#include "commands/stats_command.h"
#include "files/native_image.h"
#include "interop/command_line.h"
#include "machine/machine.h"
#include "program_run.h"
#include "raster_files.h"
#include "support/headless_session.h"

#pragma GCC diagnostic ignored "-Wmissing-field-initializers"

namespace bandscope::testing {
namespace {

namespace fs = std::filesystem;

double Ramp(int, int x, int y) {
  return x * 10 + y;
}

struct UnboundRun {
  bool machineBound = false;
  std::string thrown;
  int status = -1;
  std::string out;
  std::string err;
};

// The command line run on a thread of its own, to which no machine is bound: any
// reach for one throws there. own runs it as the bandscope command answers stats.
UnboundRun RunWithoutMachine(std::vector<std::string> args, bool own = false) {
  UnboundRun run;
  std::thread([&] {
    try {
      TheMachine();
      run.machineBound = true;
    } catch (const std::logic_error&) {
    }
    std::vector<char*> argv;
    for (std::string& arg : args) argv.push_back(arg.data());
    const int argc = static_cast<int>(argv.size());
    std::ostringstream out;
    std::ostringstream err;
    try {
      run.status = own ? RunStats(argc, argv.data(), out, err, StatsImages::kOwnOnly).value_or(-1)
                       : RunInteropCommand(argc, argv.data(), out, err);
    } catch (const std::exception& e) {
      run.thrown = e.what();
    }
    run.out = out.str();
    run.err = err.str();
  }).join();
  return run;
}

TEST(HostPaths, TheSubcommandsRunWithNoMachineBound) {
  HeadlessSession session;
  const fs::path folder = session.dir() / "scenes";
  fs::create_directory(folder);
  WriteRaster(folder / "src.tif", {12, 5}, Ramp);
  const std::string scene = (folder / "SCENE").string();
  const std::string back = (folder / "BACK").string();
  const std::vector<std::vector<std::string>> commands = {
      {"bandscope", "import", "--no-scale", (folder / "src.tif").string(), scene},
      {"bandscope", "export", scene, (folder / "out.tif").string()},
      {"bandscope", "import", "--no-scale", (folder / "out.tif").string(), back},
      {"bandscope", "stats", back},
  };
  for (const auto& command : commands) {
    const UnboundRun run = RunWithoutMachine(command);
    EXPECT_FALSE(run.machineBound);
    EXPECT_EQ(run.thrown, "") << command[1];
    EXPECT_EQ(run.status, 0) << command[1] << ": " << run.err;
  }
  // The round trip kept every pixel, and both ways of answering stats agree.
  std::string error;
  const auto image = ReadNativeImage(folder / "back", error);
  ASSERT_TRUE(image) << error;
  ASSERT_EQ(image->width, 12);
  ASSERT_EQ(image->lines, 5);
  for (int y = 0; y < 5; ++y) {
    for (int x = 0; x < 12; ++x) EXPECT_EQ(image->Row(y)[x], Ramp(1, x, y)) << x << ", " << y;
  }
  const UnboundRun own = RunWithoutMachine({"bandscope", "stats", scene}, true);
  EXPECT_EQ(own.thrown, "");
  EXPECT_EQ(own.status, 0) << own.err;
  EXPECT_EQ(own.out, RunWithoutMachine({"bandscope", "stats", back}).out);
  EXPECT_NE(own.out.find("57.0000"), std::string::npos) << own.out;
}

TEST(HostPaths, TheCommandTakesImagesInOtherFoldersRelativeToWhereItRuns) {
  HeadlessSession session;
  fs::create_directories(session.dir() / "some/dir");
  fs::create_directory(session.dir() / "other");
  session.WriteImage("some/dir/IMG", 6, 8, 0, [](int l, int p) { return l * 8 + p; });
  const auto bandscope = [&](const std::string& arguments) {
    return RunIn(session.dir(), BANDSCOPE_BINARY, arguments);
  };
  const ProgramRun stats = bandscope("stats some/dir/IMG");
  ASSERT_EQ(stats.status, 0) << stats.err;
  EXPECT_NE(stats.out.find("23.5000"), std::string::npos) << stats.out;
  // Any spelling of the folders and the name finds the image, as in the program.
  for (const char* name : {"some/dir/img", "some/dir/IMG.HDR", "SOME/Dir/img.dat"}) {
    const ProgramRun run = bandscope(std::string("stats ") + name);
    EXPECT_EQ(run.status, 0) << name << ": " << run.err;
    EXPECT_EQ(run.out, stats.out) << name;
  }

  const ProgramRun exported = bandscope("export some/dir/IMG some/dir/out.png");
  ASSERT_EQ(exported.status, 0) << exported.err;
  EXPECT_TRUE(fs::is_regular_file(session.dir() / "some/dir/out.png"));
  const ProgramRun imported = bandscope("import --no-scale some/dir/out.png other/BACK");
  ASSERT_EQ(imported.status, 0) << imported.err;
  EXPECT_EQ(bandscope("stats other/BACK").out, stats.out);
  // Nothing came to the folder the command ran in.
  for (const auto& entry : fs::directory_iterator(session.dir())) {
    EXPECT_NE(entry.path().extension(), ".HDR") << entry.path();
    EXPECT_NE(entry.path().extension(), ".png") << entry.path();
  }
}

}  // namespace
}  // namespace bandscope::testing
