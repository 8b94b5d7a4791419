/*
 * Joins the C++ core to the page's bandscopePage object: small JavaScript stubs make the calls,
 * and the functions below them turn spans, strings and flags into the plain numbers and addresses
 * a stub can take. Results come back through buffers the caller owns, except the script, which
 * comes in a heap block. Only the wait for an event suspends the core; the other stubs are plain
 * synchronous calls. A picture takes several calls in order: peek for its size, read its rows,
 * then drop it.
 */
#include "frontend/web/wasm/page_bridge.h"

#include <emscripten.h>

#include <array>
#include <cstdlib>

namespace bandscope {
namespace {

// clang-format off
EM_JS(void, JsPresent, (const std::uint8_t* rgb), { bandscopePage.present(rgb); });

// Resolves to kind | modifiers << 8, the key's code in codeOut and its character in
// typedOut, a pointer event's kind, x, y, toX, toY, steps and held in pointerOut.
EM_ASYNC_JS(int, JsWait, (int blinkMs, int textPrompt, char* codeOut, int codeSize,
                          int* typedOut, int* pointerOut), {
  const event = await bandscopePage.wait(blinkMs, textPrompt !== 0);
  if (event.code) stringToUTF8(event.code, codeOut, codeSize);
  HEAP32[typedOut >> 2] = event.typed || 0;
  const pointer = event.pointer || {};
  const fields = [pointer.kind, pointer.x, pointer.y, pointer.toX, pointer.toY, pointer.steps,
                  pointer.held ? 1 : 0];
  fields.forEach((value, i) => { HEAP32[(pointerOut >> 2) + i] = value || 0; });
  return event.kind | ((event.modifiers || 0) << 8);
});

// The copy is allocated here because only the page knows its length; the one extra byte is for the
// terminating zero, and the caller must free the block.
EM_JS(char*, JsTakeScript, (), {
  const text = bandscopePage.takeScript();
  const size = lengthBytesUTF8(text) + 1;
  const copy = _malloc(size);
  stringToUTF8(text, copy, size);
  return copy;
});

// The picture's size and name now; its rows copied a strip at a time by JsPictureRows.
EM_JS(int, JsPeekPicture, (int* width, int* height, char* nameOut, int nameSize), {
  const picture = bandscopePage.peekPicture();
  if (!picture) return 0;
  HEAP32[width >> 2] = picture.width;
  HEAP32[height >> 2] = picture.height;
  stringToUTF8(picture.name, nameOut, nameSize);
  return 1;
});
// Copies as many bytes as the page returns, since no length is passed for rgba.
EM_JS(void, JsPictureRows, (int firstRow, int rows, std::uint8_t* rgba), {
  HEAPU8.set(bandscopePage.pictureRows(firstRow, rows), rgba);
});
EM_JS(void, JsDropPicture, (), { bandscopePage.takePicture(); });

EM_JS(void, JsBell, (), { bandscopePage.bell(); });
EM_JS(void, JsToggles, (int caps, int num, int scroll), { bandscopePage.setToggles(caps, num, scroll); });
EM_JS(void, JsStatus, (const char* text), { bandscopePage.status(UTF8ToString(text)); });
EM_JS(void, JsTitle, (const char* text), { bandscopePage.title(UTF8ToString(text)); });
EM_JS(void, JsShot, (const char* name), { bandscopePage.shot(UTF8ToString(name)); });
EM_JS(void, JsSession, (const char* text), { bandscopePage.session(UTF8ToString(text)); });
EM_JS(void, JsScreenText, (const char* text, const char* description), {
  bandscopePage.screenText(UTF8ToString(text), UTF8ToString(description));
});
EM_JS(void, JsFilesChanged, (), { bandscopePage.filesChanged(); });
EM_JS(void, JsValues, (const char* name, int rows, const char* tsv, const char* csv,
                      const char* notice), {
  bandscopePage.values(UTF8ToString(name), rows, UTF8ToString(tsv), UTF8ToString(csv),
                       UTF8ToString(notice));
});
EM_JS(void, JsPrintout, (const std::uint8_t* grey, int width, int height), {
  bandscopePage.showPrintout(grey, width, height);
});
// clang-format on

constexpr int kShift = 1;
constexpr int kCtrl = 2;
constexpr int kAlt = 4;
constexpr int kCaps = 8;
constexpr int kNum = 16;
constexpr int kScroll = 32;
// Both text sizes count the terminating zero, so at most 31 bytes of a code and 63 of a name
// arrive; stringToUTF8 cuts off the rest.
constexpr int kCodeSize = 32;
constexpr int kNameSize = 64;
// Must match the number of entries in the fields list of JsWait, which writes them all without
// knowing the size of the array.
constexpr int kPointerFields = 7;

}  // namespace

// Only the address crosses, so rgb must hold a full screen: 640 x 350 x 3 = 672000 bytes.
void PresentScreen(std::span<const std::uint8_t> rgb) {
  JsPresent(rgb.data());
}

PageEvent WaitForPageEvent(int blinkMs, bool textPrompt) {
  char code[kCodeSize] = {};
  int typed = 0;
  std::array<int, kPointerFields> pointer{};
  // The locals passed here stay in place while the core is suspended, so JsWait can fill them
  // after its await. Shift with Caps Lock on a key event gives 1 | (9 << 8) = 2305, which splits
  // below into kind 1 and modifiers 9.
  const int packed = JsWait(blinkMs, textPrompt ? 1 : 0, code, kCodeSize, &typed, pointer.data());
  PageEvent event;
  event.kind = static_cast<PageEventKind>(packed & 0xFF);
  event.code = code;
  const int modifiers = packed >> 8;
  event.key.typed = static_cast<char32_t>(typed);
  event.key.shift = (modifiers & kShift) != 0;
  event.key.ctrl = (modifiers & kCtrl) != 0;
  event.key.alt = (modifiers & kAlt) != 0;
  event.toggles =
      LockToggles{(modifiers & kCaps) != 0, (modifiers & kNum) != 0, (modifiers & kScroll) != 0};
  // Set after event.code has its text, because this is a view of that string.
  event.key.code = event.code;
  // The indexes follow the order of the fields list in JsWait; whatever the event lacks arrives as
  // 0.
  event.pointer = PointerEvent{.kind = static_cast<PointerEvent::Kind>(pointer[0]),
                               .x = pointer[1],
                               .y = pointer[2],
                               .toX = pointer[3],
                               .toY = pointer[4],
                               .steps = pointer[5],
                               .held = pointer[6] != 0};
  return event;
}

std::string TakePageScript() {
  char* text = JsTakeScript();
  std::string script(text);
  std::free(text);
  return script;
}

// When there is no picture, name, width and height keep the values the caller gave them.
bool PeekPagePicture(std::string& name, int& width, int& height) {
  char nameBuffer[kNameSize] = {};
  if (JsPeekPicture(&width, &height, nameBuffer, kNameSize) == 0) return false;
  name = nameBuffer;
  return true;
}

// rgba must have room for rows x width x 4 bytes: 2 rows of a picture 100 wide need 800.
void ReadPagePictureRows(int firstRow, int rows, std::span<std::uint8_t> rgba) {
  JsPictureRows(firstRow, rows, rgba.data());
}

void DropPagePicture() {
  JsDropPicture();
}

void RingPageBell() {
  JsBell();
}
void ShowPageToggles(bool caps, bool num, bool scroll) {
  JsToggles(caps, num, scroll);
}
// The stub turns the text into a JavaScript string before it returns, so the pointer need only
// last for the call, here and in the text calls below.
void ShowPageStatus(const std::string& text) {
  JsStatus(text.c_str());
}
void ShowPageTitle(const std::string& statusLine) {
  JsTitle(statusLine.c_str());
}
void TakePageShot(const std::string& name) {
  JsShot(name.c_str());
}
void PageFilesChanged() {
  JsFilesChanged();
}
void ShowPageSession(const std::string& script) {
  JsSession(script.c_str());
}
void ShowPageScreenText(const std::string& text, const std::string& description) {
  JsScreenText(text.c_str(), description.c_str());
}
void ShowPageValues(const std::string& name, int rows, const std::string& tsv,
                    const std::string& csv, const std::string& notice) {
  JsValues(name.c_str(), rows, tsv.c_str(), csv.c_str(), notice.c_str());
}
void ShowPagePrintout(std::span<const std::uint8_t> grey, int width, int height) {
  JsPrintout(grey.data(), width, height);
}

}  // namespace bandscope
