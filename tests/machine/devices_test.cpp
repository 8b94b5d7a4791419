/*
 * Drives the machine's disk, printer and keyboard directly and checks what each one reports or
 * writes, then checks the code-page mapping. The device tests share the machine behind
 * TheMachine() and the process's current directory, so the fixture resets the first and moves the
 * second to a scratch directory before each test, and undoes both afterwards. Relative names such
 * as out.prn therefore land in that directory. The code-page test needs neither and runs without
 * the fixture.
 */
#include <gtest/gtest.h>

#include <fstream>
#include <iterator>

#include "machine/cp437.h"
#include "machine/machine.h"

namespace bandscope {
namespace {

namespace fs = std::filesystem;

class DeviceTest : public ::testing::Test {
 protected:
  void SetUp() override {
    ResetMachine();
    dir_ =
        fs::temp_directory_path() /
        ("bandscope-machine-" + std::to_string(::testing::UnitTest::GetInstance()->random_seed()) +
         ::testing::UnitTest::GetInstance()->current_test_info()->name());
    // A run that was cut short skips TearDown, and the same test could then find its old files
    // under this path.
    fs::remove_all(dir_);
    fs::create_directories(dir_ / "Data");
    // Saved before the move, since TearDown has to leave dir_ before removing it.
    previous_ = fs::current_path();
    fs::current_path(dir_);
  }
  void TearDown() override {
    ResetMachine();  // closes the printer sink
    fs::current_path(previous_);
    fs::remove_all(dir_);
  }
  static void Touch(const fs::path& p) { std::ofstream(p) << "x"; }
  static std::string Slurp(const fs::path& p) {
    std::ifstream in(p, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), {}};
  }

  fs::path dir_;
  fs::path previous_;
};

TEST_F(DeviceTest, NamesResolveIgnoringCaseWhenTheExactNameIsMissing) {
  Touch("SCENE.HDR");
  Touch("Data/band1.dat");
  const Disk& disk = TheMachine().disk;
  EXPECT_EQ(disk.Resolve("scene.hdr"), fs::path("SCENE.HDR"));
  EXPECT_EQ(disk.Resolve("data/BAND1.DAT"), fs::path("Data/band1.dat"));
  // The leading ./ survives the lookup, and a name with no match in either case, as new.hdr next,
  // comes back unchanged.
  EXPECT_EQ(disk.Resolve("./Scene.Hdr"), fs::path("./SCENE.HDR"));
  EXPECT_EQ(disk.Resolve("new.hdr"), fs::path("new.hdr"));
  EXPECT_TRUE(disk.Exists("Scene.hdr"));
  EXPECT_TRUE(disk.Exists("DATA"));
  EXPECT_FALSE(disk.Exists("scene.dat"));
  EXPECT_FALSE(disk.Exists(""));
}

TEST_F(DeviceTest, FreeSpaceOnlyOnTheCurrentDriveAndExactForSmallFigures) {
  Disk& disk = TheMachine().disk;
  EXPECT_EQ(disk.FreeSpace(1).sectorsPerCluster, kNoSuchDrive);
  EXPECT_EQ(disk.FreeSpace(4).sectorsPerCluster, kNoSuchDrive);
  for (std::uint64_t bytes : {0ULL, 1000ULL, 65535ULL, 131072ULL, 5000000ULL}) {
    disk.SetFreeBytesOverride(bytes);
    for (int drive : {0, kCurrentDriveNumber}) {
      const DiskInfo info = disk.FreeSpace(drive);
      const std::uint64_t reported =
          std::uint64_t{info.sectorsPerCluster} * info.bytesPerSector * info.freeClusters;
      // The figure is rounded down to whole clusters, so it may fall short by less than one
      // cluster. With 0 bytes the second check also demands a cluster size above 0.
      EXPECT_LE(reported, bytes);
      EXPECT_GT(reported + std::uint64_t{info.sectorsPerCluster} * info.bytesPerSector, bytes);
      if (bytes <= 65535) {
        EXPECT_EQ(reported, bytes);
      }
    }
  }
  disk.SetFreeBytesOverride(std::nullopt);
  EXPECT_NE(disk.FreeSpace(0).sectorsPerCluster, kNoSuchDrive);
}

TEST_F(DeviceTest, FreeSpaceComesFromTheSourceAtEachAskingUnlessOverridden) {
  Disk& disk = TheMachine().disk;
  const auto freeBytes = [&disk] {
    const DiskInfo info = disk.FreeSpace(0);
    return std::uint64_t{info.sectorsPerCluster} * info.bytesPerSector * info.freeClusters;
  };
  EXPECT_EQ(freeBytes(), 0u) << "a disk with no source has no room";
  std::uint64_t hostBytes = 4096;
  int asked = 0;
  // The lambda refers to this test's locals, so the disk must not ask it again once the body has
  // returned.
  disk.SetFreeBytesSource([&] {
    ++asked;
    return hostBytes;
  });
  EXPECT_EQ(freeBytes(), 4096u);
  hostBytes = 30000;
  EXPECT_EQ(freeBytes(), 30000u);
  disk.SetFreeBytesOverride(1000);
  EXPECT_EQ(freeBytes(), 1000u);
  EXPECT_EQ(asked, 2) << "the override leaves the source unasked";
  disk.SetFreeBytesOverride(std::nullopt);
  EXPECT_EQ(freeBytes(), 30000u);
  EXPECT_EQ(disk.FreeSpace(2).sectorsPerCluster, kNoSuchDrive) << "other drives stay absent";
}

TEST_F(DeviceTest, PrinterStreamsDeviceAndPortBytesInOrderAndFailsAfterN) {
  Printer& printer = TheMachine().printer;
  printer.SetSink("out.prn");
  // The limit counts bytes from both routes: a and b through WriteDevice and c and d through Send
  // make 4, so e is the first refused. The refused e and f stay out of the file, while the later
  // WriteDevice still adds its two.
  printer.SetFailAfter(4);
  EXPECT_EQ(printer.Init().value, PrinterStatus::kReady);
  const std::uint8_t text[] = {'a', 'b'};
  printer.WriteDevice(text, 2);
  EXPECT_EQ(printer.Send('c').value, PrinterStatus::kReady);
  EXPECT_EQ(printer.Send('d').value, PrinterStatus::kReady);
  EXPECT_EQ(printer.Send('e').value, PrinterStatus::kPaperOut);
  EXPECT_FALSE(printer.Send('f').NotBusy());
  printer.WriteDevice(text, 2);
  // Slurp reads the file through a stream of its own, so the sink's bytes have to be out first.
  printer.Flush();
  EXPECT_EQ(Slurp("out.prn"), "abcdab") << "the device still takes its bytes";
}

TEST_F(DeviceTest, PrinterThatCannotOpenItsSinkReportsAnError) {
  Printer& printer = TheMachine().printer;
  printer.SetSink("Data");  // a directory cannot be opened for writing
  EXPECT_EQ(printer.Init().value, PrinterStatus::kIoError);
  EXPECT_EQ(printer.Send('x').value, PrinterStatus::kIoError);
}

TEST_F(DeviceTest, KeyboardWithoutKeysOrSourceEndsTheSession) {
  Keyboard& keyboard = TheMachine().keyboard;
  keyboard.Push(KeyPress{'a', 30});
  EXPECT_EQ(keyboard.WaitKey().press, (KeyPress{'a', 30}));
  EXPECT_THROW(keyboard.WaitKey(), SessionEnded);
  // The call that threw is counted too.
  EXPECT_EQ(keyboard.WaitCount(), 2u);
}

TEST(Cp437Test, MapsBoxDrawingBlocksAndControlGlyphsBothWays) {
  const struct {
    std::uint8_t code;
    char32_t unicode;
  } cases[] = {{'A', U'A'},      {179, U'\u2502'}, {196, U'\u2500'}, {219, U'\u2588'},
               {220, U'\u2584'}, {223, U'\u2580'}, {1, U'\u263A'},   {127, U'\u2302'},
               {225, U'\u00DF'}, {255, U'\u00A0'}};
  for (const auto& c : cases) {
    EXPECT_EQ(Cp437ToUnicode(c.code), c.unicode) << int(c.code);
    EXPECT_EQ(UnicodeToCp437(c.unicode), c.code) << int(c.code);
  }
  // Code 0 cannot join the cases above: it shows as a space, and a space maps back to 32.
  EXPECT_EQ(Cp437ToUnicode(0), U' ');
  EXPECT_FALSE(UnicodeToCp437(U'\u4E00').has_value());
  // 0x2588 splits into the bits 0010, 010110 and 001000, which give E2, 96 and 88.
  EXPECT_EQ(EncodeUtf8(U'\u2588'), "\xE2\x96\x88");
}

}  // namespace
}  // namespace bandscope
