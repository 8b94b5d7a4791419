// Reading only regular files, never blocking on a FIFO, and within stated sizes.
#include "host/checked_read.h"

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <sstream>

#include "host_fixture.h"

namespace bandscope::testing {
namespace {

namespace fs = std::filesystem;

TEST(CheckedRead, OpensRegularFilesOnlyAndNeverBlocks) {
  TempFolder folder;
  folder.Write("FILE", "bytes");
  fs::create_directory(folder / "FOLDER");
  // Nothing ever opens the writing end of this FIFO, so a plain blocking open for reading would
  // wait forever; if OpenRegularFile lost that protection, the test would hang here instead of
  // failing an expectation.
  ASSERT_EQ(::mkfifo((folder / "FIFO").c_str(), 0600), 0);
  fs::create_symlink(folder / "FILE", folder / "LINK");
  const std::pair<fs::path, bool> kCases[] = {
      {folder / "FILE", true},  {folder / "LINK", true}, {folder / "FOLDER", false},
      {folder / "FIFO", false}, {"/dev/zero", false},    {folder / "missing", false},
  };
  for (const auto& [path, opens] : kCases) {
    std::string why;
    EXPECT_EQ(OpenRegularFile(path, &why) != nullptr, opens) << path;
    // The reason is tied to the result in both directions: a refusal has to explain itself, and a
    // successful open has to leave the string empty.
    EXPECT_EQ(why.empty(), opens) << path << ": " << why;
  }
}

TEST(CheckedRead, WholeFilesAreReadUpToTheirLimit) {
  TempFolder folder;
  folder.Write("TEN", "0123456789");
  std::string text;
  EXPECT_EQ(ReadWholeFile(folder / "TEN", 10, text), ReadResult::kRead);
  EXPECT_EQ(text, "0123456789");
  std::string why;
  // The text still holds the ten digits of the read above, so the emptiness check below proves
  // that a refused read clears what the caller passed in. The limit is inclusive: ten bytes pass
  // at 10 and fail at 9.
  EXPECT_EQ(ReadWholeFile(folder / "TEN", 9, text, &why), ReadResult::kTooLarge);
  EXPECT_TRUE(text.empty());
  EXPECT_NE(why.find("9 bytes"), std::string::npos) << why;
  // The device never ends, so it must be turned away for its type before its length matters;
  // kTooLarge here would mean that it had been opened and read.
  EXPECT_EQ(ReadWholeFile("/dev/zero", 9, text), ReadResult::kCannotOpen);
  std::istringstream stream("0123456789");
  EXPECT_EQ(ReadWholeStream(stream, 9, text), ReadResult::kTooLarge);
}

TEST(CheckedRead, FirstLinesAreBounded) {
  const std::string eighty(80, 'x');
  struct Case {
    std::string text;
    LineResult result;
    std::string line;
  };
  // With the limit of 80 used below, one '\r' may follow a full line without counting against it
  // and stays in the result, while any other 81st character makes the line too long. A refused
  // line comes back empty.
  const Case kCases[] = {
      {"", LineResult::kNoLine, ""},
      {"\n", LineResult::kLine, ""},
      {"abc", LineResult::kLine, "abc"},
      {"abc\r\nmore", LineResult::kLine, "abc\r"},
      {eighty, LineResult::kLine, eighty},
      {eighty + "\r\n", LineResult::kLine, eighty + "\r"},
      {eighty + "\r", LineResult::kLine, eighty + "\r"},
      {eighty + "y\n", LineResult::kTooLong, ""},
      {eighty + "yz", LineResult::kTooLong, ""},
      {std::string(100000, 'x'), LineResult::kTooLong, ""},
  };
  for (const Case& c : kCases) {
    std::istringstream in(c.text);
    std::string line;
    EXPECT_EQ(ReadBoundedLine(in, 80, line), c.result) << c.text.size() << " characters";
    EXPECT_EQ(line, c.line);
    // No more is read than the line and its line end can take.
    const std::streamoff at = in.tellg();
    // tellg gives -1 once the stream has hit its end, and the whole text then counts as consumed.
    // The bound is 80 characters plus "\r\n", so the 100000-character case passes only if reading
    // stopped early.
    EXPECT_LE(at < 0 ? static_cast<std::streamoff>(c.text.size()) : at, 82);
  }
}

}  // namespace
}  // namespace bandscope::testing
