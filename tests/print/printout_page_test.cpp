// Seeing a printout: the printer stream read into dots, and the page drawn from them.
#include "print/printout_page.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "print/printer_stream.h"

namespace bandscope {
namespace {

std::vector<std::uint8_t> Bytes(const std::string& text) {
  return std::vector<std::uint8_t>(text.begin(), text.end());
}

// Two cell rows of the printout's kind: a black cell and a slot-15 cell, then below
// them one slot-15 cell, then the closing record.
const std::string kKnownStream = std::string(
                                     "\r\n\x1b"
                                     "3\x0d\x1bK\x08\x00",
                                     9) +
                                 std::string("\x0F\x0F\x0F\x0F\x00\x00\x04\x00", 8) +
                                 std::string(
                                     "\r\n\x1b"
                                     "3\x0d\x1bK\x04\x00",
                                     9) +
                                 std::string("\x00\x00\x04\x00", 4) +
                                 "\r\n\x1b"
                                 "2";

// The low four bits are the four lowest of the eight pins, 3/216 inch apart; the first
// line advance moves down the default 36/216 before the spacing becomes 13/216.
TEST(PrinterStream, KnownStreamGivesItsDots) {
  const Printout printout = InterpretPrinterStream(Bytes(kKnownStream));
  std::vector<PrintedDot> expected;
  const int firstRow = 36;
  for (int column = 0; column < 4; ++column) {
    for (int pin = 4; pin < 8; ++pin) expected.push_back({2 * column, firstRow + 3 * pin});
  }
  expected.push_back({2 * 6, firstRow + 3 * 5});       // bit 2 of column 7
  expected.push_back({2 * 2, firstRow + 13 + 3 * 5});  // the row below, column 3
  EXPECT_EQ(printout.dots, expected);
  EXPECT_EQ(printout.widthHalfColumns, 2 * kPageWidthColumns);
  // The closing record's line feed still used 13/216; the paper ends below it.
  EXPECT_EQ(printout.heightUnits, firstRow + 13 + 13 + 24);
}

TEST(PrinterStream, SpacingCommandsAndTextMoveTheHead) {
  // ESC A 12: 12/72 inch; text moves 1/10 inch without printing; ESC L is double density.
  const std::string stream = std::string(
                                 "\x1b"
                                 "A\x0c\n",
                                 4) +
                             "ab" + std::string("\x1bL\x02\x00\x80\x80", 6) + "\r" +
                             std::string(
                                 "\x1b"
                                 "2\n\x1bK\x01\x00\x01",
                                 9);
  const Printout printout = InterpretPrinterStream(Bytes(stream));
  const std::vector<PrintedDot> expected = {{24, 36}, {25, 36}, {0, 36 + 36 + 21}};
  EXPECT_EQ(printout.dots, expected);
}

TEST(PrinterStream, StreamsCutShortOrWithoutCommandsAreHarmless) {
  for (const std::string& stream : {std::string(), std::string("\x1b"), std::string("\x1bK"),
                                    std::string("\x1bK\x05"), std::string("\x1bK\xff\xff\x0f", 5),
                                    std::string("\x1b"
                                                "3")}) {
    const Printout printout = InterpretPrinterStream(Bytes(stream));
    EXPECT_LE(printout.dots.size(), 4u);
    EXPECT_EQ(printout.widthHalfColumns, 2 * kPageWidthColumns);
  }
  // A bit image wider than the carriage widens the page.
  const std::string wide = "\x1bK" + std::string("\x20\x03", 2) + std::string(800, '\x01');
  EXPECT_EQ(InterpretPrinterStream(Bytes(wide)).widthHalfColumns, 2 * 800);
}

// Whether the pixel under the point (x, y), in pixels, is inked.
bool InkAt(const GreyPage& page, double x, double y) {
  return page.At(static_cast<int>(x), static_cast<int>(y)) == 0;
}

TEST(PrintoutPage, DotsAreBlackDiscsOnWhitePaper) {
  constexpr int kDpi = 720;
  std::string error;
  const auto page = RenderPrintoutPage(InterpretPrinterStream(Bytes(kKnownStream)), kDpi, error);
  ASSERT_TRUE(page) << error;
  // 8 inches across; 86/216 inch down.
  EXPECT_EQ(page->width, 8 * kDpi);
  EXPECT_EQ(page->height, 86 * kDpi / 216 + 1);
  // At 720 dpi a dot column is 12 pixels wide, a pin row 10 high, a dot 10 across.
  const double radius = kDpi / 144.0;
  const auto centreX = [](int column) { return (column + 0.5) * kDpi / 60.0; };
  const auto centreY = [](int units) { return (units + 1.5) * kDpi / 216.0; };
  const int top = 36 + 12;  // the fifth pin of the first row
  for (int column = 0; column < 4; ++column) {
    for (int pin = 0; pin < 4; ++pin) {
      EXPECT_TRUE(InkAt(*page, centreX(column), centreY(top + 3 * pin))) << column << pin;
    }
    // The black cell is solid down each column: neighbouring pins touch.
    EXPECT_TRUE(InkAt(*page, centreX(column), centreY(top) + 0.8 * 10));
  }
  // Columns are 1/60 inch apart, wider than a dot: a thin white gap between them.
  EXPECT_FALSE(InkAt(*page, centreX(0) + 6, centreY(top)));
  // The slot-15 cell prints one round dot; its neighbours stay white.
  const double x = centreX(6);
  const double y = centreY(top + 3);
  EXPECT_TRUE(InkAt(*page, x, y));
  EXPECT_TRUE(InkAt(*page, x + 0.8 * radius, y));
  EXPECT_TRUE(InkAt(*page, x, y - 0.8 * radius));
  EXPECT_FALSE(InkAt(*page, x + 0.8 * radius, y - 0.8 * radius)) << "round, not square";
  EXPECT_FALSE(InkAt(*page, centreX(5), y));
  EXPECT_FALSE(InkAt(*page, centreX(7), y));
  EXPECT_FALSE(InkAt(*page, x, centreY(top + 3 * 3)));
  // The row below starts 13/216 inch lower.
  EXPECT_TRUE(InkAt(*page, centreX(2), centreY(top + 13 + 3)));
  EXPECT_FALSE(InkAt(*page, centreX(2), centreY(top + 13 + 9)));
  // Far from any dot the paper is white.
  EXPECT_EQ(page->At(page->width - 1, page->height - 1), 255);
  EXPECT_EQ(page->At(0, 0), 255);
  std::size_t inked = 0;
  for (const std::uint8_t p : page->pixels) inked += p == 0 ? 1 : 0;
  // 18 dots of about pi x 5 x 5 pixels each.
  EXPECT_GT(inked, 18u * 70);
  EXPECT_LT(inked, 18u * 90);
}

TEST(PrintoutPage, ResolutionLimits) {
  std::string error;
  const Printout printout = InterpretPrinterStream(Bytes(kKnownStream));
  EXPECT_FALSE(RenderPrintoutPage(printout, 10, error));
  EXPECT_FALSE(error.empty());
  const auto coarse = RenderPrintoutPage(printout, 60, error);
  ASSERT_TRUE(coarse) << error;
  EXPECT_EQ(coarse->width, 480);
  // A stream that feeds miles of paper is refused rather than drawn.
  const std::string feed(200000, '\n');
  error.clear();
  EXPECT_FALSE(RenderPrintoutPage(InterpretPrinterStream(Bytes(feed)), 1200, error));
  EXPECT_NE(error.find("--dpi"), std::string::npos);
}

}  // namespace
}  // namespace bandscope
