// What the main loop does around the operations it starts: the histogram cache is
// invalidated after the filters, and subimage runs only on an accepted rectangle.
#include <gtest/gtest.h>

#include <string>

#include "shell_script.h"
#include "state/app_state.h"

namespace bandscope::testing {
namespace {

constexpr int kScriptRanOut = 3;

// Load, display, count the histogram and leave it, so that histogramArea is valid.
std::string WithHistogramCounted() {
  return std::string(kPastTitle) + LoadImageKeys("SCENE") + ChooseItem(selection::kDisplayImage) +
         " " + ChooseItem(selection::kHistogram) + "<Esc>";
}

class FilterDispatch : public ::testing::TestWithParam<MenuSelection> {};

TEST_P(FilterDispatch, InvalidatesTheHistogramAfterTheFilter) {
  HeadlessSession session;
  WriteSmallImage(session);
  EXPECT_EQ(session.Run(WithHistogramCounted()), kScriptRanOut);
  ASSERT_EQ(TestSession().state.histogramArea.firstLine, 1);
  // The filter shows its result and waits for a key; then the menu is back.
  EXPECT_EQ(session.Run(WithHistogramCounted() + ChooseItem(GetParam()) + " "), kScriptRanOut);
  EXPECT_EQ(TestSession().state.histogramArea.firstLine, -1);
  EXPECT_EQ(TextAt(2, 30, 19), " M A I N   M E N U ");
}

INSTANTIATE_TEST_SUITE_P(Filters, FilterDispatch,
                         ::testing::Values(selection::kSmooth, selection::kGradients));

TEST(AreaDispatch, SubimageRunsOnlyOnAnAcceptedRectangle) {
  HeadlessSession session;
  WriteSmallImage(session);
  const std::string toSubimage = std::string(kPastTitle) + LoadImageKeys("SCENE") +
                                 ChooseItem(selection::kDisplayImage) + " " +
                                 ChooseItem(selection::kSubimage);
  EXPECT_EQ(session.Run(toSubimage), kScriptRanOut);
  const DisplayArea before = TestSession().state.displayArea;
  EXPECT_EQ(session.Run(toSubimage + "<Esc>"), kScriptRanOut);
  EXPECT_EQ(TestSession().state.displayArea, before);
  EXPECT_EQ(TextAt(2, 30, 19), " M A I N   M E N U ");
}

}  // namespace
}  // namespace bandscope::testing
