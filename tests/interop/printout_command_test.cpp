// `bandscope printout`: what "Print image." sent to LPT1.PRN drawn as a PNG page, and
// the command line and failures of the subcommand as the built program answers them.
#include "interop/printout_command.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <tuple>

#include "print/print_script.h"
#include "print/printer_stream.h"
#include "program_run.h"
#include "support/png_reader.h"

namespace bandscope::testing {
namespace {

namespace fs = std::filesystem;

constexpr int kLines = 8;
constexpr int kWidth = 40;

// Dark (slot 0, solid cells) in the top left and the bottom right quarters, bright
// (slot 15, one dot a cell) in the others.
int Quarters(int line, int pixel) {
  return (line < kLines / 2) == (pixel < kWidth / 2) ? 0 : 255;
}

ProgramRun Bandscope(const HeadlessSession& session, const std::string& arguments) {
  return RunIn(session.dir(), BANDSCOPE_BINARY, arguments);
}

// Prints the quarters image headless into the session's LPT1.PRN.
void PrintQuarters(HeadlessSession& session) {
  session.WriteImage("IMG", kLines, kWidth, 0, Quarters);
  ASSERT_EQ(session.Run(kPastTitle + LoadImageKeys("IMG") + std::string(kPrintKeys)), 3);
  ASSERT_TRUE(session.HasFile(kPrinterStreamFile));
}

// The share of inked (black) pixels in the rectangle [left, right) x [top, bottom).
double InkShare(const RgbPicture& page, int left, int right, int top, int bottom) {
  int inked = 0;
  for (int y = top; y < bottom; ++y) {
    for (int x = left; x < right; ++x) {
      const std::size_t at = (static_cast<std::size_t>(y) * page.width + x) * 3;
      inked += page.rgb[at] == 0 ? 1 : 0;
    }
  }
  return static_cast<double>(inked) / ((right - left) * (bottom - top));
}

int FirstInkedRow(const RgbPicture& page) {
  for (int y = 0; y < page.height; ++y) {
    if (InkShare(page, 0, page.width, y, y + 1) > 0) return y;
  }
  return page.height;
}

TEST(PrintoutCommand, PrintedImageBecomesAPageWithDotsWhereTheImageIsDark) {
  HeadlessSession session;
  PrintQuarters(session);
  const ProgramRun run = Bandscope(session, "printout page.png");
  ASSERT_EQ(run.status, 0) << run.err;
  EXPECT_EQ(run.err, "");
  const RgbPicture page = ReadPngRgb(session.dir() / "page.png");
  ASSERT_FALSE(page.rgb.empty());
  EXPECT_NE(run.out.find("wrote page.png: " + std::to_string(page.width) + " x " +
                         std::to_string(page.height) + " pixels"),
            std::string::npos)
      << run.out;

  constexpr int kDpi = kDefaultPageDpi;
  EXPECT_EQ(page.width, kPageWidthColumns / kColumnsPerInch * kDpi);
  // A pixel is a cell of 4 dot columns; an image line is a row of cells 13/216 inch high.
  constexpr int kCellWidth = 4 * kDpi / kColumnsPerInch;
  constexpr double kLinePitch = 13.0 * kDpi / kVerticalUnitsPerInch;
  const int top = FirstInkedRow(page);
  const int middle = top + static_cast<int>(kLines / 2 * kLinePitch);
  const int bottom = top + static_cast<int>(kLines * kLinePitch);
  const int half = kWidth / 2 * kCellWidth;
  ASSERT_LT(bottom, page.height);
  for (const auto& [rowsFrom, rowsTo, darkFrom] :
       {std::tuple{top, middle, 0}, std::tuple{middle, bottom, half}}) {
    const int brightFrom = half - darkFrom;
    SCOPED_TRACE("rows " + std::to_string(rowsFrom) + " to " + std::to_string(rowsTo));
    EXPECT_GT(InkShare(page, darkFrom, darkFrom + half, rowsFrom, rowsTo), 0.4);
    const double bright = InkShare(page, brightFrom, brightFrom + half, rowsFrom, rowsTo);
    EXPECT_GT(bright, 0.0);
    EXPECT_LT(bright, 0.1);
  }
  // Right of the image's 40 cells the paper stays white.
  EXPECT_EQ(InkShare(page, 2 * half, page.width, top, bottom), 0.0);
}

TEST(PrintoutCommand, NamedStreamAtAnotherResolution) {
  HeadlessSession session;
  PrintQuarters(session);
  fs::rename(session.dir() / kPrinterStreamFile, session.dir() / "first.prn");
  const ProgramRun coarse = Bandscope(session, "printout --dpi 180 first.prn coarse.png");
  ASSERT_EQ(coarse.status, 0) << coarse.err;
  const ProgramRun fine = Bandscope(session, "printout first.prn fine.png");
  ASSERT_EQ(fine.status, 0) << fine.err;
  const RgbPicture coarsePage = ReadPngRgb(session.dir() / "coarse.png");
  const RgbPicture finePage = ReadPngRgb(session.dir() / "fine.png");
  EXPECT_EQ(coarsePage.width, 8 * 180);
  EXPECT_EQ(finePage.width, 2 * coarsePage.width);
  EXPECT_NEAR(finePage.height, 2 * coarsePage.height, 1);
  EXPECT_NE(coarse.out.find("8.0 x "), std::string::npos) << coarse.out;
  EXPECT_NE(coarse.out.find(" inches at 180 dpi"), std::string::npos) << coarse.out;
}

TEST(PrintoutCommand, BadCommandLinesAreStatusTwoAndWriteNothing) {
  HeadlessSession session;
  session.WriteFile(kPrinterStreamFile, std::string("\x1bK\x01\x00\xff", 5));
  const struct {
    const char* arguments;
    const char* message;
  } bad[] = {
      {"printout", "printout: needs [STREAM] PAGE.png, but got none"},
      {"printout LPT1.PRN p.png extra", "printout: needs [STREAM] PAGE.png, but got 3 operands"},
      {"printout --dpi 59 p.png", "--dpi: the resolution must be 60 to 1200 dpi"},
      {"printout --dpi 1201 p.png", "--dpi: the resolution must be 60 to 1200 dpi"},
      {"printout --dpi x p.png", "--dpi: \"x\" is not a whole number"},
      {"printout p.png --dpi", "--dpi: a value is missing"},
      {"printout --scale 2 p.png", "bad option or value: --scale"},
  };
  for (const auto& c : bad) {
    const ProgramRun run = Bandscope(session, c.arguments);
    EXPECT_EQ(run.status, 2) << c.arguments;
    EXPECT_NE(run.err.find(c.message), std::string::npos) << c.arguments << ": " << run.err;
    EXPECT_FALSE(session.HasFile("p.png")) << c.arguments;
  }
  const ProgramRun help = Bandscope(session, "printout --help");
  EXPECT_EQ(help.status, 0);
  EXPECT_NE(help.out.find("bandscope printout [--dpi N] [STREAM] PAGE.png"), std::string::npos);
  // The limits the usage names are the page's.
  EXPECT_EQ(Bandscope(session, "printout --dpi 60 p.png").status, 0);
  EXPECT_EQ(Bandscope(session, "printout --dpi 1200 p.png").status, 0);
}

TEST(PrintoutCommand, StreamsThatCannotBeDrawnAreStatusOneAndLeaveThePage) {
  HeadlessSession session;
  session.WriteFile("page.png", std::string("the page before"));
  const auto expectFailure = [&](const std::string& arguments, const std::string& message) {
    const ProgramRun run = Bandscope(session, arguments);
    EXPECT_EQ(run.status, 1) << arguments;
    EXPECT_EQ(run.err, "bandscope printout: " + message + "\n") << arguments;
    EXPECT_EQ(run.out, "") << arguments;
    EXPECT_EQ(session.ReadFile("page.png"), "the page before") << arguments;
  };
  expectFailure("printout page.png", "LPT1.PRN cannot be read: No such file or directory");
  session.WriteFile(kPrinterStreamFile, std::string());
  expectFailure("printout page.png", "LPT1.PRN is empty: nothing has been printed");
  fs::create_directory(session.dir() / "folder.prn");
  expectFailure("printout folder.prn page.png", "folder.prn cannot be read: is a directory");

  // The size limit: a stream of exactly the limit is drawn, one byte more is refused.
  std::string carriageReturns(kMaxPrinterStreamBytes, '\r');
  session.WriteFile("limit.prn", carriageReturns);
  EXPECT_EQ(Bandscope(session, "printout limit.prn limit.png").status, 0);
  EXPECT_TRUE(session.HasFile("limit.png"));
  carriageReturns.push_back('\r');
  session.WriteFile("over.prn", carriageReturns);
  expectFailure("printout over.prn page.png",
                "over.prn holds more than 16 MiB (printouts are appended to it): delete it and "
                "print again");

  // Paper fed at the finest resolution: the page would be too large to hold.
  session.WriteFile("feed.prn", std::string(1000, '\n'));
  const ProgramRun tooLarge = Bandscope(session, "printout --dpi 1200 feed.prn page.png");
  EXPECT_EQ(tooLarge.status, 1);
  EXPECT_NE(tooLarge.err.find("try a lower --dpi"), std::string::npos) << tooLarge.err;
  EXPECT_EQ(session.ReadFile("page.png"), "the page before");

  // Streams within the size limit that would print past the stated bounds: every
  // byte a line feed at the widest spacing, a form feed, or a column of eight dots.
  const std::string widest = std::string(
      "\x1b"
      "3\xff",
      3);
  session.WriteFile("miles.prn", widest + std::string(kMaxPrinterStreamBytes - 3, '\n'));
  expectFailure("printout miles.prn page.png",
                "miles.prn runs past 1000 inches of paper, more than a page is drawn from: delete "
                "it and print again");
  session.WriteFile("pages.prn", std::string(kMaxPrinterStreamBytes, '\f'));
  expectFailure("printout pages.prn page.png",
                "pages.prn runs past 1000 inches of paper, more than a page is drawn from: delete "
                "it and print again");
  std::string columns;
  while (columns.size() + 65539 <= kMaxPrinterStreamBytes) {
    columns += std::string("\x1bL\xff\xff", 4) + std::string(65535, '\xff');
  }
  session.WriteFile("dots.prn", columns);
  expectFailure("printout dots.prn page.png",
                "dots.prn prints more than 8388608 dots, more than a page is drawn from: delete it "
                "and print again");

  // A page that cannot be written: the stream is read, nothing is left behind.
  session.WriteFile(kPrinterStreamFile, std::string("\x1bK\x01\x00\xff", 5));
  const ProgramRun unwritable = Bandscope(session, "printout no-such-folder/page.png");
  EXPECT_EQ(unwritable.status, 1);
  EXPECT_EQ(unwritable.err.find("bandscope printout: cannot write no-such-folder/page.png: "), 0u)
      << unwritable.err;
  EXPECT_FALSE(fs::exists(session.dir() / "no-such-folder"));
}

}  // namespace
}  // namespace bandscope::testing
