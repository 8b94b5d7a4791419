// The window's bell keeps its audio device open only around its tones: SDL runs a
// thread for an open device, feeding it silence, which a waiting program would pay for.
// Tried on SDL's dummy audio driver, which plays like a real device but makes no sound.
#include "frontend/sdl/window_bell.h"

#include <SDL.h>
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <iterator>

namespace bandscope {
namespace {

long ThreadCount() {
  const std::filesystem::directory_iterator tasks("/proc/self/task");
  return static_cast<long>(std::distance(begin(tasks), end(tasks)));
}

// Asks the bell to close its device as a waiting window would, long after the tone,
// until it has (the dummy driver takes the tone's own length to play it).
bool ClosesOnceQuiet(WindowBell& bell) {
  for (int tries = 0; tries < 300; ++tries) {
    if (!bell.CloseWhenQuiet(SDL_GetTicks64() + 60000)) return true;
    SDL_Delay(10);
  }
  return false;
}

TEST(WindowBell, OpensItsDeviceForATuneAndClosesItWhenQuiet) {
  setenv("SDL_AUDIODRIVER", "dummy", 1);
  const long before = ThreadCount();
  WindowBell bell;
  ASSERT_TRUE(bell.HasAudio()) << SDL_GetError();
  EXPECT_EQ(ThreadCount(), before) << "no audio thread before the first ring";
  EXPECT_EQ(bell.CloseWhenQuiet(SDL_GetTicks64()), std::nullopt);

  bell.Ring();
  EXPECT_GT(ThreadCount(), before) << "the tone plays on the device's thread";
  const auto untilClosed = bell.CloseWhenQuiet(SDL_GetTicks64());
  ASSERT_TRUE(untilClosed.has_value());
  EXPECT_GT(*untilClosed, 0u);

  ASSERT_TRUE(ClosesOnceQuiet(bell));
  EXPECT_EQ(ThreadCount(), before) << "the device's thread ends with it";

  // A later ring opens the device again.
  bell.Ring();
  EXPECT_GT(ThreadCount(), before);
  EXPECT_TRUE(ClosesOnceQuiet(bell));
}

}  // namespace
}  // namespace bandscope
