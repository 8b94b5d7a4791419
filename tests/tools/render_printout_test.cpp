// render_printout is `bandscope printout` under another name: the same page from the
// same stream, the same answers to a bad command line.
#include <gtest/gtest.h>

#include <string>

#include "interop/program_run.h"
#include "print/print_script.h"

namespace bandscope::testing {
namespace {

TEST(RenderPrintout, DrawsTheSamePageAsThePrintoutCommand) {
  HeadlessSession session;
  session.WriteImage("IMG", 5, 24, 0,
                     [](int line, int pixel) { return (line * 7 + pixel) * 9 % 256; });
  // This run has to come first and pass, since it leaves LPT1.PRN, the stream both programs draw
  // from, in the session's directory.
  ASSERT_EQ(session.Run(kPastTitle + LoadImageKeys("IMG") + std::string(kPrintKeys)), 3);

  // The stream is named here but left out of the command below, so equal pages also show that the
  // command's default is LPT1.PRN.
  const ProgramRun tool =
      RunIn(session.dir(), BANDSCOPE_RENDER_PRINTOUT, "--dpi 90 LPT1.PRN tool.png");
  ASSERT_EQ(tool.status, 0) << tool.err;
  const ProgramRun command =
      RunIn(session.dir(), BANDSCOPE_BINARY, "printout --dpi 90 command.png");
  ASSERT_EQ(command.status, 0) << command.err;
  const std::string page = session.ReadFile("command.png");
  // A PNG signature alone takes 8 bytes; without this check two empty pages would compare equal.
  EXPECT_GT(page.size(), 8u);
  EXPECT_EQ(session.ReadFile("tool.png"), page);

  // No page name, a well-formed line whose dpi of 20 is itself refused, and one name too many.
  for (const char* arguments : {"", "--dpi 20 out.png", "a b c"}) {
    const ProgramRun bad = RunIn(session.dir(), BANDSCOPE_RENDER_PRINTOUT, arguments);
    EXPECT_EQ(bad.status, 2) << arguments;
    EXPECT_NE(bad.err.find("[--dpi N] [STREAM] PAGE.png"), std::string::npos) << bad.err;
  }
  const ProgramRun missing = RunIn(session.dir(), BANDSCOPE_RENDER_PRINTOUT, "NOSUCH.PRN out.png");
  EXPECT_EQ(missing.status, 1);
  EXPECT_NE(missing.err.find("NOSUCH.PRN cannot be read"), std::string::npos) << missing.err;
}

}  // namespace
}  // namespace bandscope::testing
