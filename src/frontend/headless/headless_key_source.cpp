#include "frontend/headless/headless_key_source.h"

#include <iostream>
#include <string>
#include <utility>

#include "frontend/headless/snapshot.h"
#include "machine/machine.h"

namespace bandscope {
namespace {

// The status of a script that ran out while the program waited for a key.
constexpr int kScriptRanOut = 3;

}  // namespace

HeadlessKeySource::HeadlessKeySource(std::string script, std::filesystem::path shotsDir,
                                     const AppState& state)
    : player_(std::move(script)), shotsDir_(std::move(shotsDir)), state_(state) {
}

void HeadlessKeySource::PlayUntilKey() {
  player_.PlayUntilKey([this](const ShotRequest& shot) { TakeSnapshot(shot); });
}

KeyPress HeadlessKeySource::NextKey() {
  const auto press = player_.NextPress([this](const ShotRequest& shot) { TakeSnapshot(shot); });
  if (!press) throw SessionEnded{kScriptRanOut};
  return *press;
}

// A snapshot that cannot be written is reported and the run goes on: the keys still
// drive the program, and a missing file shows which snapshot failed.
void HeadlessKeySource::TakeSnapshot(const ShotRequest& shot) const {
  std::string error;
  if (!WriteSnapshot(shotsDir_, shot.name, TheMachine(), state_, player_.LastPointerKeys(),
                     error)) {
    std::cerr << "bandscope: snapshot " << shot.name << ": " << error << '\n';
  }
}

}  // namespace bandscope
