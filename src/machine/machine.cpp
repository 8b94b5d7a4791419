#include "machine/machine.h"

#include <memory>

namespace bandscope {
namespace {

std::unique_ptr<Machine>& Instance() {
  static std::unique_ptr<Machine> machine = std::make_unique<Machine>();
  return machine;
}

}  // namespace

Machine& TheMachine() { return *Instance(); }

void ResetMachine() {
  const Font font = Instance()->video.GlyphFont();
  Instance() = std::make_unique<Machine>();
  Instance()->video.SetFont(font);
}

}  // namespace bandscope
