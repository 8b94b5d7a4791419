// The steps an undo can take back and a redo forward again. A step is the program's
// state before an operation, named for it; undoing it keeps the state it replaces
// for a redo. At most kMaxSteps are kept, and fewer once they hold more than
// kMaxHeldBytes, the oldest dropped first; the largest step (every page and both image
// banks changed, about 400 KB) still lets kMinSteps fit. Keeping a new step drops the
// undone ones, whose future the new operation has replaced.
#pragma once

#include <cstddef>
#include <deque>
#include <optional>
#include <string>

#include "history/program_state.h"

namespace bandscope {

struct Step {
  ProgramState state;
  std::string name;  // the operation that left this state, as the menu names it
};

class StepHistory {
 public:
  static constexpr std::size_t kMaxSteps = 100;
  static constexpr std::size_t kMinSteps = 64;
  static constexpr std::size_t kMaxHeldBytes = std::size_t{32} << 20;

  // The state before the operation called name, which has changed it.
  void Keep(ProgramState before, std::string name);

  // The step to put back, with now kept for the redo; nothing when there is none.
  std::optional<Step> Undo(ProgramState now);
  // The step to put back, with now kept for another undo; nothing when there is none.
  std::optional<Step> Redo(ProgramState now);

  int Back() const { return static_cast<int>(back_.size()); }
  int Forward() const { return static_cast<int>(forward_.size()); }

  // The most recent state it keeps, for a new state to share its blocks with.
  const ProgramState* Newest() const;

  // The memory the kept states hold, each shared block once.
  std::size_t HeldBytes() const;

 private:
  std::deque<Step> back_;     // the newest last
  std::deque<Step> forward_;  // the next redo last
};

}  // namespace bandscope
