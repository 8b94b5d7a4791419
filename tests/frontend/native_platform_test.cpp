// What the native platform gives the machine: font files read compressed or plain,
// the machine started with the host's font, free space and program folder, where the
// programs bandscope hands over to stand, and a failed hand-over.
#include <gtest/gtest.h>
#include <zlib.h>

#include <cerrno>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "frontend/platform/console_font.h"
#include "frontend/platform/native_machine.h"
#include "frontend/platform/running_program.h"
#include "machine/machine.h"

namespace bandscope {
namespace {

namespace fs = std::filesystem;

// GoogleTest builds a new fixture for each test, so every test has a temporary folder to itself,
// and it goes away with all its files when the test ends.
class NativePlatform : public ::testing::Test {
 protected:
  NativePlatform() {
    std::string pattern = (fs::temp_directory_path() / "bandscope-platform-XXXXXX").string();
    // mkdtemp writes the real name over the X's, hence the modifiable string. If it fails, dir_
    // stays empty, and the tests that write files assert on that first, since a constructor cannot
    // end a test with a fatal assertion.
    if (::mkdtemp(pattern.data()) != nullptr) dir_ = pattern;
  }
  ~NativePlatform() override {
    // The overload with an error code does not throw on a file system error, which would end the
    // program if it left a destructor.
    std::error_code ec;
    fs::remove_all(dir_, ec);
  }

  // A PSF1 font without a table, glyph g's rows all g: character c shows glyph c.
  static std::vector<std::uint8_t> NumberedFont() {
    // The fourth byte is the glyph height, which the test with the tall font overwrites.
    std::vector<std::uint8_t> bytes = {0x36, 0x04, 0x00, kGlyphHeight};
    for (int g = 0; g < 256; ++g) {
      bytes.insert(bytes.end(), kGlyphHeight, static_cast<std::uint8_t>(g));
    }
    return bytes;
  }

  void WritePlain(const fs::path& path, const std::vector<std::uint8_t>& bytes) const {
    // The stream is a temporary, closed at the end of the statement, so the file is complete when
    // the caller reads it.
    std::ofstream(path, std::ios::binary)
        .write(reinterpret_cast<const char*>(bytes.data()),
               static_cast<std::streamsize>(bytes.size()));
  }

  void WriteGzip(const fs::path& path, const std::vector<std::uint8_t>& bytes) const {
    gzFile file = gzopen(path.c_str(), "wb");
    // A fatal assertion only returns from this helper, which must therefore be void; the calling
    // test goes on.
    ASSERT_NE(file, nullptr);
    // gzwrite returns the number of uncompressed bytes it took, so it can be compared with the
    // input size.
    EXPECT_EQ(gzwrite(file, bytes.data(), static_cast<unsigned>(bytes.size())),
              static_cast<int>(bytes.size()));
    // Writes out what is still buffered; without it the file would be cut short.
    gzclose(file);
  }

  fs::path dir_;
};

TEST_F(NativePlatform, ReadsAFontFileCompressedOrPlain) {
  ASSERT_FALSE(dir_.empty());
  WriteGzip(dir_ / "font.psf.gz", NumberedFont());
  WritePlain(dir_ / "font.psf", NumberedFont());
  for (const char* name : {"font.psf.gz", "font.psf"}) {
    std::string error;
    const std::optional<Font> font = LoadConsoleFont(dir_ / name, error);
    ASSERT_TRUE(font.has_value()) << name << ": " << error;
    // Each row of glyph c holds c, so one row is enough to tell which glyph was loaded: row 5 of
    // character 65 must be 65.
    for (int c = 1; c < 256; ++c) EXPECT_EQ(font->rows[c][5], c) << name << " " << c;
  }
}

TEST_F(NativePlatform, AFontFileThatCannotBeUsedIsNamedInTheError) {
  ASSERT_FALSE(dir_.empty());
  std::string error;
  EXPECT_FALSE(LoadConsoleFont(dir_ / "missing.psf.gz", error).has_value());
  EXPECT_NE(error.find("cannot open font"), std::string::npos) << error;
  EXPECT_NE(error.find("missing.psf.gz"), std::string::npos) << error;

  std::vector<std::uint8_t> tall = NumberedFont();
  // Changes the height in the header only; the glyph data stays as it was.
  tall[3] = 16;
  WriteGzip(dir_ / "tall.psf.gz", tall);
  // Makes sure that the text found below comes from this call and not from the one for the missing
  // file.
  error.clear();
  EXPECT_FALSE(LoadConsoleFont(dir_ / "tall.psf.gz", error).has_value());
  EXPECT_NE(error.find("not an 8 x 14 font"), std::string::npos) << error;
  EXPECT_NE(error.find("tall.psf.gz"), std::string::npos) << error;
}

TEST_F(NativePlatform, StartsTheMachineWithTheHostsFontFreeSpaceAndProgramFolder) {
  // A stale folder on the shared machine, which the start has to replace.
  TheMachine().programFolder = "/left/by/an/earlier/run";
  std::string error;
  ASSERT_TRUE(StartNativeMachine(error)) << error;
  const Machine& machine = TheMachine();
  for (int y = 0; y < kGlyphHeight; ++y) {
    EXPECT_EQ(machine.video.GlyphFont().rows[0xDB][y], 0xFF) << "the full block, row " << y;
  }
  const DiskInfo info = machine.disk.FreeSpace(0);
  EXPECT_GT(info.freeClusters, 0) << "the file system of the current directory has room";
  // program_invocation_short_name is the C library's name for the running program, so the folder
  // must be the one this very test program stands in.
  EXPECT_TRUE(fs::is_regular_file(machine.programFolder / program_invocation_short_name))
      << machine.programFolder;
  // The machine is shared by the whole process; a test that runs later must not find the host's
  // state in it.
  ResetMachine();
}

// Only the ending libexec/bandscope is exchanged for bin, after dots in the path are resolved. One
// of the two names alone is not enough: /usr/libexec/other and /srv/bandscope come back unchanged.
TEST(RunningProgram, AProgramInstalledInLibexecHasTheCommandsFolderAsItsOwn) {
  const struct {
    const char* executableFolder;
    const char* commandFolder;
  } cases[] = {
      {"/usr/libexec/bandscope", "/usr/bin"},
      {"/opt/x/libexec/bandscope", "/opt/x/bin"},
      {"/opt/x/libexec/../libexec/bandscope", "/opt/x/bin"},
      {"/usr/bin", "/usr/bin"},
      {"/work/build", "/work/build"},
      {"/usr/libexec/other", "/usr/libexec/other"},
      {"/libexec/bandscope", "/bin"},
      {"/srv/bandscope", "/srv/bandscope"},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(CommandFolderOf(c.executableFolder), fs::path(c.commandFolder)) << c.executableFolder;
  }
}

TEST_F(NativePlatform, AHandedOverProgramIsBesideTheCommandOrInItsLibexecFolder) {
  ASSERT_FALSE(dir_.empty());
  const fs::path bin = dir_ / "bin";
  fs::create_directories(bin);
  // Nothing exists at either place yet, and the answer is still the libexec path.
  EXPECT_EQ(CompanionProgramIn(bin, "bandscope-window"),
            dir_ / "libexec" / "bandscope" / "bandscope-window");
  // The file is not made executable: being there is enough for the one beside the command to win.
  std::ofstream(bin / "bandscope-window") << "#!/bin/sh\n";
  EXPECT_EQ(CompanionProgramIn(bin, "bandscope-window"), bin / "bandscope-window");
}

TEST_F(NativePlatform, AFailedHandOverReturnsTheReasonAndTheProcessGoesOn) {
  ASSERT_FALSE(dir_.empty());
  // The argument list takes pointers to modifiable characters and ends with a null pointer.
  char name[] = "absent-program";
  char* argv[] = {name, nullptr};
  // A hand-over that worked would replace the test program itself, so the path must name a file
  // that is not there.
  EXPECT_EQ(ReplaceProcess(dir_ / name, argv), std::strerror(ENOENT));
}

}  // namespace
}  // namespace bandscope
