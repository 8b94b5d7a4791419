/*
 * Gathers key and pointer events in a script writer and rewrites the whole script on Save, or from
 * SaveWhenDue once its delay runs out.
 */
#include "frontend/session/session_recorder.h"

#include "host/replace_file.h"

namespace bandscope {
namespace {

constexpr const char* kOpening =
    "<# keys of a bandscope window session; play them with bandscope --headless --keys FILE>\n";

}  // namespace

void SessionRecorder::Record(const KeyEvent& event) {
  writer_.Add(event);
  unsaved_ = true;
}

void SessionRecorder::RecordPointer(const PointerEvent& event) {
  writer_.AddPointer(event);
  unsaved_ = true;
}

std::string SessionRecorder::Script() const {
  return kOpening + writer_.Text();
}

bool SessionRecorder::Save(std::string& error) {
  if (!ReplaceFileWithBytes(file_, Script(), error)) return false;
  unsaved_ = false;
  dueAt_.reset();
  return true;
}

std::optional<std::uint64_t> SessionRecorder::SaveWhenDue(std::uint64_t now) {
  if (!unsaved_) return std::nullopt;
  // The delay starts at the first wait that finds unsaved events and later ones don't extend it:
  // first called at 1000, it is due at 6000, and a call at 4000 returns 2000.
  if (!dueAt_) dueAt_ = now + kSaveAfterMs;
  if (now < *dueAt_) return *dueAt_ - now;
  std::string error;
  if (Save(error)) return std::nullopt;
  dueAt_ = now + kSaveAfterMs;
  return kSaveAfterMs;
}

}  // namespace bandscope
