// Band ratio marks its rectangle on the 256 x 256 scattergram square, whatever part
// of the image is displayed.
#include <gtest/gtest.h>

#include <initializer_list>
#include <string>

#include "machine/machine.h"
#include "ops/select_area.h"

namespace bandscope {
namespace {

constexpr KeyPress kUpKey{0, 72};
constexpr KeyPress kDownKey{0, 80};
constexpr KeyPress kLeftKey{0, 75};
constexpr KeyPress kRightKey{0, 77};
constexpr KeyPress kSpaceKey{32, 57};
constexpr KeyPress kEscKey{27, 1};

AppState StateWithSmallImage() {
  AppState state;
  for (int r = 1; r <= kScreenRows; ++r)
    state.rowOffsets[r] = static_cast<std::int16_t>((r - 1) * 80);
  state.displayArea = {1, 30, 1, 40, 304, 145, 304, 145};
  state.imageSize = {30, 40, 10};
  return state;
}

void Push(std::initializer_list<KeyPress> keys) {
  for (const KeyPress k : keys) TheMachine().keyboard.Push(k);
}

struct SquareCase {
  const char* name;
  bool scrollLock;  // moves the second corner
  AreaRect expected;
};

class SelectAreaSquare : public ::testing::TestWithParam<SquareCase> {};

// Both corners start on the square's corners (191, 32) and (446, 287): the two outward
// moves beep, the inward one moves; displayArea is the image's again afterwards.
TEST_P(SelectAreaSquare, CornersStayOnTheSquare) {
  const SquareCase& c = GetParam();
  ResetMachine();
  AppState state = StateWithSmallImage();
  const DisplayArea before = state.displayArea;
  state.areaRect = {191, 32, 446, 287};
  TheMachine().keyboard.Toggles().scroll = c.scrollLock;
  if (c.scrollLock) {
    Push({kRightKey, kDownKey, kLeftKey, kSpaceKey, kEscKey});
  } else {
    Push({kLeftKey, kUpKey, kRightKey, kSpaceKey, kEscKey});
  }
  EXPECT_FALSE(SelectArea(state, 4));
  EXPECT_EQ(TheMachine().bell.Rings(), 2u);
  EXPECT_EQ(state.areaRect.x1, c.expected.x1);
  EXPECT_EQ(state.areaRect.y1, c.expected.y1);
  EXPECT_EQ(state.areaRect.x2, c.expected.x2);
  EXPECT_EQ(state.areaRect.y2, c.expected.y2);
  EXPECT_EQ(state.displayArea, before);
}

INSTANTIATE_TEST_SUITE_P(Corners, SelectAreaSquare,
                         ::testing::Values(SquareCase{"First", false, {192, 32, 446, 287}},
                                           SquareCase{"Second", true, {191, 32, 445, 287}}),
                         [](const auto& test) { return std::string(test.param.name); });

}  // namespace
}  // namespace bandscope
