/*
 * Checks number formatting, file lookup, free disk space and the printer. The two formatters are
 * tested as plain functions. The other tests use a fixture that gives each one a temporary
 * directory, and they reach disk, printer and keyboard through the shared TheMachine(). Printed
 * bytes go to a sink file in that directory and are read back once a flush or a key wait has
 * pushed them out of the printer's buffer.
 */
#include "screen/device_services.h"

#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>

#include "screen/key_input.h"
#include "screen_fixture.h"

namespace bandscope::testing {
namespace {

namespace fs = std::filesystem;

TEST(FormatTest, FormatInt3RightAlignsWithBlanks) {
  const std::pair<int, const char*> cases[] = {{0, "  0"},   {7, "  7"},   {10, " 10"},
                                               {42, " 42"},  {100, "100"}, {105, "105"},
                                               {255, "255"}, {999, "999"}};
  for (const auto& [value, text] : cases) EXPECT_EQ(FormatInt3(value), text) << value;
}

TEST(FormatTest, FormatInt6RightAlignsWithBlanks) {
  // 100200 and 255999 fill all six places, so no blank is left in front of them.
  const std::pair<std::int32_t, const char*> cases[] = {{0, "     0"},      {9, "     9"},
                                                        {10, "    10"},     {1000, "  1000"},
                                                        {100200, "100200"}, {255999, "255999"}};
  for (const auto& [value, text] : cases) EXPECT_EQ(FormatInt6(value), text) << value;
}

class DeviceServicesTest : public ScreenTest {
 protected:
  void SetUp() override {
    ScreenTest::SetUp();
    // The process id and the test name keep directories apart when several test processes run at
    // once.
    dir_ = fs::temp_directory_path() /
           ("screen_devices_" + std::to_string(::getpid()) + "_" +
            ::testing::UnitTest::GetInstance()->current_test_info()->name());
    fs::create_directories(dir_);
  }
  void TearDown() override {
    TheMachine().printer.SetSink("LPT1.PRN");  // closes the sink before the directory goes
    fs::remove_all(dir_);
  }
  std::string In(const std::string& name) const { return (dir_ / name).string(); }
  fs::path dir_;
};

TEST_F(DeviceServicesTest, FileExistsTakesTheFirstLengthCharacters) {
  // Created in upper case but looked up in lower case, so the lookup has to ignore case even where
  // the file system does not.
  std::ofstream(dir_ / "SCENE.HDR") << "x";
  const std::string name = In("scene.hdr");
  const std::string padded = name + "   ";
  EXPECT_TRUE(FileExists(static_cast<int>(name.size()), name));
  EXPECT_TRUE(FileExists(static_cast<int>(name.size()), padded));
  EXPECT_FALSE(FileExists(static_cast<int>(padded.size()), padded));  // blanks are part of it
  // One character fewer asks for "scene.hd", which does not exist.
  EXPECT_FALSE(FileExists(static_cast<int>(name.size()) - 1, name));
  // A length past the end of the text takes the whole text; zero or a negative length names no
  // file.
  EXPECT_TRUE(FileExists(1000, name));
  EXPECT_FALSE(FileExists(0, name));
  EXPECT_FALSE(FileExists(-3, name));
}

TEST_F(DeviceServicesTest, FileExistsIsTrueForADirectoryAndFalseOnErrors) {
  const std::string dir = dir_.string();
  EXPECT_TRUE(FileExists(static_cast<int>(dir.size()), dir));
  const std::string withNul = In("a") + std::string(1, '\0') + "b";
  EXPECT_FALSE(FileExists(static_cast<int>(withNul.size()), withNul));
  // "plain" is a regular file, so looking below it is an error and not a simple miss; the answer
  // must still be false, not an exception.
  const std::string throughFile = In("plain/inner");
  std::ofstream(dir_ / "plain") << "x";
  EXPECT_FALSE(FileExists(static_cast<int>(throughFile.size()), throughFile));
}

TEST_F(DeviceServicesTest, DiskFreeSpaceOfCurrentAndMissingDrives) {
  // With the override the expected figure does not depend on the real disk.
  TheMachine().disk.SetFreeBytesOverride(1048576);
  const DiskInfo current = GetDiskFreeSpace(0);
  EXPECT_EQ(FreeBytes(current), 1048576u);
  EXPECT_EQ(GetDiskFreeSpace(2).sectorsPerCluster, kNoSuchDrive);
}

TEST_F(DeviceServicesTest, PrinterPortAndDeviceShareOneStream) {
  TheMachine().printer.SetSink(dir_ / "out.prn");
  EXPECT_EQ(InitPrinter(), PrinterStatus::kReady);
  EXPECT_EQ(PrintChar('A'), PrinterStatus::kReady);
  // Sent between two port writes, so the file also shows that both routes keep their order.
  WritePrinterDevice("\r\n xy");
  EXPECT_EQ(PrintChar(0x1B), PrinterStatus::kReady);
  TheMachine().printer.Flush();
  std::ifstream in(dir_ / "out.prn", std::ios::binary);
  const std::string bytes{std::istreambuf_iterator<char>(in), {}};
  EXPECT_EQ(bytes, "A\r\n xy\x1b");
}

// The printer buffers its bytes; every key wait hands them to the file, so a run ended
// in a wait (here the keys running out) leaves all of them, whether or not a key was
// already there to read.
TEST_F(DeviceServicesTest, PrintedBytesReachTheFileAtEveryKeyWait) {
  std::string printed;
  for (int line = 0; line < 20; ++line) {
    printed += "\r\n\x1bK";
    // The pattern starts 7 values further on in each line, so a lost or swapped line would show.
    // The whole text is 20 x 904 = 18080 bytes.
    for (int i = 0; i < 900; ++i) printed += static_cast<char>((line * 7 + i) % 256);
  }
  for (const bool keyQueued : {true, false}) {
    const fs::path sink = dir_ / (keyQueued ? "queued.prn" : "none.prn");
    TheMachine().printer.SetSink(sink);
    WritePrinterDevice(std::string_view(printed).substr(0, 3));
    for (const char c : printed.substr(3))
      ASSERT_EQ(PrintChar(static_cast<std::uint8_t>(c)), PrinterStatus::kReady);
    if (keyQueued) {
      TheMachine().keyboard.Push(KeyPress{'a', 30});
      EXPECT_EQ(ReadMenuKey(MenuReadMode::kAnyKey), 'a');
    } else {
      EXPECT_THROW(ReadActionKey(ActionReadMode::kAnyKey), SessionEnded);
    }
    // Flush is not called here, and the sink is still open: the key wait alone must have written
    // everything.
    std::ifstream in(sink, std::ios::binary);
    EXPECT_EQ(std::string(std::istreambuf_iterator<char>(in), {}), printed) << keyQueued;
  }
}

TEST_F(DeviceServicesTest, PrinterTroubleShowsInTheStatus) {
  TheMachine().printer.SetSink(dir_ / "out.prn");
  // One byte is accepted and the next finds the paper out; initialising afterwards reports that
  // state and does not clear it.
  TheMachine().printer.SetFailAfter(1);
  EXPECT_EQ(PrintChar('A'), PrinterStatus::kReady);
  EXPECT_EQ(PrintChar('B'), PrinterStatus::kPaperOut);
  EXPECT_EQ(InitPrinter(), PrinterStatus::kPaperOut);
}

}  // namespace
}  // namespace bandscope::testing
