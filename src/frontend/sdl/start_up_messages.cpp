#include "frontend/sdl/start_up_messages.h"

#include <fcntl.h>
#include <unistd.h>

#include <algorithm>
#include <array>
#include <cstdio>
#include <iostream>

namespace bandscope {
namespace {

void HoldSdlMessage(void* held, int, SDL_LogPriority, const char* message) {
  auto& messages = *static_cast<StartUpMessages*>(held);
  messages.Add(message);
  messages.Add("\n");
}

// Standard error sent into a pipe for as long as this lives, then back where it was,
// with what came handed to the messages. Both ends of the pipe are non-blocking: a
// library that says more than the pipe holds loses the rest instead of stopping.
class StandardErrorHold {
 public:
  explicit StandardErrorHold(StartUpMessages& messages) : messages_(messages) {
    std::fflush(stderr);
    std::cerr.flush();
    if (::pipe2(pipe_.data(), O_NONBLOCK | O_CLOEXEC) != 0) return;
    saved_ = ::dup(STDERR_FILENO);
    if (saved_ < 0 || ::dup2(pipe_[1], STDERR_FILENO) < 0) Restore();
  }
  ~StandardErrorHold() {
    std::fflush(stderr);
    std::cerr.flush();
    Restore();
    std::array<char, 4096> buffer{};
    ssize_t n = 0;
    while (pipe_[0] >= 0 && (n = ::read(pipe_[0], buffer.data(), buffer.size())) > 0) {
      messages_.Add(std::string_view(buffer.data(), static_cast<std::size_t>(n)));
    }
    if (pipe_[0] >= 0) ::close(pipe_[0]);
  }
  StandardErrorHold(const StandardErrorHold&) = delete;
  StandardErrorHold& operator=(const StandardErrorHold&) = delete;

 private:
  // Standard error back as it was, and the pipe's writing end closed.
  void Restore() {
    if (saved_ >= 0) {
      ::dup2(saved_, STDERR_FILENO);
      ::close(saved_);
      saved_ = -1;
    }
    if (pipe_[1] >= 0) {
      ::close(pipe_[1]);
      pipe_[1] = -1;
    }
  }

  StartUpMessages& messages_;
  std::array<int, 2> pipe_{-1, -1};
  int saved_ = -1;
};

}  // namespace

StartUpMessages::StartUpMessages() {
  SDL_LogGetOutputFunction(&previousOutput_, &previousData_);
  SDL_LogSetOutputFunction(HoldSdlMessage, this);
}

StartUpMessages::~StartUpMessages() {
  SDL_LogSetOutputFunction(previousOutput_, previousData_);
}

void StartUpMessages::Quietly(const std::function<void()>& start) {
  const StandardErrorHold hold(*this);
  start();
}

void StartUpMessages::Add(std::string_view text) {
  text_ += text.substr(0, kMaxHeldBytes - std::min(kMaxHeldBytes, text_.size()));
}

void StartUpMessages::PrintTo(std::ostream& out) const {
  if (text_.empty()) return;
  out << "bandscope: SDL and the libraries under it said:\n" << text_;
  if (text_.back() != '\n') out << '\n';
}

}  // namespace bandscope
