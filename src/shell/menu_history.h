// Undo and redo at the main menu. An Enter on a main-menu item takes the state of that
// moment; at the next wait of the main menu, when anything beyond the highlight has
// changed since, that state becomes a step named for the operation. An undo or a redo
// at the main menu's wait puts a kept state back whole, highlight and all, and says so
// on the status line ("undid Smooth"); with nothing to take it does nothing.
#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "history/step_history.h"
#include "machine/machine.h"
#include "screen/key_input.h"
#include "state/app_state.h"

namespace bandscope {

class MenuHistory {
 public:
  MenuHistory(Machine& machine, AppState& state) : machine_(machine), state_(state) {}

  // Enter on a main-menu item: the state before whatever it does, named by the item.
  void BeforeItem(std::string_view itemText);
  // The operation the main loop runs for the item, which names the step instead (a
  // submenu's operation).
  void NameOperation(std::string_view itemText);
  // At each wait of the main menu: keeps the step when the item changed anything.
  void AtMenuWait();

  void Undo();
  void Redo();

  UndoSteps Steps() const { return {history_.Back(), history_.Forward()}; }
  const StepHistory& History() const { return history_; }

 private:
  ProgramState TakeNow() const;
  void PutBack(const std::optional<Step>& step, std::string_view verb);

  Machine& machine_;
  AppState& state_;
  StepHistory history_;
  std::optional<ProgramState> before_;  // taken at the last Enter, until the menu's next wait
  std::string name_;
};

}  // namespace bandscope
