// Key readers and line input. Results are the one-byte codes the operations test.
#pragma once

#include <cstdint>
#include <span>

#include "screen/text_services.h"

namespace bandscope {

namespace key {
inline constexpr std::uint8_t kEsc = 27;
inline constexpr std::uint8_t kEnter = 13;
inline constexpr std::uint8_t kSpace = 32;
inline constexpr std::uint8_t kHelp = 35;  // H or h
inline constexpr std::uint8_t kSave = 31;  // S or s
inline constexpr std::uint8_t kUp = 72;
inline constexpr std::uint8_t kDown = 80;
inline constexpr std::uint8_t kLeft = 75;
inline constexpr std::uint8_t kRight = 77;
inline constexpr std::uint8_t kCapsStep = 64;    // added to an arrow with Caps Lock on
inline constexpr std::uint8_t kScrollStep = 16;  // added with Scroll Lock on
}  // namespace key

// Reads a line into buffer[0 .. endColumn - startColumn - 1] (blank-filled), or a
// single key when startColumn = endColumn (its character code in buffer[0]). Esc
// puts 27 in buffer[0]. buffer must hold at least max(1, width) bytes.
void ReadField(int startColumn, int row, int endColumn, PageAttr pageAttr,
               std::span<std::uint8_t> buffer);

// Wait for a key the mode accepts, beeping at the others.
std::uint8_t ReadMenuKey(int mode);
std::uint8_t ReadActionKey(int mode);

}  // namespace bandscope
