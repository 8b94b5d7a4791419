// Sessions taking turns with their caller, here so that the sanitizer build runs the
// hand-over between the threads (the Python module's tests run in the release build).
#include "frontend/python/script_session.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <sstream>
#include <string>

#include "frontend/render/screen_text.h"
#include "support/headless_session.h"

namespace bandscope::testing {
namespace {

namespace fs = std::filesystem;

// Row `row` of the displayed page, in UTF-8.
std::string Row(ScriptSession& session, int row) {
  std::istringstream text(ScreenText(session.SessionMachine().video));
  std::string line;
  for (int r = 0; r <= row; ++r) std::getline(text, line);
  return line;
}

TEST(ScriptSession, TwoSessionsTakeTurnsApartAndEndCleanlyWhereverTheyWait) {
  HeadlessSession first;
  HeadlessSession second;
  first.WriteImage("IMG", 4, 8, 0, [](int line, int pixel) { return line * 8 + pixel; });
  const fs::path before = fs::current_path();
  ScriptSession a(first.dir(), false);
  ScriptSession b(second.dir(), false);
  EXPECT_EQ(fs::current_path(), before);
  a.Keys(" <Enter>IMG<Enter>");
  b.Keys(" ");
  a.Keys("<Down*8><Enter>OUT<Enter>");
  EXPECT_TRUE(a.State().imageLoaded);
  EXPECT_FALSE(b.State().imageLoaded);
  EXPECT_TRUE(first.HasFile("OUT.HDR"));
  EXPECT_FALSE(second.HasFile("OUT.HDR"));
  EXPECT_NE(Row(b, 2).find("M A I N   M E N U"), std::string::npos) << Row(b, 2);
  a.Shot("a");
  EXPECT_TRUE(first.HasFile("a.json"));

  // Closed in the middle of a dialog, dropped while waiting, and ended by its own Esc.
  a.Close();
  EXPECT_TRUE(a.Closed());
  EXPECT_EQ(a.ExitStatus(), -1);
  EXPECT_THROW(a.Keys(" "), SessionFailure);
  auto dropped = std::make_unique<ScriptSession>(second.dir(), false);
  dropped->Keys(" <Enter>IM");
  dropped.reset();
  b.Keys("<Esc>");
  EXPECT_TRUE(b.Ended());
  EXPECT_EQ(b.ExitStatus(), 0);
  EXPECT_NE(b.Output().find("Stop - Program terminated."), std::string::npos);
  EXPECT_THROW(b.Keys(" "), SessionFailure);
  EXPECT_EQ(fs::current_path(), before);
}

TEST(ScriptSession, BadScriptsAndFoldersAreErrorsThatPlayNothing) {
  HeadlessSession folder;
  EXPECT_THROW(ScriptSession(folder.dir() / "missing", false), SessionFailure);
  ScriptSession session(folder.dir(), false);
  try {
    session.Keys(" \n <Nope>");
    FAIL() << "a bad script should throw";
  } catch (const KeyScriptFailure& failure) {
    EXPECT_EQ(failure.line, 2);
    EXPECT_EQ(failure.column, 2);
  }
  EXPECT_NE(Row(session, 0).find("\xe2\x96\x88"), std::string::npos) << "still the title screen";
  EXPECT_THROW(session.Shot("a>b"), KeyScriptFailure);
  EXPECT_THROW(session.Shot(""), KeyScriptFailure);
}

}  // namespace
}  // namespace bandscope::testing
