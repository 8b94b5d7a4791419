// A printer that goes off line after N bytes, wherever N falls: in a row record, in
// the dot columns, in the legend, in a later strip. The strip stops there, its
// closing record still goes out, nothing more is printed and the program goes on.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "print/print_script.h"

namespace bandscope::testing {
namespace {

constexpr int kLines = 3;
constexpr int kWidth = 150;                 // a strip of 100, the legend, a strip of 50
constexpr std::size_t kRowRecordBytes = 9;  // CR LF ESC "3" 13 ESC "K" nL nH

int Level(int line, int pixel) {
  return (line * 40 + pixel * 2) % 256;
}

std::string Print(HeadlessSession& session) {
  session.WriteImage("IMG", kLines, kWidth, 0, Level);
  EXPECT_EQ(session.Run(kPastTitle + LoadImageKeys("IMG") + std::string(kPrintKeys)), 3);
  return session.ReadFile("LPT1.PRN");
}

TEST(PrinterFaults, TheStripEndsWithItsClosingRecordWhereverTheFaultFalls) {
  HeadlessSession healthy;
  const std::string full = Print(healthy);
  const std::size_t strip = kLines * (kRowRecordBytes + 400) + kClosingRecord.size();
  const std::size_t legend = 5 * (kRowRecordBytes + 64) + kClosingRecord.size();
  ASSERT_EQ(full.size(), strip + legend + kLines * (kRowRecordBytes + 200) + kClosingRecord.size());

  const std::size_t faults[] = {
      0,                                        // before the first byte
      4,                                        // inside the first row record
      kRowRecordBytes + 1,                      // after the first dot column
      kRowRecordBytes + 400 + 3,                // in the second row's record
      strip + 40,                               // in the legend
      strip + legend + kRowRecordBytes + 7,     // in the last strip
      full.size() - kClosingRecord.size() - 1,  // at the last dot column
  };
  for (const std::size_t after : faults) {
    HeadlessSession faulty;
    faulty.printerFailAfter = after;
    const std::string stream = Print(faulty);
    // The bytes taken are the healthy printout's, then the closing record and no more.
    ASSERT_GE(stream.size(), kClosingRecord.size()) << after;
    const std::size_t taken = stream.size() - kClosingRecord.size();
    EXPECT_EQ(stream.substr(taken), kClosingRecord) << after;
    EXPECT_EQ(stream.substr(0, taken), full.substr(0, taken)) << after;
    // Port bytes stop at the fault; a row record, sent through the device, is whole.
    EXPECT_GE(taken, after) << after;
    EXPECT_LE(taken, std::max(after, kRowRecordBytes) + kRowRecordBytes) << after;
    EXPECT_LT(stream.size(), full.size()) << after;
    // After the printout the main loop waits for its key, then the menu comes back.
    EXPECT_EQ(faulty.Run(kPastTitle + LoadImageKeys("IMG") + std::string(kPrintKeys) +
                         "<Space><Shot menu>"),
              3);
    EXPECT_NE(faulty.ReadFile("menu.txt").find("Print image."), std::string::npos) << after;
  }
}

// A link planted as the printer file is not followed: the printer is off line, the
// file the link points to stays as it was, and the program goes on.
TEST(PrinterFaults, APrinterFileThatIsALinkIsNotWrittenThrough) {
  HeadlessSession session;
  HeadlessSession elsewhere;
  elsewhere.WriteFile("victim", "precious");
  std::filesystem::create_symlink(elsewhere.dir() / "victim", session.dir() / "LPT1.PRN");
  session.WriteImage("IMG", kLines, kWidth, 0, Level);
  EXPECT_EQ(session.Run(kPastTitle + LoadImageKeys("IMG") + std::string(kPrintKeys) +
                        "<Space><Shot menu>"),
            3);
  EXPECT_EQ(elsewhere.ReadFile("victim"), "precious");
  EXPECT_NE(session.ReadFile("menu.txt").find("Print image."), std::string::npos);
}

}  // namespace
}  // namespace bandscope::testing
