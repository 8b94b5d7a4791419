// Runs one display operation on a fresh machine from a key script (the headless
// script syntax), with an image placed in the ImageStore as loading leaves it. The
// run ends when the operation returns or when the script runs out at a key wait; the
// machine and the state are then as they were at that moment.
#pragma once

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <string_view>

#include "frontend/headless/headless_key_source.h"
#include "machine/machine.h"
#include "screen/image_store.h"
#include "state/app_state.h"

namespace bandscope::testing {

class OperationHarness : public ::testing::Test {
 protected:
  OperationHarness() {
    ResetMachine();
    for (int r = 1; r <= kScreenRows; ++r)
      state.rowOffsets[r] = static_cast<std::int16_t>((r - 1) * 80);
  }

  // Stores lines x width pixels given by pixel(line, p) (0-based) and shows all of it.
  template <typename PixelFn>
  void StoreImage(int lines, int width, PixelFn pixel) {
    std::array<std::uint8_t, kMaxLineLength> row{};
    for (int l = 0; l < lines; ++l) {
      for (int p = 0; p < width; ++p) row[p] = static_cast<std::uint8_t>(pixel(l, p));
      StoreImageRow(row, l, width);
    }
    state.imageSize = {static_cast<std::int16_t>(lines), static_cast<std::int16_t>(width),
                       static_cast<std::int16_t>((width - 1) / 4 + 1)};
    state.displayArea = {1,
                         static_cast<std::int16_t>(lines),
                         1,
                         static_cast<std::int16_t>(width),
                         static_cast<std::int16_t>((640 - width) / 16 * 8),
                         static_cast<std::int16_t>(32 + (256 - lines) / 2),
                         0,
                         0};
    state.displayArea.originLeft = state.displayArea.areaLeft;
    state.displayArea.originTop = state.displayArea.areaTop;
    state.histogramArea.firstLine = -1;
    state.imageLoaded = true;
  }

  // Runs op(state) on the script; true when the operation returned by itself.
  template <typename Operation>
  bool Run(Operation op, std::string_view script) {
    const auto error = CheckKeyScript(script);
    EXPECT_FALSE(error.has_value()) << error->Describe();
    HeadlessKeySource source(std::string(script), std::filesystem::temp_directory_path(), state);
    TheMachine().keyboard.SetSource(&source);
    const unsigned long beepsBefore = TheMachine().bell.Rings();
    bool returned = true;
    try {
      op(state);
    } catch (const SessionEnded&) {
      returned = false;
    }
    TheMachine().keyboard.SetSource(nullptr);
    beeps = static_cast<int>(TheMachine().bell.Rings() - beepsBefore);
    return returned;
  }

  // The slot of pixel x on 1-based pixel row `row` of a graphics page.
  static int Slot(int page, int x, int row) {
    return TheMachine().video.Graphics(page)[(row - 1) * 640 + x];
  }
  // count characters of the text layer of a page from (row, column).
  static std::string Text(int page, int row, int column, int count) {
    std::string text;
    for (int c = column; c < column + count; ++c) {
      text += static_cast<char>(TheMachine().video.Cell(page, row, c).character);
    }
    return text;
  }
  static int Attribute(int page, int row, int column) {
    return TheMachine().video.Cell(page, row, column).attribute;
  }

  AppState state;
  int beeps = 0;
};

}  // namespace bandscope::testing
