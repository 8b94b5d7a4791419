// `cmake --install` into a temporary prefix: the files land in their places and the
// installed program runs headless from another directory, finding its help file.
#include <gtest/gtest.h>

#include <unistd.h>

#include <filesystem>
#include <fstream>

#include "program_run.h"

namespace bandscope::testing {
namespace {

namespace fs = std::filesystem;

class InstallTest : public ::testing::Test {
 protected:
  static void SetUpTestSuite() {
    root_ = fs::temp_directory_path() / ("bandscope-install-" + std::to_string(::getpid()));
    fs::remove_all(root_);
    fs::create_directories(root_ / "elsewhere");
    installed_ = RunIn(root_, BANDSCOPE_CMAKE,
                       "--install '" BANDSCOPE_BUILD_DIR "' --prefix '" + (root_ / "prefix").string() + "'");
  }
  static void TearDownTestSuite() { fs::remove_all(root_); }

  static fs::path Prefix() { return root_ / "prefix"; }
  static fs::path Elsewhere() { return root_ / "elsewhere"; }

  static inline fs::path root_;
  static inline ProgramRun installed_;
};

TEST_F(InstallTest, FilesInTheirConventionalPlaces) {
  ASSERT_EQ(installed_.status, 0) << installed_.out << installed_.err;
  for (const char* file :
       {"bin/bandscope", "libexec/bandscope/bandscope-interop", "share/bandscope/HLPINF.TXT", "share/bandscope/samples/SCENE_R.HDR",
        "share/bandscope/samples/SCENE_R.DAT", "share/bandscope/samples/NIRSLICE.STR",
        "share/man/man1/bandscope.1", "share/applications/bandscope.desktop",
        "share/icons/hicolor/scalable/apps/bandscope.svg", "share/doc/bandscope/interop.md"}) {
    EXPECT_TRUE(fs::is_regular_file(Prefix() / file)) << file;
  }
  EXPECT_EQ(FileText(Prefix() / "share/bandscope/HLPINF.TXT"),
            FileText(fs::path(BANDSCOPE_SOURCE_DIR) / "assets" / "HLPINF.TXT"));
  EXPECT_NE(FileText(Prefix() / "share/man/man1/bandscope.1").find("bandscope " BANDSCOPE_VERSION),
            std::string::npos);
}

TEST_F(InstallTest, RunsHeadlessFromAnotherDirectory) {
  ASSERT_EQ(installed_.status, 0) << installed_.err;
  const std::string program = (Prefix() / "bin/bandscope").string();
  ASSERT_FALSE(fs::exists(Elsewhere() / "HLPINF.TXT"));
  std::ofstream(Elsewhere() / "keys.txt") << "<Space>h<Esc><Esc>\n";
  const ProgramRun run = RunIn(Elsewhere(), program, "--headless --keys keys.txt");
  EXPECT_EQ(run.status, 0) << run.err;
  EXPECT_EQ(run.out, "Stop - Program terminated.\n");

  // Without its installed help file the program says where it looked: beside itself.
  const fs::path help = Prefix() / "share/bandscope/HLPINF.TXT";
  fs::rename(help, root_ / "HLPINF.TXT");
  const ProgramRun without = RunIn(Elsewhere(), program, "--headless --keys keys.txt");
  fs::rename(root_ / "HLPINF.TXT", help);
  EXPECT_EQ(without.status, 1);
  EXPECT_NE(without.err.find((Prefix() / "share/bandscope").string()), std::string::npos)
      << without.err;

  const ProgramRun version = RunIn(Elsewhere(), program, "--version");
  EXPECT_EQ(version.out, "bandscope " BANDSCOPE_VERSION "\n");
}

}  // namespace
}  // namespace bandscope::testing
