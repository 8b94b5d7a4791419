// The record of a window session in its file: written whole at the start, when keys
// have waited long enough while the program waits, and at the end; a path that cannot
// be written is known at the start.
#include "frontend/session/session_recorder.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <sstream>

#include "frontend/script/key_script.h"
#include "machine/keyboard_layout.h"

namespace bandscope {
namespace {

namespace fs = std::filesystem;

class SessionRecorderTest : public ::testing::Test {
 protected:
  void SetUp() override {
    dir_ = fs::temp_directory_path() / ("bandscope-record-" + std::to_string(::getpid()));
    fs::create_directories(dir_);
  }
  void TearDown() override { fs::remove_all(dir_); }

  std::string FileText(const fs::path& path) const {
    std::ifstream in(path, std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
  }

  // The presses a recorded file plays.
  std::vector<ScriptStep> Steps(const fs::path& path) const {
    const ParsedKeyScript parsed = ParseKeyScript(FileText(path));
    EXPECT_FALSE(parsed.error) << parsed.error->Describe();
    return parsed.steps;
  }

  fs::path dir_;
};

TEST_F(SessionRecorderTest, WritesAtTheStartWhenKeysHaveWaitedAndAtTheEnd) {
  const fs::path file = dir_ / "session.keys";
  SessionRecorder recorder(file);
  std::string error;
  ASSERT_TRUE(recorder.Save(error)) << error;
  EXPECT_TRUE(Steps(file).empty()) << "only the opening comment";
  EXPECT_EQ(recorder.SaveWhenDue(0), std::nullopt) << "nothing to write";

  recorder.Record({KeyPressForCharacter('a'), {}});
  // The first wait after the key starts the clock; the write comes kSaveAfterMs later.
  EXPECT_EQ(recorder.SaveWhenDue(1000), SessionRecorder::kSaveAfterMs);
  recorder.Record({KeyPressForCharacter('b'), {}});
  EXPECT_EQ(recorder.SaveWhenDue(3000), SessionRecorder::kSaveAfterMs - 2000);
  EXPECT_TRUE(Steps(file).empty()) << "written before it was due";
  EXPECT_EQ(recorder.SaveWhenDue(1000 + SessionRecorder::kSaveAfterMs), std::nullopt);
  EXPECT_EQ(Steps(file),
            (std::vector<ScriptStep>{KeyPressForCharacter('a'), KeyPressForCharacter('b')}));

  recorder.Record({KeyPress{0, keycode::kDown}, {}});
  ASSERT_TRUE(recorder.Save(error)) << error;
  EXPECT_EQ(FileText(file), recorder.Script());
  EXPECT_EQ(Steps(file).back(), (ScriptStep{KeyPress{0, keycode::kDown}}));
  EXPECT_EQ(recorder.SaveWhenDue(0), std::nullopt) << "nothing left to write";
}

TEST_F(SessionRecorderTest, APathThatCannotBeWrittenFailsAtTheStart) {
  SessionRecorder recorder(dir_ / "no-such-folder" / "session.keys");
  std::string error;
  EXPECT_FALSE(recorder.Save(error));
  EXPECT_NE(error.find("No such file or directory"), std::string::npos) << error;
}

}  // namespace
}  // namespace bandscope
