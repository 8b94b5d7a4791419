// Real key presses on the page's focused screen: each sequence must leave the program
// where the native program is after the key script that names the same keys, screen and
// state alike.
import assert from "node:assert/strict";
import { test } from "node:test";

import { NativeSnapshot, RunNativeScript } from "./native.mjs";
import { AssertSameScreen, PageShot, RunScript, SharedSiteAndBrowser } from "./web_page.mjs";

// SCENE_R displayed, then the zoom's rectangle, whose corners start at (234, 117) and
// (370, 185); Caps Lock moves a corner by 20, Scroll Lock moves the second corner. The
// rectangle is kept once the zoom is done.
const kToCorners = "<Space><Enter>SCENE_R<Enter><Down*3><Enter>x<Down*6><Enter><Down><Enter>";
const kZoomDone = "<Space><Enter><Enter>";
// SCENE_R displayed and smoothed, back at the main menu with three steps to undo.
const kSmoothed = "<Space><Enter>SCENE_R<Enter><Down*3><Enter> <Down*6><Enter><Right><Enter> ";

// Presses each chord in turn: the modifiers held down around the last key.
async function PressChords(page, chords) {
  await page.focus("#screen");
  for (const chord of chords) {
    const modifiers = chord.slice(0, -1);
    for (const key of modifiers) await page.keyboard.down(key);
    await page.keyboard.press(chord.at(-1));
    for (const key of modifiers.reverse()) await page.keyboard.up(key);
  }
}

// Each case: the keys pressed after the prefix script, the script naming the same keys,
// and what the native snapshot shows once the script `then` has followed them, so that a
// wrong script cannot pass by showing the same wrong screen on both sides.
const kCases = [
  { name: "Shift+Right moves a corner as Caps Lock does, for that key only",
    prefix: kToCorners, chords: [["Shift", "ArrowRight"], ["ArrowRight"]],
    script: "<CapsLock><Right><CapsLock><Right>", then: kZoomDone,
    shows: (s) => s.json.state.areaRect[0] === 234 + 21 },
  { name: "Ctrl+Right moves the second corner as Scroll Lock does, for that key only",
    prefix: kToCorners, chords: [["Control", "ArrowRight"], ["ArrowDown"]],
    script: "<ScrollLock><Right><ScrollLock><Down>", then: kZoomDone,
    shows: (s) => s.json.state.areaRect[2] === 371 && s.json.state.areaRect[1] === 118 },
  { name: "Ctrl+Shift+Left moves the second corner a large step",
    prefix: kToCorners, chords: [["Control", "Shift", "ArrowLeft"]],
    script: "<CapsLock><ScrollLock><Left><ScrollLock><CapsLock>", then: kZoomDone,
    shows: (s) => s.json.state.areaRect[2] === 350 },
  { name: "the Caps Lock key stays on until pressed again",
    prefix: kToCorners, chords: [["CapsLock"], ["ArrowRight"], ["ArrowDown"], ["CapsLock"], ["ArrowUp"]],
    script: "<CapsLock><Right><Down><CapsLock><Up>", then: kZoomDone,
    shows: (s) => s.json.state.areaRect[0] === 254 && s.json.state.areaRect[1] === 136 },
  { name: "the key H opens the help of the highlighted item",
    prefix: "<Space>", chords: [["KeyH"]], script: "h",
    shows: (s) => s.text.includes("LOAD IMAGE") },
  { name: "the keypad's 2 moves down with Num Lock off and types with it on",
    prefix: "<Space>", chords: [["Numpad2"], ["Numpad2"], ["NumLock"], ["Numpad2"]],
    script: "<KP2><KP2><NumLock><KP2>",
    shows: (s) => s.json.toggles.num && s.json.beeps === 1 },
  { name: "a name typed with Shift is echoed as typed",
    prefix: "<Space><Enter>", chords: [..."Scene_R"].map((c) => [c]), script: "Scene_R",
    shows: (s) => s.text.includes("Scene_R") },
  { name: "a typed name loads the image",
    prefix: "<Space><Enter>",
    chords: [..."scene_r"].map((c) => [c]).concat([["Enter"], ["ArrowDown"], ["ArrowDown"],
                                                    ["ArrowDown"], ["Enter"]]),
    script: "scene_r<Enter><Down*3><Enter>",
    shows: (s) => s.json.state.imageDisplayed },
  { name: "Ctrl+Z at the main menu takes the smoothing back",
    prefix: kSmoothed, chords: [["Control", "KeyZ"]], script: "<Undo>",
    shows: (s) => s.json.status.endsWith("undid Smooth") && s.json.undo.forward === 1 },
  { name: "Ctrl+Y and Ctrl+Shift+Z do it again",
    prefix: kSmoothed,
    chords: [["Control", "KeyZ"], ["Control", "KeyY"], ["Control", "KeyZ"],
             ["Control", "Shift", "KeyZ"]],
    script: "<Undo><Redo><Undo><Redo>",
    shows: (s) => s.json.status.endsWith("redid Smooth") && s.json.undo.back === 3 },
  { name: "Ctrl+Z away from the main menu does nothing and sounds no bell",
    prefix: kSmoothed + "<Down*6><Enter>", chords: [["Control", "KeyZ"]], script: "<Undo>",
    shows: (s) => s.json.beeps === 0 && s.text.includes("Smooth.") },
];

const shared = SharedSiteAndBrowser();

for (const { name, prefix, chords, script, then = "", shows } of kCases) {
  test(name, async (t) => {
    const [page, folder] = await Promise.all([
      shared.open(t),
      RunNativeScript(t, prefix + script + "<Shot keys>" + then + "<Shot then>"),
    ]);
    const native = { keys: await NativeSnapshot(folder, "keys"),
                     then: await NativeSnapshot(folder, "then") };
    assert.ok(shows(native.then), "the native snapshot is not the screen meant");
    await RunScript(page, prefix);
    await PressChords(page, chords);
    // A script given now is played once the keys before it are done.
    await RunScript(page, "<Shot keys>");
    const indicators = await page.evaluate(() => ["caps", "num", "scroll"].map(
      (lock) => document.getElementById(lock).classList.contains("on")));
    const { caps, num, scroll } = native.keys.json.toggles;
    assert.deepEqual(indicators, [caps, num, scroll], "the lock indicators");
    await RunScript(page, then + "<Shot then>");
    AssertSameScreen(await PageShot(page, "keys"), native.keys.png, `${name}: the keys`);
    AssertSameScreen(await PageShot(page, "then"), native.then.png, `${name}: then`);
    assert.deepEqual(page.errors, []);
  });
}

// The Undo and Redo buttons beside the screen do what Ctrl+Z and Ctrl+Y do.
test("the Undo and Redo buttons take the smoothing back and forth", async (t) => {
  const script = "<Undo><Redo><Undo>";
  const [page, folder] = await Promise.all([
    shared.open(t), RunNativeScript(t, kSmoothed + script + "<Shot undone>")]);
  const native = await NativeSnapshot(folder, "undone");
  assert.ok(native.json.status.endsWith("undid Smooth"), "the native snapshot is not the one meant");
  await RunScript(page, kSmoothed);
  for (const id of ["#undo", "#redo", "#undo"]) await page.click(id);
  await RunScript(page, "<Shot undone>");
  AssertSameScreen(await PageShot(page, "undone"), native.png, "after the buttons");
  assert.equal(await page.title(), "bandscope - SCENE_R, 512 x 256 - undid Smooth");
  assert.equal(await page.evaluate(() => document.activeElement.id), "screen");
  assert.deepEqual(page.errors, []);
});

// The title carries the status line with the pixel under the cursor read-out, as the
// native program's status has it.
test("the title names the pixel under the cursor read-out", async (t) => {
  const keys = "<Space><Enter>SCENE_R<Enter><Down*3><Enter> <Down*3><Right><Enter><Right*5>";
  const [page, folder] = await Promise.all([
    shared.open(t), RunNativeScript(t, keys + "<Shot cursor>")]);
  const native = await NativeSnapshot(folder, "cursor");
  assert.ok(native.json.where !== null, "the native snapshot is not at the read-out");
  assert.match(native.json.status, /x \d+, y \d+, grey \d+$/);
  await RunScript(page, keys + "<Shot cursor>");
  assert.equal(await page.title(), "bandscope - " + native.json.status);
  assert.deepEqual(page.errors, []);
});

// Keys of other layouts, sent as the browser gets them from the keyboard: the key's
// position (code) and the character the layout gives it (key).
const kCdpShift = 8;
const kLayoutCases = [
  { name: "the key marked H opens help where Dvorak has it",
    prefix: "<Space>", keys: [{ code: "KeyJ", key: "h", windowsVirtualKeyCode: 72 }],
    script: "h", shows: (s) => s.text.includes("LOAD IMAGE") },
  { name: "a German keyboard types < and > with the key left of Z",
    prefix: "<Space><Enter>",
    keys: [{ code: "IntlBackslash", key: "<", windowsVirtualKeyCode: 226 },
           { code: "IntlBackslash", key: ">", windowsVirtualKeyCode: 226, modifiers: kCdpShift }],
    script: "<Lt>>", shows: (s) => s.text.includes("Enter filename: <>") },
];

for (const { name, prefix, keys, script, shows } of kLayoutCases) {
  test(name, async (t) => {
    const [page, folder] = await Promise.all([
      shared.open(t),
      RunNativeScript(t, prefix + script + "<Shot keys>"),
    ]);
    const native = await NativeSnapshot(folder, "keys");
    assert.ok(shows(native), "the native snapshot is not the screen meant");
    await RunScript(page, prefix);
    await page.focus("#screen");
    const cdp = await page.createCDPSession();
    for (const key of keys) {
      await cdp.send("Input.dispatchKeyEvent", { type: "keyDown", text: key.key, ...key });
      await cdp.send("Input.dispatchKeyEvent", { type: "keyUp", ...key });
    }
    await RunScript(page, "<Shot keys>");
    AssertSameScreen(await PageShot(page, "keys"), native.png, name);
  });
}
