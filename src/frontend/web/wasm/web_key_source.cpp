#include "frontend/web/wasm/web_key_source.h"

#include <string>
#include <vector>

#include "files/native_image.h"
#include "frontend/render/screen_renderer.h"
#include "frontend/render/screen_text.h"
#include "frontend/web/wasm/page_bridge.h"
#include "frontend/web/web_keys.h"
#include "host/checked_read.h"
#include "machine/machine.h"
#include "print/printer_stream.h"
#include "print/printout_page.h"
#include "raster/one_band.h"
#include "screen/key_input.h"
#include "values/pixel_place.h"
#include "values/screen_description.h"
#include "values/screen_values.h"
#include "values/values_text.h"

namespace bandscope {
namespace {

constexpr int kRgbaChannels = 4;
// The page shows the printout at half the default resolution: 3 pixels a dot column.
constexpr int kPrintoutDpi = 180;
constexpr std::size_t kMaxPrintoutBytes = 16 * 1024 * 1024;
constexpr int kNoBlink = 0;
constexpr BlinkPhase kSnapshotPhase{true, true};
constexpr const char* kSessionOpening =
    "<# keys of a bandscope web page session; play them with bandscope --headless --keys FILE>\n";

}  // namespace

void WebKeySource::Present(BlinkPhase phase) {
  rgb_.resize(kScreenRgbBytes);
  RenderScreen(TheMachine().video, phase, rgb_);
  PresentScreen(rgb_);
  const LockToggles& toggles = TheMachine().keyboard.Toggles();
  ShowPageToggles(toggles.caps, toggles.num, toggles.scroll);
  // The status line with the place of the pixel under a read-out, as the window's title.
  const std::string status =
      StatusWithPlace(TheMachine().statusLine.Text(), CurrentKeyWait(), state_);
  if (status != titleShown_) ShowPageTitle(titleShown_ = status);
}

void WebKeySource::StartSession() {
  session_ = KeyScriptWriter();
  sessionShown_ = std::string::npos;
  ShowSession();
}

void WebKeySource::ShowSession() {
  if (sessionShown_ == session_.Text().size()) return;
  sessionShown_ = session_.Text().size();
  ShowPageSession(kSessionOpening + session_.Text());
}

void WebKeySource::ShowScreenText() {
  std::string text = ScreenText(TheMachine().video);
  std::string description = DescribeScreen(CurrentKeyWait(), state_);
  if (text == shownText_ && description == shownDescription_) return;
  ShowPageScreenText(text, description);
  shownText_ = std::move(text);
  shownDescription_ = std::move(description);
}

KeyPress WebKeySource::NextKey() {
  // The key before this one has been taken with its toggles: Shift and Ctrl held with
  // an arrow count as locks for that key only, as in the window.
  if (locks_) {
    TheMachine().keyboard.Toggles() = *locks_;
    locks_.reset();
  }
  for (;;) {
    if (!pointerKeys_.Empty()) {
      const KeyEvent key = pointerKeys_.Take();
      locks_ = TheMachine().keyboard.Toggles();
      TheMachine().keyboard.Toggles() = key.toggles;
      keysSinceWait_ = true;
      return key.press;
    }
    const auto scripted = script_.NextPress([this](const ShotRequest& shot) {
      // As in the headless program's snapshots, what blinks is shown visible.
      Present(kSnapshotPhase);
      TakePageShot(shot.name);
    });
    if (scripted) {
      session_.Add({*scripted, TheMachine().keyboard.Toggles()});
      keysSinceWait_ = true;
      return *scripted;
    }
    Present(BlinkPhaseAt(blinkClock_));
    // Files can change only through keys: a blink tick at a prompt stores nothing.
    if (keysSinceWait_) PageFilesChanged();
    ShowSession();
    ShowScreenText();
    keysSinceWait_ = false;
    const bool blinks = ScreenBlinks(TheMachine().video);
    const bool textPrompt = CurrentKeyWait().reader == KeyReader::kField;
    const PageEvent event =
        WaitForPageEvent(blinks ? static_cast<int>(kCursorBlinkMs) : kNoBlink, textPrompt);
    switch (event.kind) {
      case PageEventKind::kKey: {
        LockToggles& toggles = TheMachine().keyboard.Toggles();
        toggles = event.toggles;
        const auto press = WebKeyPress(event.key, toggles);
        if (!press) break;
        locks_ = toggles;
        toggles = WebTogglesForKey(toggles, press->keyCode, event.key);
        session_.Add({*press, toggles});
        keysSinceWait_ = true;
        return *press;
      }
      case PageEventKind::kPointer: {
        TheMachine().keyboard.Toggles() = event.toggles;
        // Written as its token, as the window records it: its keys are the translator's
        // to give again on replay; a drag still held is only followed on the screen.
        if (!event.pointer.held) session_.AddPointer(event.pointer);
        const std::vector<KeyEvent> keys =
            translator_.Translate(event.pointer, CurrentKeyWait(), event.toggles);
        pointerKeys_.Append(keys);
        break;
      }
      case PageEventKind::kScript: {
        std::string script = TakePageScript();
        if (const auto error = CheckKeyScript(script)) {
          ShowPageStatus("key script: " + error->Describe());
        } else {
          script_.Append(std::move(script));
        }
        break;
      }
      case PageEventKind::kTick: blinkClock_ += kCursorBlinkMs; break;
      case PageEventKind::kPicture:
        ImportPicture();
        keysSinceWait_ = true;
        break;
      case PageEventKind::kPrintout: ShowPrintout(); break;
      case PageEventKind::kValues: ShowValues(); break;
    }
  }
}

// The red band of the decoded picture, as `bandscope import` takes band 1, made into
// the program's image files under the name the page chose, read a block's rows at a time.
void WebKeySource::ImportPicture() {
  std::string name;
  int width = 0;
  int height = 0;
  if (!PeekPagePicture(name, width, height)) return;
  std::vector<std::uint8_t> rgba;
  std::string error;
  const auto image = FitAndStretch(
      [&](int firstRow, std::span<double> out) {
        const auto rows = static_cast<int>(out.size() / static_cast<std::size_t>(width));
        rgba.resize(out.size() * kRgbaChannels);
        ReadPagePictureRows(firstRow, rows, rgba);
        for (std::size_t i = 0; i < out.size(); ++i) out[i] = rgba[i * kRgbaChannels];
      },
      width, height, error);
  if (!image || !WriteNativeImage(name, NativeImage{image->width, image->lines, image->pixels},
                                  std::nullopt, error)) {
    ShowPageStatus("cannot import " + name + ": " + error);
  } else {
    ShowPageStatus("imported " + name + " (" + std::to_string(image->width) + " x " +
                   std::to_string(image->lines) + "): load it with \"Load image.\"");
  }
  // After the status, which the page adds to when it gave the picture another name.
  DropPagePicture();
}

void WebKeySource::ShowPrintout() {
  std::string stream;
  ReadWholeFile(TheMachine().printer.SinkPath(), kMaxPrintoutBytes, stream);
  const std::vector<std::uint8_t> bytes(stream.begin(), stream.end());
  std::string error;
  const auto page = RenderPrintoutPage(InterpretPrinterStream(bytes), kPrintoutDpi, error);
  if (!page || bytes.empty()) {
    ShowPagePrintout({}, 0, 0);
    return;
  }
  ShowPagePrintout(page->pixels, page->width, page->height);
}

void WebKeySource::ShowValues() {
  const auto table = ScreenValues(CurrentKeyWait(), state_);
  if (!table) {
    ShowPageValues("", 0, "", "", CopyNotice(table));
    return;
  }
  ShowPageValues(table->name, static_cast<int>(table->rows.size()), ValuesTsv(*table),
                 ValuesCsv(*table), CopyNotice(table));
}

}  // namespace bandscope
