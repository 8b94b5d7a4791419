// What SDL and the libraries under it (the X and Wayland clients, ALSA, the graphics
// drivers) say while the window runs, held instead of printed: a start that works stays
// quiet, and a start that fails shows it after bandscope's own message. SDL's log is
// held for as long as this object lives; what the libraries print themselves is held
// only around the calls given to Quietly, which are the window's start-up.
#pragma once

#include <SDL.h>

#include <cstddef>
#include <functional>
#include <ostream>
#include <string>
#include <string_view>

namespace bandscope {

class StartUpMessages {
 public:
  // The most text held; the rest is dropped.
  static constexpr std::size_t kMaxHeldBytes = 64 * 1024;

  StartUpMessages();
  ~StartUpMessages();
  StartUpMessages(const StartUpMessages&) = delete;
  StartUpMessages& operator=(const StartUpMessages&) = delete;

  // Runs start with standard error going here.
  void Quietly(const std::function<void()>& start);

  void Add(std::string_view text);
  const std::string& Text() const { return text_; }

  // The held text under a line that says where it came from; nothing when none is held.
  void PrintTo(std::ostream& out) const;

 private:
  std::string text_;
  SDL_LogOutputFunction previousOutput_ = nullptr;
  void* previousData_ = nullptr;
};

}  // namespace bandscope
