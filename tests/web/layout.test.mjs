// The screen fills the page: on a laptop, at each display scale, and on a phone it takes
// the room the page leaves it, in its proportions, with no sideways scroll, and the
// picture on the display is the program's screen, in whole device pixels where those
// fill the room and otherwise sharply scaled; the files panel folds away.
import assert from "node:assert/strict";
import { test } from "node:test";

import { DecodePng } from "./png.mjs";
import { CanvasPixels, RunScript, SharedSiteAndBrowser } from "./web_page.mjs";

const shared = SharedSiteAndBrowser();
const kWidth = 640;
const kHeight = 350;

async function OpenAt(t, viewport) {
  const page = await shared.open(t);
  await page.setViewport(viewport);
  // The layout follows the resize; the program's screen is drawn again after a key.
  await RunScript(page, "<Space>");
  await new Promise((resolve) => setTimeout(resolve, 200));
  return page;
}

// Where the screen lies and what the page around it leaves it, in CSS pixels.
const Geometry = (page) => page.evaluate(() => {
  const rect = document.getElementById("screen").getBoundingClientRect();
  const area = document.getElementById("screen-area");
  const status = document.getElementById("status").getBoundingClientRect();
  return {
    left: rect.left, top: rect.top, width: rect.width, height: rect.height,
    areaWidth: area.clientWidth,
    // The window's height less what is above the screen and the status line below it.
    heightLeft: innerHeight - rect.top - status.height,
    scrollWidth: document.scrollingElement.scrollWidth, innerWidth,
    panelShown: getComputedStyle(document.getElementById("panel")).display !== "none",
    viewShown: !document.getElementById("view").hidden,
    viewWidth: document.getElementById("view").width,
    ratio: devicePixelRatio,
  };
});

// Compares the display (a screenshot in device pixels) with the program's screen: each
// device pixel that lies wholly inside one screen pixel's place shows that pixel's colour
// (within the rounding of a smooth reduction). Returns the share of them that do not.
async function ShownWrong(page, geometry) {
  const shot = DecodePng(Buffer.from(await page.screenshot({ type: "png" })));
  const screen = await CanvasPixels(page);
  const scale = geometry.width * geometry.ratio / kWidth;
  const left = geometry.left * geometry.ratio;
  const top = geometry.top * geometry.ratio;
  // The device pixel wholly inside place n of a row or column, or -1.
  const Inside = (origin, n) => {
    const first = Math.ceil(origin + n * scale - 1e-6);
    return first + 1 <= origin + (n + 1) * scale + 1e-6 ? first : -1;
  };
  let wrong = 0;
  let checked = 0;
  for (let y = 0; y < kHeight; ++y) {
    const dy = Inside(top, y);
    if (dy < 0) continue;
    for (let x = 0; x < kWidth; ++x) {
      const dx = Inside(left, x);
      if (dx < 0) continue;
      const at = (dy * shot.width + dx) * shot.channels;
      const from = (y * kWidth + x) * 4;
      ++checked;
      if ([0, 1, 2].some((c) => Math.abs(shot.pixels[at + c] - screen[from + c]) > 24)) ++wrong;
    }
  }
  assert.ok(checked > kWidth * kHeight / 4, `only ${checked} screen pixels could be checked`);
  return wrong / checked;
}

const kViewports = [
  { width: 1366, height: 768, deviceScaleFactor: 1 },
  { width: 1366, height: 768, deviceScaleFactor: 1.25 },
  { width: 1366, height: 768, deviceScaleFactor: 1.5 },
  { width: 1366, height: 768, deviceScaleFactor: 2 },
  { width: 390, height: 844, deviceScaleFactor: 3, isMobile: true, hasTouch: true },
];

for (const viewport of kViewports) {
  const name = `${viewport.width} x ${viewport.height} at ${viewport.deviceScaleFactor}`;
  test(`at ${name} the screen fills its room, in proportion, crisp`, async (t) => {
    const page = await OpenAt(t, viewport);
    const g = await Geometry(page);
    const phone = viewport.width < 900;
    assert.equal(g.panelShown, !phone, "the files panel is shown (folded) on a wide (narrow) window");
    assert.ok(g.width >= 0.9 * g.areaWidth || g.height >= 0.9 * g.heightLeft,
              `the screen is ${g.width} x ${g.height} in ${g.areaWidth} x ${g.heightLeft}`);
    assert.ok(g.width <= g.areaWidth + 0.5 && g.height <= g.heightLeft + 0.5, "the screen overflows");
    assert.ok(Math.abs(g.width * kHeight - g.height * kWidth) <= kWidth, "out of proportion");
    assert.ok(g.scrollWidth <= g.innerWidth, `the page scrolls sideways: ${g.scrollWidth}`);
    const devicePixels = g.width * g.ratio;
    if (g.viewShown) {
      assert.equal(g.viewWidth, Math.round(devicePixels), "the sharp picture is not in device pixels");
    } else {
      assert.ok(Number.isInteger(Math.round(devicePixels * 1000) / 1000 / kWidth),
                `${devicePixels} device pixels are no whole number a screen pixel`);
    }
    const wrong = await ShownWrong(page, g);
    assert.ok(wrong < 0.01, `${(wrong * 100).toFixed(1)} % of the screen is shown wrong`);
    assert.deepEqual(page.errors, []);
  });
}

test("whole pixels only: the screen keeps whole device pixels where sharp scaling would fill",
     async (t) => {
  const page = await OpenAt(t, { width: 1366, height: 768, deviceScaleFactor: 1.25 });
  await page.click("#fold");
  const before = await Geometry(page);
  assert.equal(before.viewShown, true, "2.5 device pixels a screen pixel are not sharply scaled");
  await page.click("#whole-pixels");
  const after = await Geometry(page);
  assert.equal(after.viewShown, false);
  assert.equal(Math.round(after.width * after.ratio), kWidth * Math.floor(before.width * before.ratio / kWidth));
  assert.ok((await ShownWrong(page, after)) < 0.001, "whole pixels do not show the screen");
  assert.equal(await page.evaluate(() => document.activeElement.id), "screen");
});

test("the files panel folds away and back, and the screen takes the room", async (t) => {
  const page = await OpenAt(t, { width: 1366, height: 768, deviceScaleFactor: 1 });
  const open = await Geometry(page);
  await page.click("#fold");
  const folded = await Geometry(page);
  assert.equal(folded.panelShown, false);
  assert.ok(folded.areaWidth > open.areaWidth + 250, "the screen area did not widen");
  await page.click("#fold");
  assert.equal((await Geometry(page)).panelShown, true);
  assert.equal(await page.evaluate(() => document.activeElement.id), "screen");
});
