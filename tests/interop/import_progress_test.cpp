/*
 * Captures what ImportProgress writes to standard output for a list of done fractions, and checks
 * that it stays silent unless it has a terminal and its delay has passed.
 */
#include "interop/import_progress.h"

#include <gtest/gtest.h>

#include <chrono>
#include <cstdio>
#include <string>

namespace bandscope {
namespace {

using namespace std::chrono_literals;

// What GDAL's progress line printed while the reports were made.
std::string Printed(ImportProgress& progress, std::initializer_list<double> reports) {
  ::testing::internal::CaptureStdout();
  for (const double done : reports) progress.Report(done);
  std::fflush(stdout);
  return ::testing::internal::GetCapturedStdout();
}

TEST(ImportProgress, ShowsHowFarOnATerminalOnceTheImportHasTakenAWhile) {
  // With no delay the first report is already late enough.
  ImportProgress slow(true, 0s);
  EXPECT_EQ(Printed(slow, {0.25, 0.5, 1.0}),
            "0...10...20...30...40...50...60...70...80...90...100 - done.\n");
}

TEST(ImportProgress, StaysQuietOffATerminalAndWhileTheImportIsQuick) {
  ImportProgress offTerminal(false, 0s);
  EXPECT_EQ(Printed(offTerminal, {0.5, 1.0}), "");
  // An hour cannot pass during the test, so even the final report of 1.0 prints nothing.
  ImportProgress quick(true, 1h);
  EXPECT_EQ(Printed(quick, {0.5, 1.0}), "");
}

}  // namespace
}  // namespace bandscope
