/*
 * Turns each Enter on the main menu into at most one undo step. BeforeItem takes the state,
 * NameOperation may rename it, and the next AtMenuWait compares it with the present state and
 * either keeps or drops it. Undo and Redo hand the present state to the history and put back the
 * one they get.
 */
#include "shell/menu_history.h"

#include <array>
#include <utility>

#include "shell/operation_table.h"

namespace bandscope {
namespace {

// "Smooth." as the menu shows it, "Smooth" on the status line.
std::string StepName(std::string_view itemText) {
  if (!itemText.empty() && itemText.back() == '.') itemText.remove_suffix(1);
  return std::string(itemText);
}

// The cells of a main-menu item, whose attribute is its highlight.
CellRun ItemCells(MenuSelection item) {
  const auto texts = MenuTexts(Menu::kMain);
  // Submenu codes lie above 16 and have no cells here, so they give an empty run.
  if (item < 1 || item > static_cast<int>(texts.size())) return {};
  const MenuItemText& text = texts[static_cast<std::size_t>(item - 1)];
  return {0, text.row, text.column, static_cast<int>(text.text.size())};
}

}  // namespace

void MenuHistory::BeforeItem(std::string_view itemText) {
  before_ = TakeNow();
  name_ = StepName(itemText);
}

void MenuHistory::NameOperation(std::string_view itemText) {
  name_ = StepName(itemText);
}

void MenuHistory::AtMenuWait() {
  if (!before_) return;
  ProgramState before = *std::move(before_);
  // A moved-from optional still holds a value; without the reset the next wait would compare
  // again.
  before_.reset();
  const ProgramState now = TakeProgramState(machine_, state_, &before);
  // Both highlights are set aside, since the selection may differ between the two states.
  const std::array aside = {ItemCells(before.app.selection), ItemCells(now.app.selection)};
  if (!SameProgramState(before, now, aside)) history_.Keep(std::move(before), std::move(name_));
}

void MenuHistory::Undo() {
  // PutBack dereferences the step unchecked, so the count is tested first.
  if (history_.Back() > 0) PutBack(history_.Undo(TakeNow()), "undid ");
}

void MenuHistory::Redo() {
  if (history_.Forward() > 0) PutBack(history_.Redo(TakeNow()), "redid ");
}

ProgramState MenuHistory::TakeNow() const {
  return TakeProgramState(machine_, state_, history_.Newest());
}

void MenuHistory::PutBack(const std::optional<Step>& step, std::string_view verb) {
  PutBackProgramState(step->state, machine_, state_);
  machine_.statusLine.SetEvent(std::string(verb) + step->name);
}

}  // namespace bandscope
