// A phone, touch only: the key bar is shown, every item of the main menu can be chosen
// with a tap and left again with the key bar's keys, and a name is typed at a prompt with
// the device's keyboard (the page's text field) and gives the native program's screen.
import assert from "node:assert/strict";
import { test } from "node:test";

import { NativeSnapshot, RunNativeScript } from "./native.mjs";
import {
  AssertSameScreen, CanvasPixels, PagePoint, PageShot, RunScript, SharedSiteAndBrowser,
  WaitUntilIdle,
} from "./web_page.mjs";

const shared = SharedSiteAndBrowser();
const kPhone = { width: 390, height: 844, deviceScaleFactor: 3, isMobile: true, hasTouch: true };
// The main menu's items: two columns of eight, a text row apart every two rows.
const kItemColumnsX = [160, 360];
const kItemRowsY = [91, 119, 147, 175, 203, 231, 259, 287];
// The main menu's labels lie in these text rows (14 screen rows each) and columns: the
// highlight moving between them is the only change the main menu shows.
const kLabelTextRows = [6, 8, 10, 12, 14, 16, 18, 20];
const kLabelColumns = [130, 480];

async function OpenPhone(t) {
  const page = await shared.chromium.browser.newPage();
  t.after(() => !page.isClosed() && page.close());
  page.errors = [];
  page.on("pageerror", (error) => page.errors.push(error.message));
  await page.setViewport(kPhone);
  await page.goto(shared.site.url, { waitUntil: "load" });
  await WaitUntilIdle(page);
  return page;
}

async function TapAt(page, point) {
  await page.touchscreen.tap(point.x, point.y);
  await WaitUntilIdle(page);
}

async function TapKey(page, label) {
  const button = await page.evaluateHandle((text) => [...document.querySelectorAll("#keybar button")]
    .find((b) => b.textContent === text || b.getAttribute("aria-label") === text), label);
  const box = await button.boundingBox();
  assert.ok(box, `no key ${label} on the key bar`);
  await TapAt(page, { x: box.x + box.width / 2, y: box.y + box.height / 2 });
}

// Whether the screen is the main menu `menu` shows, whichever item is highlighted.
function AtMenu(screen, menu) {
  for (let p = 0; p < 640 * 350; ++p) {
    if (screen.compare(menu, 4 * p, 4 * p + 3, 4 * p, 4 * p + 3) === 0) continue;
    const x = p % 640;
    const row = Math.floor(p / 640 / 14);
    if (!kLabelTextRows.includes(row) || x < kLabelColumns[0] || x > kLabelColumns[1]) return false;
  }
  return true;
}

// Ends the name with the key bar's Enter, chooses "Display image." with it and compares
// the screen with the native program's snapshot `shot`.
async function ShowLoadedByTouch(page, folder, shot, label) {
  await TapKey(page, "Enter");
  for (let i = 0; i < 3; ++i) await TapKey(page, "Down");
  await TapKey(page, "Enter");
  await RunScript(page, `<Shot ${shot}>`);
  AssertSameScreen(await PageShot(page, shot), (await NativeSnapshot(folder, shot)).png, label);
}

test("on a phone every menu item is reached and left by touch alone", async (t) => {
  const page = await OpenPhone(t);
  assert.equal(await page.$eval("#keybar", (bar) => !bar.hidden), true, "no key bar on a phone");
  await TapAt(page, await PagePoint(page, 320, 175));  // the title screen goes on
  const menu = await CanvasPixels(page);
  for (const x of kItemColumnsX) {
    for (const y of kItemRowsY) {
      const before = await CanvasPixels(page);
      await TapAt(page, await PagePoint(page, x, y));
      assert.ok(!before.equals(await CanvasPixels(page)), `the tap at ${x}, ${y} did nothing`);
      // Esc leaves a screen, N answers a question; a few of them reach the menu again.
      for (let i = 0; i < 6 && !AtMenu(await CanvasPixels(page), menu); ++i) {
        await TapKey(page, i % 2 === 0 ? "Esc" : "N");
      }
      assert.ok(AtMenu(await CanvasPixels(page), menu),
                `the item at ${x}, ${y} could not be left by touch`);
    }
  }
  const scroll = await page.evaluate(() => document.scrollingElement.scrollWidth - innerWidth);
  assert.ok(scroll <= 0, "the page scrolls sideways");
  assert.deepEqual(page.errors, []);
});

test("a file's load button types its name at the prompt of a load", async (t) => {
  const script = "<Space><Enter>SCENE_N<Enter><Down*3><Enter><Shot loaded>";
  const [page, folder] = await Promise.all([OpenPhone(t), RunNativeScript(t, script)]);
  await TapAt(page, await PagePoint(page, 320, 175));
  await page.tap("#fold");
  const Load = (name) => page.evaluate((fileName) => [...document.querySelectorAll("#files li")]
    .find((item) => item.querySelector("span").textContent === fileName)
    .querySelector("button").click(), name);
  await Load("SCENE_N.HDR");  // no prompt open: a hint, no keys
  await WaitUntilIdle(page);
  assert.match(await page.$eval("#status", (s) => s.textContent), /^choose a load first/);
  await TapKey(page, "Enter");
  await Load("SCENE_N.DAT");
  await WaitUntilIdle(page);
  await ShowLoadedByTouch(page, folder, "loaded", "SCENE_N loaded by its name");
});

test("on a phone a name is typed with the device keyboard at a prompt", async (t) => {
  const script = "<Space><Enter>SCENE_R<Enter><Down*3><Enter><Shot typed>";
  const [page, folder] = await Promise.all([OpenPhone(t), RunNativeScript(t, script)]);
  await TapAt(page, await PagePoint(page, 320, 175));
  await TapKey(page, "Enter");                       // Load image.
  await TapKey(page, "type a name");                 // opens the device keyboard
  assert.equal(await page.evaluate(() => document.activeElement.id), "typing");
  await page.keyboard.type("SCENE_");                // what the device keyboard types
  await TapKey(page, "Backspace");
  await page.keyboard.type("_R");
  await WaitUntilIdle(page);
  await ShowLoadedByTouch(page, folder, "typed", "SCENE_R typed and shown");
  assert.deepEqual(page.errors, []);
});
