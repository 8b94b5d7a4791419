// What a screen waiting for a key shows where, for the front-ends that turn a pointer
// into that screen's keys (src/pointer). Before each wait a screen builds a shape of
// plain values (where its items, cursor or lines stand) and hands it to its key reader,
// which publishes it with its mode for the length of the wait (CurrentKeyWait in
// key_input.h). Nothing here changes what a key does.
#pragma once

namespace bandscope {

class ScreenView {
 public:
  virtual ~ScreenView() = default;
};

// A view holding one shape, defined by the layer whose screen it describes.
template <typename Shape>
class ShapeView final : public ScreenView {
 public:
  explicit ShapeView(const Shape& value) : shape(value) {}
  Shape shape;
};

// The shape a view holds, or nullptr when it holds another one (or there is none).
template <typename Shape>
const Shape* ShapeOf(const ScreenView* view) {
  const auto* typed = dynamic_cast<const ShapeView<Shape>*>(view);
  return typed == nullptr ? nullptr : &typed->shape;
}

// An inclusive box of the screen: x a pixel column 0..639, y a screen row counted from
// 1 at the top, as the operations count them.
struct ScreenBox {
  int left = 0;
  int top = 0;
  int right = -1;
  int bottom = -1;

  constexpr bool Contains(int x, int y) const {
    return x >= left && x <= right && y >= top && y <= bottom;
  }
};

}  // namespace bandscope
