// A session's keys kept as a key script (key_script_writer.h) in a file (the window's
// --record FILE). The whole script is written through the safe replacement of
// host/replace_file.h, so the file always holds a complete script: at the start (an
// unwritable path is known before the session begins), now and then while the program
// waits for a key, and at the end.
#pragma once

#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <utility>

#include "frontend/session/key_script_writer.h"
#include "machine/hardware_types.h"
#include "pointer/pointer_event.h"

namespace bandscope {

class SessionRecorder {
 public:
  // How long keys may wait unwritten while the program waits for the next one.
  static constexpr std::uint64_t kSaveAfterMs = 5000;

  explicit SessionRecorder(std::filesystem::path file) : file_(std::move(file)) {}

  // A key the program reads, with the toggles it is read with.
  void Record(const KeyEvent& event);
  // A pointer event, written as its token: its keys are the translator's to give again.
  void RecordPointer(const PointerEvent& event);

  // Writes the script (its opening comment and every key so far); false with error set
  // when the file cannot be written.
  bool Save(std::string& error);

  // Called while the program waits, at time now (ms): writes the keys recorded since
  // the last write once they have waited kSaveAfterMs, and returns how long until that
  // is due, if keys are waiting. A write that fails is tried again at the next one.
  std::optional<std::uint64_t> SaveWhenDue(std::uint64_t now);

  // The opening comment and the keys.
  std::string Script() const;

 private:
  std::filesystem::path file_;
  KeyScriptWriter writer_;
  bool unsaved_ = false;
  std::optional<std::uint64_t> dueAt_;  // when the unsaved keys are to be written
};

}  // namespace bandscope
