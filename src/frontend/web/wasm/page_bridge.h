// What the WebAssembly core asks of its page (site/page.js): every call goes from the
// core to the page, so that the core can wait for a key as it does natively, suspended
// by Asyncify while the browser runs.
#pragma once

#include <cstdint>
#include <span>
#include <string>

#include "frontend/web/web_keys.h"
#include "machine/hardware_types.h"
#include "pointer/pointer_event.h"

namespace bandscope {

enum class PageEventKind {
  kKey = 1,
  kScript = 2,
  kTick = 3,
  kPicture = 4,
  kPrintout = 5,
  kPointer = 6,  // the mouse or a touch on the screen, at screen coordinates
  kValues = 7,   // the page asks for the numbers of the screen that waits
};

struct PageEvent {
  PageEventKind kind = PageEventKind::kTick;
  std::string code;      // a key's KeyboardEvent.code
  WebKey key;            // a key's character and modifiers; key.code views `code`
  LockToggles toggles;   // the page's lock toggles with a key or a pointer event
  PointerEvent pointer;  // a pointer event's kind, points and steps
};

// Shows 640 x 350 RGB pixels on the page's canvas.
void PresentScreen(std::span<const std::uint8_t> rgb);

// Waits until the page has an event; with blinkMs > 0 a tick comes after that long
// when nothing else does, so that the next blink phase can be drawn. textPrompt: the
// program waits for a line of text, which a touch screen types with its own keyboard.
PageEvent WaitForPageEvent(int blinkMs, bool textPrompt);

// The key script the page handed over with a kScript event.
std::string TakePageScript();

// The picture the page decoded for a kPicture event: the name of its image and its
// size; false when there is none. Its RGBA rows are read a strip at a time (rgba holds
// rows x width x 4 bytes), so that a large picture never sits whole in the program's
// memory; then it is dropped.
bool PeekPagePicture(std::string& name, int& width, int& height);
void ReadPagePictureRows(int firstRow, int rows, std::span<std::uint8_t> rgba);
void DropPagePicture();

void RingPageBell();
void ShowPageToggles(bool caps, bool num, bool scroll);
void ShowPageStatus(const std::string& text);
// The program's status line (the loaded image, the last event such as "undid Smooth"),
// shown in the page's title as the window shows it in its own.
void ShowPageTitle(const std::string& statusLine);
// Keeps a copy of the screen under name, where a key script asks for a snapshot.
void TakePageShot(const std::string& name);
// The folder's files changed: the page keeps them in the browser's storage.
void PageFilesChanged();
// The session's keys so far as a key script, for the page's hand-in.
void ShowPageSession(const std::string& script);
// The screen's text (25 lines of 80 characters) and the words for its graphics, for the
// page's screen reader region.
void ShowPageScreenText(const std::string& text, const std::string& description);
// The numbers of the screen that waits, for the page's "Copy values" and "Download CSV":
// the table's name (empty on a screen without numbers), its rows as tab-separated and
// as comma-separated text, and what the page says after a copy ("copied 256 rows").
void ShowPageValues(const std::string& name, int rows, const std::string& tsv,
                    const std::string& csv, const std::string& notice);
// The printout as a grey page (0 black, 255 white); width 0 when nothing was printed.
void ShowPagePrintout(std::span<const std::uint8_t> grey, int width, int height);

}  // namespace bandscope
