// The user folder: where it is, and the samples copied into it: only those it lacks,
// and never over a file of the user's, whatever its kind.
#include "frontend/session/user_folder.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <sstream>

namespace bandscope {
namespace {

namespace fs = std::filesystem;

TEST(UserFolder, FollowsXdgDataHomeElseHome) {
  struct Case {
    const char* xdgDataHome;
    const char* home;
    std::optional<fs::path> expected;
  };
  // A data home of /data wins even with no home, so home is a fallback. An unset, empty or
  // relative data home gives way to .local/share under home; if home is unset or relative too, the
  // result is nullopt.
  const Case cases[] = {
      {"/data", "/home/u", fs::path("/data/bandscope")},
      {nullptr, "/home/u", fs::path("/home/u/.local/share/bandscope")},
      {"", "/home/u", fs::path("/home/u/.local/share/bandscope")},
      {"relative/data", "/home/u", fs::path("/home/u/.local/share/bandscope")},
      {"/data", nullptr, fs::path("/data/bandscope")},
      {nullptr, nullptr, std::nullopt},
      {nullptr, "relative-home", std::nullopt},
  };
  for (const Case& c : cases) {
    // A null pointer stands for an unset variable; the message swaps in a word because a null char
    // pointer must not be streamed.
    EXPECT_EQ(UserFolderFor(c.xdgDataHome, c.home), c.expected)
        << (c.xdgDataHome ? c.xdgDataHome : "(unset)") << ", " << (c.home ? c.home : "(unset)");
  }
}

class SampleCopyTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // The process id keeps test programs running side by side apart. Tests within one process
    // share the name, so TearDown has to clear the tree before the next SetUp.
    root_ = fs::temp_directory_path() / ("bandscope-samples-" + std::to_string(::getpid()));
    fs::create_directories(samples());
    Write(samples() / "SCENE.HDR", "    1    2    4    0\r\n");
    Write(samples() / "SCENE.DAT", "abcdefgh");
    Write(samples() / "GREY.PAL", std::string(20, '\x07'));
    fs::create_directory(samples() / "not-a-sample");
  }
  void TearDown() override { fs::remove_all(root_); }

  fs::path samples() const { return root_ / "samples"; }
  // SetUp makes neither user nor bandscope, so preparing this folder also shows that missing
  // parents are made.
  fs::path folder() const { return root_ / "user" / "bandscope"; }

  static void Write(const fs::path& path, const std::string& bytes) {
    // The temporary stream closes when the statement ends, so the bytes can be read back at once.
    // An existing file is emptied first; missing folders are not made.
    std::ofstream(path, std::ios::binary) << bytes;
  }
  static std::string Read(const fs::path& path) {
    // A file that cannot be opened reads as no bytes. No sample is empty, so one that was not
    // copied cannot pass for its original.
    std::ifstream in(path, std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
  }

  fs::path root_;
};

TEST_F(SampleCopyTest, TheFirstStartCopiesEverySampleAndLaterOnesOnlyThoseMissing) {
  std::string error;
  ASSERT_TRUE(PrepareUserFolder(folder(), samples(), error)) << error;
  for (const char* name : {"SCENE.HDR", "SCENE.DAT", "GREY.PAL"}) {
    EXPECT_EQ(Read(folder() / name), Read(samples() / name)) << name;
  }
  EXPECT_FALSE(fs::exists(folder() / "not-a-sample"));
  EXPECT_EQ(CopyMissingFiles(samples(), folder()).copied, 0);

  // The user changes one sample, removes another and saves a file of their own.
  Write(folder() / "SCENE.DAT", "the user's own");
  fs::remove(folder() / "GREY.PAL");
  Write(folder() / "MINE.DAT", "mine");
  const SampleCopies again = CopyMissingFiles(samples(), folder());
  // SCENE.DAT differs but still holds its name, so the removed GREY.PAL is the one file to copy.
  EXPECT_EQ(again.copied, 1);
  EXPECT_TRUE(again.failures.empty());
  EXPECT_EQ(Read(folder() / "SCENE.DAT"), "the user's own");
  EXPECT_EQ(Read(folder() / "GREY.PAL"), Read(samples() / "GREY.PAL"));
  EXPECT_EQ(Read(folder() / "MINE.DAT"), "mine");
}

TEST_F(SampleCopyTest, NeverWritesOverOrThroughWhatHoldsASamplesName) {
  fs::create_directories(folder());
  const fs::path elsewhere = root_ / "elsewhere.txt";
  Write(elsewhere, "not to be touched");
  fs::create_symlink(elsewhere, folder() / "SCENE.HDR");          // a link to a file
  fs::create_symlink(root_ / "missing", folder() / "SCENE.DAT");  // a dangling link
  fs::create_directory(folder() / "GREY.PAL");                    // a folder
  const SampleCopies copies = CopyMissingFiles(samples(), folder());
  EXPECT_EQ(copies.copied, 0);
  EXPECT_TRUE(copies.failures.empty());
  EXPECT_EQ(Read(elsewhere), "not to be touched");
  EXPECT_TRUE(fs::is_symlink(folder() / "SCENE.HDR"));
  // fs::exists follows links and reports a dangling one as absent, so a copy relying on it could
  // create the link's target here.
  EXPECT_FALSE(fs::exists(root_ / "missing"));
  EXPECT_TRUE(fs::is_directory(folder() / "GREY.PAL"));
  // No temporary is left behind.
  int entries = 0;
  for ([[maybe_unused]] const auto& entry : fs::directory_iterator(folder())) ++entries;
  EXPECT_EQ(entries, 3);
}

TEST_F(SampleCopyTest, AFolderThatCannotBeMadeIsAnError) {
  // folder() lies below user, and a plain file there blocks making anything beneath it, even where
  // permissions would not.
  Write(root_ / "user", "a file where the folder would go");
  std::string error;
  EXPECT_FALSE(PrepareUserFolder(folder(), samples(), error));
  EXPECT_NE(error.find(folder().string()), std::string::npos) << error;
}

TEST_F(SampleCopyTest, NoSamplesCopyNothing) {
  fs::create_directories(folder());
  // A samples folder that does not exist counts as nothing to copy, not as a failure.
  const SampleCopies copies = CopyMissingFiles(root_ / "no-samples", folder());
  EXPECT_EQ(copies.copied, 0);
  EXPECT_TRUE(copies.failures.empty());
}

}  // namespace
}  // namespace bandscope
