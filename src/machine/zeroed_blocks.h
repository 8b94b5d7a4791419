// A fixed number of large blocks of memory that start zeroed, held in one allocation
// that the host hands out zeroed (calloc). A block of this size is served from pages
// the host maps fresh, which read as zero and cost nothing until first written, so the
// machine's graphics pages and image banks (most of its memory) cost a run that never
// draws a picture or holds an image neither clearing nor pages.
#pragma once

#include <cstddef>
#include <cstdlib>
#include <memory>
#include <new>
#include <type_traits>

namespace bandscope {

template <typename Block, std::size_t Count>
class ZeroedBlocks {
  // Bytes that calloc zeroed must be a valid, zero-initialised block.
  static_assert(std::is_trivially_copyable_v<Block> && std::is_trivially_destructible_v<Block> &&
                std::is_trivially_default_constructible_v<Block>);

 public:
  ZeroedBlocks() : blocks_(static_cast<Block*>(std::calloc(Count, sizeof(Block)))) {
    if (!blocks_) throw std::bad_alloc();
  }

  static constexpr std::size_t size() { return Count; }
  Block& operator[](std::size_t index) { return blocks_.get()[index]; }
  const Block& operator[](std::size_t index) const { return blocks_.get()[index]; }

 private:
  struct Free {
    void operator()(Block* blocks) const { std::free(blocks); }
  };
  std::unique_ptr<Block, Free> blocks_;
};

}  // namespace bandscope
