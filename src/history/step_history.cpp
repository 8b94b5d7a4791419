/*
 * Keeps undo and redo as two stacks of states with the newest at the back. Undo and redo are one
 * move in opposite directions: a step leaves one stack and the current state goes onto the other.
 */
#include "history/step_history.h"

#include <utility>
#include <vector>

namespace bandscope {
namespace {

std::optional<Step> Move(std::deque<Step>& from, std::deque<Step>& to, ProgramState now) {
  if (from.empty()) return std::nullopt;
  Step step = std::move(from.back());
  from.pop_back();
  // The name is copied, as the returned step needs it too.
  to.push_back({std::move(now), step.name});
  return step;
}

}  // namespace

void StepHistory::Keep(ProgramState before, std::string name) {
  forward_.clear();
  back_.push_back({std::move(before), std::move(name)});
  // Memory alone never cuts the undo steps below kMinSteps; kMaxSteps holds regardless of size.
  while (back_.size() > kMaxSteps || (back_.size() > kMinSteps && HeldBytes() > kMaxHeldBytes)) {
    back_.pop_front();
  }
}

std::optional<Step> StepHistory::Undo(ProgramState now) {
  return Move(back_, forward_, std::move(now));
}

std::optional<Step> StepHistory::Redo(ProgramState now) {
  return Move(forward_, back_, std::move(now));
}

const ProgramState* StepHistory::Newest() const {
  if (!back_.empty()) return &back_.back().state;
  return forward_.empty() ? nullptr : &forward_.back().state;
}

std::size_t StepHistory::HeldBytes() const {
  std::vector<const ProgramState*> states;
  for (const Step& step : back_) states.push_back(&step.state);
  for (const Step& step : forward_) states.push_back(&step.state);
  return bandscope::HeldBytes(states) + sizeof(*this);
}

}  // namespace bandscope
