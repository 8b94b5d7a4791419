// The mouse and touch on the page's screen: each gesture must leave the program where
// the native program is after the key script naming the same pointer events (whose
// keys the headless tests check against the keys they stand for), screen and state.
import assert from "node:assert/strict";
import { test } from "node:test";

import { NativeSnapshot, RunNativeScript } from "./native.mjs";
import {
  AssertSameScreen, PagePoint, PageShot, RunScript, SharedSiteAndBrowser,
} from "./web_page.mjs";

const kToMenu = "<Space>";
const kShown = "<Space><Enter>SCENE_R<Enter><Down*3><Enter>x";
const kToZoomCorners = kShown + "<Down*6><Enter><Down><Enter>";
const kToHistogram = kShown + "<Down*4><Enter>";

async function MouseDrag(page, from, to) {
  const start = await PagePoint(page, from.x, from.y);
  const end = await PagePoint(page, to.x, to.y);
  await page.mouse.move(start.x, start.y);
  await page.mouse.down();
  // Through the points between, as a hand moves it: the screen follows while held.
  await page.mouse.move(end.x, end.y, { steps: 8 });
  await page.mouse.up();
}

// Touch points as the browser's touch screen reports them, one gesture in one session.
async function Touch(cdp, type, points) {
  await cdp.send("Input.dispatchTouchEvent", {
    type, touchPoints: points.map((p, id) => ({ x: p.x, y: p.y, id })),
  });
}

async function Tap(page, x, y) {
  const at = await PagePoint(page, x, y);
  const cdp = await page.createCDPSession();
  await Touch(cdp, "touchStart", [at]);
  await Touch(cdp, "touchEnd", []);
}

async function TouchDrag(page, from, to) {
  const start = await PagePoint(page, from.x, from.y);
  const end = await PagePoint(page, to.x, to.y);
  const cdp = await page.createCDPSession();
  await Touch(cdp, "touchStart", [start]);
  for (let i = 1; i <= 8; ++i) {
    await Touch(cdp, "touchMove", [{ x: start.x + (end.x - start.x) * i / 8,
                                      y: start.y + (end.y - start.y) * i / 8 }]);
  }
  await Touch(cdp, "touchEnd", []);
}

// Two fingers moved up by `rows` screen rows together.
async function TwoFingerScroll(page, rows) {
  const a = await PagePoint(page, 200, 250);
  const b = await PagePoint(page, 400, 250);
  const up = (await PagePoint(page, 0, rows)).y - (await PagePoint(page, 0, 0)).y;
  const cdp = await page.createCDPSession();
  await Touch(cdp, "touchStart", [a, b]);
  for (let i = 1; i <= 6; ++i) {
    await Touch(cdp, "touchMove", [{ x: a.x, y: a.y - up * i / 6 }, { x: b.x, y: b.y - up * i / 6 }]);
  }
  await Touch(cdp, "touchEnd", []);
}

// Each case: the gesture after the prefix script, the pointer script naming it, and what
// the native snapshot shows, so that a wrong script cannot pass by showing the same
// wrong screen on both sides.
const kCases = [
  { name: "a mouse click on a menu item chooses it", prefix: kToMenu,
    gesture: async (page) => page.mouse.click(...Object.values(await PagePoint(page, 140, 91))),
    script: "<Click 140 91>", shows: (s) => s.text.includes("Enter filename:") },
  { name: "a right click is Esc", prefix: kShown + "<Down*5><Enter>",
    gesture: async (page) => {
      const at = await PagePoint(page, 300, 300);
      await page.mouse.click(at.x, at.y, { button: "right" });
    },
    script: "<RightClick 300 300>", shows: (s) => s.text.includes("M A I N") },
  { name: "the mouse wheel scrolls help", prefix: kToMenu + "h",
    gesture: async (page) => {
      const at = await PagePoint(page, 300, 150);
      await page.mouse.move(at.x, at.y);
      for (let i = 0; i < 3; ++i) await page.mouse.wheel({ deltaY: 100 });
    },
    script: "<Wheel 3>", shows: (s) => s.text.includes("Press Esc key") },
  { name: "a mouse drag marks the zoom's rectangle and accepts it", prefix: kToZoomCorners,
    gesture: (page) => MouseDrag(page, { x: 300, y: 200 }, { x: 120, y: 60 }),
    script: "<Drag 300 200 120 60>", shows: (s) => s.text.includes("Selected X-Zoom") },
  { name: "a tap on a menu item chooses it", prefix: kToMenu,
    gesture: (page) => Tap(page, 140, 175),
    script: "<Click 140 175>", shows: (s) => s.json.state.selection === 4 },
  { name: "a finger dragged over the histogram moves its cursor", prefix: kToHistogram,
    gesture: (page) => TouchDrag(page, { x: 90, y: 200 }, { x: 465, y: 150 }),
    script: "<Drag 90 200 465 150>", shows: (s) => s.json.state.stretchLeftBin === 201 },
  { name: "two fingers scroll help", prefix: kToMenu + "h",
    gesture: (page) => TwoFingerScroll(page, 42),
    script: "<Wheel 3>", shows: (s) => s.text.includes("Press Esc key") },
];

const shared = SharedSiteAndBrowser();

for (const { name, prefix, gesture, script, shows } of kCases) {
  test(name, async (t) => {
    const [page, folder] = await Promise.all([
      shared.open(t),
      RunNativeScript(t, prefix + script + "<Shot pointer>"),
    ]);
    const native = await NativeSnapshot(folder, "pointer");
    assert.ok(shows(native), "the native snapshot is not the screen meant");
    await RunScript(page, prefix);
    await gesture(page);
    // A script given now is played once the gesture's keys are done.
    await RunScript(page, "<Shot pointer>");
    AssertSameScreen(await PageShot(page, "pointer"), native.png, name);
    assert.deepEqual(page.errors, []);
  });
}
