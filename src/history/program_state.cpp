/*
 * Copies the program's state out of the machine into a value, puts such a value back, compares two
 * of them and measures their memory. Taking a state compares each large part with the same part of
 * an earlier state and shares the earlier block when they are equal. Graphics pages are packed
 * first, so they are compared in packed form. Putting back copies out of the blocks and leaves
 * them untouched, so one block can serve several states. The comparison and the byte count both
 * make use of this sharing through the block addresses.
 */
#include "history/program_state.h"

#include <algorithm>
#include <set>
#include <utility>

namespace bandscope {
namespace {

constexpr std::uint8_t kSlotMask = 0x0F;
constexpr int kSlotBits = 4;

KeptGraphicsPage KeepGraphicsPage(const GraphicsPage& page) {
  KeptGraphicsPage kept;
  // One pixel above 15 makes the whole page be kept unpacked, since four bits could not hold it.
  kept.packed =
      std::all_of(page.begin(), page.end(), [](std::uint8_t p) { return p <= kSlotMask; });
  if (!kept.packed) {
    kept.bytes.assign(page.begin(), page.end());
    return kept;
  }
  // Two pixels go into each byte, which relies on the page having an even number of pixels.
  kept.bytes.resize(page.size() / 2);
  for (std::size_t i = 0; i < kept.bytes.size(); ++i) {
    // The even pixel takes the low four bits and the odd one the high four: pixels 3 and 10 give
    // 0xA3.
    kept.bytes[i] = static_cast<std::uint8_t>(page[2 * i] | (page[2 * i + 1] << kSlotBits));
  }
  return kept;
}

void PutBackGraphicsPage(const KeptGraphicsPage& kept, GraphicsPage& page) {
  if (!kept.packed) {
    std::copy(kept.bytes.begin(), kept.bytes.end(), page.begin());
    return;
  }
  // The reverse of the packing: 0xA3 gives 3 from the low bits, then 10 from the high bits.
  for (std::size_t i = 0; i < kept.bytes.size(); ++i) {
    page[2 * i] = kept.bytes[i] & kSlotMask;
    page[2 * i + 1] = static_cast<std::uint8_t>(kept.bytes[i] >> kSlotBits);
  }
}

// The block of like when it equals live, else a new block holding a copy of live. The
// copy is made where it is kept, never on the stack: a block can be larger than a
// small stack.
template <typename Block>
std::shared_ptr<const Block> Share(const Block& live, const std::shared_ptr<const Block>* like) {
  // Contents are compared, not addresses, because live is the machine's own memory. Without an
  // earlier state, or with an empty pointer in it, a new block is made.
  if (like != nullptr && *like && **like == live) return *like;
  return std::make_shared<const Block>(live);
}

// A kept graphics page is made for the state, so it moves into its block.
std::shared_ptr<const KeptGraphicsPage> Share(KeptGraphicsPage kept,
                                              const std::shared_ptr<const KeptGraphicsPage>* like) {
  if (like != nullptr && *like && **like == kept) return *like;
  return std::make_shared<const KeptGraphicsPage>(std::move(kept));
}

// The end column is exclusive: a run at column 5 of length 3 covers columns 5, 6 and 7.
bool InRun(const CellRun& run, int page, int row, int column) {
  return run.page == page && run.row == row && column >= run.column &&
         column < run.column + run.length;
}

template <typename Block>
bool SameBlock(const std::shared_ptr<const Block>& a, const std::shared_ptr<const Block>& b) {
  // Equal addresses settle it without reading the blocks, the usual case for states that share.
  // Two empty pointers are the same; one empty and one set are not.
  return a == b || (a && b && *a == *b);
}

// Equal, or differing only in the attributes of the cells of aside that lie on page.
bool SameTextPage(const std::shared_ptr<const TextPage>& a,
                  const std::shared_ptr<const TextPage>& b, int page,
                  std::span<const CellRun> aside) {
  // Past this test both pointers are dereferenced, so both must be set, as TakeProgramState leaves
  // them.
  if (SameBlock(a, b)) return true;
  for (int row = 0; row < kTextRows; ++row) {
    for (int column = 0; column < kTextColumns; ++column) {
      const std::size_t cell = static_cast<std::size_t>(row * kTextColumns + column);
      const TextCell& cellA = (*a)[cell];
      const TextCell& cellB = (*b)[cell];
      if (cellA == cellB) continue;
      // A changed character counts even inside a run of aside; only attributes can be left out.
      if (cellA.character != cellB.character) return false;
      const bool setAside = std::any_of(aside.begin(), aside.end(), [&](const CellRun& run) {
        return InRun(run, page, row, column);
      });
      if (!setAside) return false;
    }
  }
  return true;
}

std::size_t BlockBytes(const TextPage&) {
  return sizeof(TextPage);
}
std::size_t BlockBytes(const MemoryBank&) {
  return sizeof(MemoryBank);
}
std::size_t BlockBytes(const KeptGraphicsPage& page) {
  // The vector's bytes lie outside the struct, so they are added by capacity, which is the room
  // really held.
  return sizeof(KeptGraphicsPage) + page.bytes.capacity();
}

}  // namespace

ProgramState TakeProgramState(const Machine& machine, const AppState& app,
                              const ProgramState* like) {
  const VideoMemory& memory = machine.video.Memory();
  ProgramState state;
  state.app = app;
  state.statusImage = machine.statusLine.Image();
  state.mode = memory.mode;
  state.displayedPage = memory.displayedPage;
  state.cursorVisible = memory.cursorVisible;
  state.cursors = memory.cursors;
  state.palette = memory.palette;
  for (std::size_t page = 0; page < state.textPages.size(); ++page) {
    state.textPages[page] =
        Share(memory.textPages[page], like != nullptr ? &like->textPages[page] : nullptr);
  }
  for (std::size_t page = 0; page < state.graphicsText.size(); ++page) {
    state.graphicsText[page] =
        Share(memory.graphicsText[page], like != nullptr ? &like->graphicsText[page] : nullptr);
  }
  for (std::size_t page = 0; page < state.graphics.size(); ++page) {
    // The page is packed before Share can compare it, so a temporary copy is made even when the
    // earlier block is then reused.
    state.graphics[page] = Share(KeepGraphicsPage(memory.graphics[page]),
                                 like != nullptr ? &like->graphics[page] : nullptr);
  }
  for (std::size_t bank = 0; bank < state.imageBanks.size(); ++bank) {
    state.imageBanks[bank] =
        Share(machine.imageBanks[bank], like != nullptr ? &like->imageBanks[bank] : nullptr);
  }
  return state;
}

// Every block pointer of state must be set, so a default-constructed ProgramState cannot be put
// back. The state itself is only read and can be put back again later.
void PutBackProgramState(const ProgramState& state, Machine& machine, AppState& app) {
  app = state.app;
  machine.statusLine.SetImage(state.statusImage);
  VideoMemory& memory = machine.video.MemoryToPutBack();
  memory.mode = state.mode;
  memory.displayedPage = state.displayedPage;
  memory.cursorVisible = state.cursorVisible;
  memory.cursors = state.cursors;
  memory.palette = state.palette;
  for (std::size_t page = 0; page < state.textPages.size(); ++page) {
    memory.textPages[page] = *state.textPages[page];
  }
  for (std::size_t page = 0; page < state.graphicsText.size(); ++page) {
    memory.graphicsText[page] = *state.graphicsText[page];
  }
  for (std::size_t page = 0; page < state.graphics.size(); ++page) {
    PutBackGraphicsPage(*state.graphics[page], memory.graphics[page]);
  }
  for (std::size_t bank = 0; bank < state.imageBanks.size(); ++bank) {
    machine.imageBanks[bank] = *state.imageBanks[bank];
  }
}

bool SameProgramState(const ProgramState& a, const ProgramState& b,
                      std::span<const CellRun> aside) {
  // A copy of the application state is given b's selection, so that the whole-value comparison
  // below ignores that one field.
  AppState appA = a.app;
  appA.selection = b.app.selection;
  if (!(appA == b.app) || a.statusImage != b.statusImage || a.mode != b.mode ||
      a.displayedPage != b.displayedPage || a.cursorVisible != b.cursorVisible ||
      a.cursors != b.cursors || a.palette != b.palette) {
    return false;
  }
  for (std::size_t page = 0; page < a.graphics.size(); ++page) {
    if (!SameBlock(a.graphics[page], b.graphics[page])) return false;
  }
  for (std::size_t bank = 0; bank < a.imageBanks.size(); ++bank) {
    if (!SameBlock(a.imageBanks[bank], b.imageBanks[bank])) return false;
  }
  // The text layers of the graphics pages must match exactly; aside applies to the text pages
  // only.
  for (std::size_t page = 0; page < a.graphicsText.size(); ++page) {
    if (!SameBlock(a.graphicsText[page], b.graphicsText[page])) return false;
  }
  for (std::size_t page = 0; page < a.textPages.size(); ++page) {
    // The page number goes along so that a run is applied only to the page it names.
    if (!SameTextPage(a.textPages[page], b.textPages[page], static_cast<int>(page), aside)) {
      return false;
    }
  }
  return true;
}

std::size_t HeldBytes(std::span<const ProgramState* const> states) {
  std::set<const void*> counted;
  std::size_t bytes = 0;
  const auto count = [&](const auto& block) {
    // insert reports true only for an address not seen before, so a block shared by many states
    // adds its size once. Empty pointers add nothing.
    if (block && counted.insert(block.get()).second) bytes += BlockBytes(*block);
  };
  for (const ProgramState* state : states) {
    bytes += sizeof(ProgramState) + state->statusImage.capacity();
    for (const auto& page : state->textPages) count(page);
    for (const auto& page : state->graphicsText) count(page);
    for (const auto& page : state->graphics) count(page);
    for (const auto& bank : state->imageBanks) count(bank);
  }
  return bytes;
}

}  // namespace bandscope
