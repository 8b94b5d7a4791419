// A fresh machine for each service test, and short ways to look at it.
#pragma once

#include <gtest/gtest.h>

#include <cstdint>
#include <string>

#include "machine/machine.h"

namespace bandscope::testing {

class ScreenTest : public ::testing::Test {
 protected:
  void SetUp() override { ResetMachine(); }

  static Video& video() { return TheMachine().video; }
  static std::uint8_t& Pixel(int page, int x, int y) {
    return video().Graphics(page)[static_cast<std::size_t>(y * kGraphicsWidth + x)];
  }
  static int RowOffset(int y) { return 80 * y; }
  static std::uint8_t Char(int page, int row, int column) {
    return video().Cell(page, row, column).character;
  }
  static std::uint8_t Attr(int page, int row, int column) {
    return video().Cell(page, row, column).attribute;
  }
  // The characters of columns first..first+count-1 of a row.
  static std::string Text(int page, int row, int first, int count) {
    std::string text;
    for (int c = first; c < first + count; ++c)
      text.push_back(static_cast<char>(Char(page, row, c)));
    return text;
  }
};

}  // namespace bandscope::testing
