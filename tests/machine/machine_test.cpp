/*
 * Dirties a machine's video memory and image banks, resets it through its holder and looks for
 * traces. The same checks run twice, first on the machine as made and then on the machine after a
 * reset. Each round ends by filling the pages and banks and calling Reset, so the second round's
 * checks see what the first left behind.
 */
#include "machine/machine.h"

#include <gtest/gtest.h>

#include <algorithm>

namespace bandscope {
namespace {

bool AllBlank(const TextPage& page) {
  return std::all_of(page.begin(), page.end(), [](const TextCell& cell) {
    return cell == TextCell{' ', 0x07};
  });
}

// Works on whatever block of bytes can be iterated, so graphics pages and image banks need not
// share a type.
template <typename Block>
bool AllZero(const Block& block) {
  return std::all_of(block.begin(), block.end(), [](std::uint8_t byte) { return byte == 0; });
}

// Every page blank or slot 0 and both banks zero, whatever the machine before held; the
// font is the one thing a reset keeps.
TEST(MachineHolder, AResetMachineIsAtPowerOnAndKeepsOnlyItsFont) {
  MachineHolder holder;
  Font font;
  font.rows['A'].fill(0x81);
  for (int round = 0; round < 2; ++round) {
    SCOPED_TRACE(round == 0 ? "first made" : "reset after every byte was written");
    const Machine& machine = holder.Get();
    const VideoMemory& memory = machine.video.Memory();
    EXPECT_EQ(memory.mode, kTextMode);
    EXPECT_EQ(memory.palette, kStandardPalette);
    for (const TextPage& page : memory.textPages) EXPECT_TRUE(AllBlank(page));
    for (const TextPage& layer : memory.graphicsText) EXPECT_TRUE(AllBlank(layer));
    for (std::size_t page = 0; page < memory.graphics.size(); ++page) {
      EXPECT_TRUE(AllZero(memory.graphics[page])) << "graphics page " << page;
    }
    for (std::size_t bank = 0; bank < machine.imageBanks.size(); ++bank) {
      EXPECT_TRUE(AllZero(machine.imageBanks[bank])) << "image bank " << bank;
    }

    Machine& used = holder.Get();
    // Set before each Reset, so the comparison after the loop sees what the last one kept.
    used.video.SetFont(font);
    VideoMemory& written = used.video.MemoryToPutBack();
    // Character and attribute both differ from a blank cell's, so clearing just one of them would
    // be noticed.
    for (TextPage& page : written.textPages) page.fill(TextCell{'x', 0x1E});
    for (TextPage& layer : written.graphicsText) layer.fill(TextCell{'y', 0x4F});
    for (std::size_t page = 0; page < written.graphics.size(); ++page) {
      written.graphics[page].fill(0x0F);
    }
    for (std::size_t bank = 0; bank < used.imageBanks.size(); ++bank) {
      used.imageBanks[bank].fill(0xA5);
    }
    holder.Reset();
  }
  EXPECT_EQ(holder.Get().video.GlyphFont().rows, font.rows);
}

}  // namespace
}  // namespace bandscope
