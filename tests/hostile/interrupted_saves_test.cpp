// "Save image." cut short at every step by which its files reach the disk, by a step
// that fails or by the process being killed there: the name then loads as the old
// image or the new one, never the data of one with the header of the other, and the
// next save leaves nothing of the interrupted one behind.
#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <csignal>
#include <filesystem>
#include <string>

#include "files/files_script.h"
#include "hostile_script.h"
#include "host/replace_file.h"
#include "state/app_state.h"

namespace bandscope::testing {
namespace {

namespace fs = std::filesystem;

struct ImageFiles {
  std::string data;
  std::string header;
  friend bool operator==(const ImageFiles&, const ImageFiles&) = default;
};

int Other(int line, int pixel) { return (line + pixel) % 16; }

// OUT as it was: 8 lines of 24 pixels; SCENE, saved over it: 10 lines of 16.
void WriteFiles(const HeadlessSession& session) {
  session.WriteImage("OUT", 8, 24, 0, Other);
  session.WriteImage("SCENE", 10, 16, 0, Pattern);
}

ImageFiles Out(const HeadlessSession& session) {
  return {session.ReadFile("OUT.DAT"), session.ReadFile("OUT.HDR")};
}

const std::string kSave = kPastTitle + LoadImageKeys("SCENE") + SaveImageKeys("OUT.DAT");

ImageFiles OldOut() {
  HeadlessSession session;
  WriteFiles(session);
  return Out(session);
}

ImageFiles NewOut() {
  HeadlessSession session;
  WriteFiles(session);
  EXPECT_EQ(session.Run(kSave), 3);
  return Out(session);
}

bool LeavesNothingBehind(const HeadlessSession& session) {
  for (const auto& entry : fs::directory_iterator(session.dir())) {
    const std::string name = entry.path().filename().string();
    if (IsTemporaryName(name) || name.ends_with(".pending")) return false;
  }
  return true;
}

// Loads OUT as a user would next, and checks what the program then holds.
void ExpectOldOrNew(HeadlessSession& session, const std::string& what) {
  ASSERT_EQ(session.Run(kPastTitle + LoadImageKeys("OUT")), 3) << what;
  const ImageFiles now = Out(session);
  const bool isOld = now == OldOut();
  EXPECT_TRUE(isOld || now == NewOut()) << what << ": header " << now.header;
  EXPECT_EQ(TestSession().state.imageSize.lineCount, isOld ? 8 : 10) << what;
  // The next save of the name starts clean.
  ASSERT_EQ(session.Run(kSave), 3) << what;
  EXPECT_EQ(Out(session), NewOut()) << what;
  EXPECT_TRUE(LeavesNothingBehind(session)) << what;
}

TEST(InterruptedSaves, AKilledSaveLoadsAsTheOldImageOrTheNewOne) {
  int step = 1;
  for (;; ++step) {
    HeadlessSession session;
    WriteFiles(session);
    const pid_t child = fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
      DiskFaults faults;
      faults.crashAtStep = static_cast<std::uint64_t>(step);
      _exit(RunWithDiskFaults(session, kSave, faults));
    }
    int status = 0;
    ASSERT_EQ(waitpid(child, &status, 0), child);
    if (WIFEXITED(status)) {
      EXPECT_EQ(WEXITSTATUS(status), 3);
      break;  // the save ended before this step: every step has been tried
    }
    ASSERT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == SIGKILL) << "step " << step;
    ExpectOldOrNew(session, "killed at step " + std::to_string(step));
  }
  // Both files, the record, the renames and their syncs.
  EXPECT_GT(step, 15);
}

TEST(InterruptedSaves, AFailedStepShowsTheWriteErrorAndKeepsTheOldImage) {
  int failures = 0;
  for (int step = 1; step <= 25; ++step) {
    HeadlessSession session;
    WriteFiles(session);
    DiskFaults faults;
    faults.failAtStep = static_cast<std::uint64_t>(step);
    const std::string what = "step " + std::to_string(step);
    ASSERT_EQ(RunWithDiskFaults(session, kSave, faults), 3) << what;
    const bool failed = Cells(kImageRow, kDialogColumn, static_cast<int>(kWriteError.size())) == kWriteError;
    failures += failed ? 1 : 0;
    EXPECT_EQ(Out(session), failed ? OldOut() : NewOut()) << what;
    EXPECT_TRUE(LeavesNothingBehind(session)) << what;
  }
  // Every step before the record fails the save; a rename is tried again, and the
  // steps after the renames cannot take the new image back.
  EXPECT_GE(failures, 12);
}

}  // namespace
}  // namespace bandscope::testing
