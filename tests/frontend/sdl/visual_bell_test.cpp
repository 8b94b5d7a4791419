// The visual bell's flash, at times given by the test: a ring lights the title from the
// moment it is next set, for kFlashMs, and rings during a flash make it last.
#include "frontend/sdl/visual_bell.h"

#include <gtest/gtest.h>

#include <optional>

namespace bandscope {
namespace {

constexpr std::uint64_t kFlash = VisualBell::kFlashMs;

TEST(VisualBell, ARingLightsTheTitleFromWhenItIsNextSet) {
  VisualBell bell;
  EXPECT_FALSE(bell.LitAt(1000));
  EXPECT_EQ(bell.MsUntilDark(1000), std::nullopt);
  bell.Ring();
  // The program went on for a while before the window was drawn again.
  EXPECT_TRUE(bell.LitAt(5000));
  EXPECT_EQ(bell.MsUntilDark(5000), kFlash);
  EXPECT_TRUE(bell.LitAt(5000 + kFlash - 1));
  EXPECT_EQ(bell.MsUntilDark(5000 + kFlash - 1), 1u);
  EXPECT_FALSE(bell.LitAt(5000 + kFlash));
  EXPECT_EQ(bell.MsUntilDark(5000 + kFlash), std::nullopt);
}

TEST(VisualBell, RingsDuringAFlashMakeItLast) {
  VisualBell bell;
  bell.Ring();
  EXPECT_TRUE(bell.LitAt(0));
  bell.Ring();
  bell.Ring();
  EXPECT_TRUE(bell.LitAt(100));
  EXPECT_TRUE(bell.LitAt(100 + kFlash - 1));
  EXPECT_FALSE(bell.LitAt(100 + kFlash));
}

}  // namespace
}  // namespace bandscope
