// The printout as the printer receives it, read back into its records, and the keys
// that load an image and print it.
#pragma once

#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "print/print_image.h"
#include "support/headless_session.h"
#include "support/menu_keys.h"

namespace bandscope::testing {

// Loads the LUT or palette name and moves back to item 1.
inline std::string LoadLutKeys(std::string_view name) {
  return ChooseItem(selection::kLoadLut) + std::string(name) + "<Enter>" +
         KeysToItem(selection::kLoadImage, selection::kLoadLut);
}
inline std::string LoadPaletteKeys(std::string_view name) {
  return ChooseItem(selection::kLoadPalette) + std::string(name) + "<Enter>" +
         KeysToItem(selection::kLoadImage, selection::kLoadPalette);
}
// "Print image." from item 1; the program then waits for one key.
inline const std::string kPrintKeys = ChooseItem(selection::kPrintImage);

inline const std::string kRowRecordStart =
    "\r\n\x1b"
    "3\x0d\x1bK";
inline const std::string kClosingRecord =
    "\r\n\x1b"
    "2";

// One bit-image row: its dot columns.
using PrintedRow = std::vector<std::uint8_t>;
// A strip or the legend: its rows, ended by the closing record.
using PrintedBlock = std::vector<PrintedRow>;

// Splits a printer stream made only of row records with their columns and closing
// records; anything else is a test failure. A block cut short by the end of the
// stream is still returned, without a closing record.
inline std::vector<PrintedBlock> ReadBlocks(const std::string& stream) {
  std::vector<PrintedBlock> blocks(1);
  std::size_t at = 0;
  while (at < stream.size()) {
    if (stream.compare(at, kClosingRecord.size(), kClosingRecord) == 0) {
      at += kClosingRecord.size();
      blocks.emplace_back();
      continue;
    }
    if (stream.compare(at, kRowRecordStart.size(), kRowRecordStart) != 0 ||
        at + kRowRecordStart.size() + 2 > stream.size()) {
      ADD_FAILURE() << "unexpected bytes at offset " << at;
      break;
    }
    at += kRowRecordStart.size();
    const std::size_t columns =
        static_cast<std::uint8_t>(stream[at]) + 256u * static_cast<std::uint8_t>(stream[at + 1]);
    at += 2;
    const std::size_t available = std::min(columns, stream.size() - at);
    blocks.back().emplace_back(stream.begin() + static_cast<std::ptrdiff_t>(at),
                               stream.begin() + static_cast<std::ptrdiff_t>(at + available));
    at += available;
  }
  if (blocks.back().empty()) blocks.pop_back();
  return blocks;
}

// The dot columns of cells of the given slots, in order.
inline PrintedRow Cells(const std::vector<int>& slots) {
  PrintedRow row;
  for (const int slot : slots) {
    const ShadeCell& cell = ShadePattern(slot);
    row.insert(row.end(), cell.begin(), cell.end());
  }
  return row;
}

}  // namespace bandscope::testing
