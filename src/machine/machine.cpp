#include "machine/machine.h"

#include <memory>
#include <optional>

namespace bandscope {
namespace {

// Made on first use: a run whose first act is ResetMachine() then builds one machine,
// not a second one beside the first.
std::unique_ptr<Machine>& Instance() {
  static std::unique_ptr<Machine> machine;
  return machine;
}

}  // namespace

Machine& TheMachine() {
  std::unique_ptr<Machine>& machine = Instance();
  if (!machine) machine = std::make_unique<Machine>();
  return *machine;
}

void ResetMachine() {
  std::unique_ptr<Machine>& machine = Instance();
  std::optional<Font> font;
  if (machine) font = machine->video.GlyphFont();
  // The old machine goes before the new one is made, so only one is ever held.
  machine.reset();
  machine = std::make_unique<Machine>();
  if (font) machine->video.SetFont(*font);
}

}  // namespace bandscope
