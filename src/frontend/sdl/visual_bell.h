// The window's visual bell: each ring flashes the window's title for a moment, so that
// a beep is seen where it cannot be heard. The program may ring long before it next
// waits for a key, when the window is next drawn, so a ring only marks a flash as due
// and the flash starts when the title is next set; rings during a flash join it.
#pragma once

#include <cstdint>
#include <optional>

namespace bandscope {

class VisualBell {
 public:
  static constexpr std::uint64_t kFlashMs = 250;

  void Ring() { due_ = true; }

  // Whether the title is lit at time now (ms); a due flash starts here.
  bool LitAt(std::uint64_t now);

  // How long the flash lit at now has still to last, if one is lit.
  std::optional<std::uint64_t> MsUntilDark(std::uint64_t now) const;

 private:
  bool due_ = false;
  std::optional<std::uint64_t> darkAt_;
};

}  // namespace bandscope
