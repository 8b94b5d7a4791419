#include "machine/machine.h"

#include <optional>
#include <stdexcept>

namespace bandscope {
namespace {

// The holder the calling thread's MachineBinding names; each thread starts with none.
thread_local MachineHolder* boundHolder = nullptr;

MachineHolder& BoundHolder() {
  if (boundHolder == nullptr)
    throw std::logic_error("no bandscope machine is bound to this thread");
  return *boundHolder;
}

}  // namespace

Machine& MachineHolder::Get() {
  if (!machine_) machine_ = std::make_unique<Machine>();
  return *machine_;
}

void MachineHolder::Reset() {
  std::optional<Font> font;
  if (machine_) font = machine_->video.GlyphFont();
  // The old machine goes before the new one is made, so only one is ever held.
  machine_.reset();
  machine_ = std::make_unique<Machine>();
  if (font) machine_->video.SetFont(*font);
}

MachineBinding::MachineBinding(MachineHolder& holder) : previous_(boundHolder) {
  boundHolder = &holder;
}

MachineBinding::~MachineBinding() {
  boundHolder = previous_;
}

Machine& TheMachine() {
  return BoundHolder().Get();
}

void ResetMachine() {
  BoundHolder().Reset();
}

}  // namespace bandscope
