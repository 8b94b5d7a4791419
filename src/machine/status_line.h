// The line the front-ends show beside the emulated screen, never on it (the window's
// title, the snapshot's "status"): the image the program has loaded and the last
// event that leaves no other sign on the screen ("saved SCENE2", "key refused"). The
// program writes it through screen/device_services.h; the front-ends read it.
#pragma once

#include <string>
#include <string_view>

namespace bandscope {

class StatusLine {
 public:
  // A newly loaded image ("SCENE, 512 x 256"); the event before it is no longer news.
  void SetImage(std::string_view text);
  // The latest event; it stays until the next event or load.
  void SetEvent(std::string_view text);

  // "IMAGE - EVENT", either part alone when the other is empty; "" before either.
  std::string Text() const;
  // The loaded image's part alone.
  const std::string& Image() const { return image_; }

 private:
  std::string image_;
  std::string event_;
};

}  // namespace bandscope
