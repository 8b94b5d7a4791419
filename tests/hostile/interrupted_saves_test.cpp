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
#include "host/replace_file.h"
#include "hostile_script.h"
#include "machine/machine.h"
#include "state/app_state.h"

namespace bandscope::testing {
namespace {

namespace fs = std::filesystem;

struct ImageFiles {
  std::string data;
  std::string header;
  friend bool operator==(const ImageFiles&, const ImageFiles&) = default;
};

int Other(int line, int pixel) {
  return (line + pixel) % 16;
}

// OUT as it was: 8 lines of 24 pixels; SCENE, saved over it: 10 lines of 16.
void WriteFiles(const HeadlessSession& session) {
  session.WriteImage("OUT", 8, 24, 0, Other);
  session.WriteImage("SCENE", 10, 16, 0, Pattern);
}

ImageFiles Out(const HeadlessSession& session) {
  return {session.ReadFile("OUT.DAT"), session.ReadFile("OUT.HDR")};
}

const std::string kNotFound = "File not found - try again [y/n] ?";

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

// The wait status of a save of OUT run in a child process that is killed at step.
int SaveKilledAtStep(const HeadlessSession& session, int step) {
  const pid_t child = fork();
  if (child == 0) {
    DiskFaults faults;
    faults.crashAtStep = static_cast<std::uint64_t>(step);
    _exit(RunWithDiskFaults(session, kSave, faults));
  }
  int status = 0;
  EXPECT_EQ(waitpid(child, &status, 0), child);
  return status;
}

TEST(InterruptedSaves, AKilledSaveLoadsAsTheOldImageOrTheNewOne) {
  int step = 1;
  for (;; ++step) {
    HeadlessSession session;
    WriteFiles(session);
    const int status = SaveKilledAtStep(session, step);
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
    const bool failed =
        Cells(kImageRow, kDialogColumn, static_cast<int>(kWriteError.size())) == kWriteError;
    failures += failed ? 1 : 0;
    EXPECT_EQ(Out(session), failed ? OldOut() : NewOut()) << what;
    EXPECT_TRUE(LeavesNothingBehind(session)) << what;
  }
  // Every step before the record fails the save; a rename is tried again, and the
  // steps after the renames cannot take the new image back.
  EXPECT_GE(failures, 12);
}

// Killed between the renames, so that the data is new and the header old, on a disk
// whose next rename fails (a folder that has become read-only): the load says why and
// loads nothing, and once the disk is well the next load finishes the save.
TEST(InterruptedSaves, ASaveThatCannotBeFinishedLoadsNothingAndSaysWhy) {
  bool tried = false;
  for (int step = 1; step <= 40 && !tried; ++step) {
    HeadlessSession session;
    WriteFiles(session);
    const int status = SaveKilledAtStep(session, step);
    ASSERT_FALSE(WIFEXITED(status)) << "the save ended before its renames were all tried";
    const ImageFiles left = Out(session);
    if (left.data != NewOut().data || left.header != OldOut().header) continue;
    tried = true;
    DiskFaults renameFails;
    renameFails.failAtStep = 1;
    ASSERT_EQ(RunWithDiskFaults(session, kPastTitle + LoadImageKeys("OUT"), renameFails), 3);
    EXPECT_FALSE(TestSession().state.imageLoaded) << "the old header over the new data";
    EXPECT_EQ(Cells(kImageRow, kDialogColumn, static_cast<int>(kNotFound.size())), kNotFound);
    EXPECT_EQ(TheMachine().statusLine.Text(),
              "an interrupted save of OUT.HDR could not be finished: Input/output error");
    EXPECT_EQ(Out(session), left);
    ASSERT_EQ(session.Run(kPastTitle + LoadImageKeys("OUT")), 3);
    EXPECT_EQ(Out(session), NewOut());
    EXPECT_EQ(TestSession().state.imageSize.lineCount, 10);
  }
  EXPECT_TRUE(tried) << "no kill fell between the two renames";
}

// A record planted beside an image names a file of another name and a temporary
// that links elsewhere: the load refuses it and says so, and no file changes.
TEST(InterruptedSaves, APlantedRecordIsReportedAndNothingIsRenamed) {
  HeadlessSession session;
  WriteFiles(session);
  session.WriteFile("NIRSLICE.STR", "the user's LUT");
  session.WriteFile(".NIRSLICE.STR.abcdef.tmp", "planted");
  session.WriteFile(".OUT.HDR.pending",
                    "bandscope pending replacement 1\n.NIRSLICE.STR.abcdef.tmp\tNIRSLICE.STR\n");
  const ImageFiles before = Out(session);
  ASSERT_EQ(session.Run(kPastTitle + LoadImageKeys("OUT")), 3);
  EXPECT_FALSE(TestSession().state.imageLoaded);
  EXPECT_EQ(TheMachine().statusLine.Text(),
            "an interrupted save of OUT.HDR left files that are not its own: NIRSLICE.STR (not a "
            "file of this group)");
  EXPECT_EQ(session.ReadFile("NIRSLICE.STR"), "the user's LUT");
  EXPECT_EQ(session.ReadFile(".NIRSLICE.STR.abcdef.tmp"), "planted");
  EXPECT_EQ(Out(session), before);
  // A save of the name does not go ahead over it either, and says why.
  ASSERT_EQ(session.Run(kSave), 3);
  EXPECT_EQ(Cells(kImageRow, kDialogColumn, static_cast<int>(kWriteError.size())), kWriteError);
  EXPECT_EQ(Out(session), before);
  EXPECT_EQ(session.ReadFile("NIRSLICE.STR"), "the user's LUT");
}

}  // namespace
}  // namespace bandscope::testing
