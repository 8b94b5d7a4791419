// What every browser test shares: the built site served on localhost, Debian's Chromium
// started headless through puppeteer-core (never a downloaded browser), and the page
// opened and waited on until bandscope waits for a key.
import assert from "node:assert/strict";
import { accessSync, constants } from "node:fs";
import { mkdtemp, rm } from "node:fs/promises";
import { tmpdir } from "node:os";
import { delimiter, dirname, join, resolve } from "node:path";
import { after, before } from "node:test";
import { fileURLToPath } from "node:url";

import puppeteer from "puppeteer-core";

import { ServeFolder } from "./static_server.mjs";

export const kRepo = resolve(dirname(fileURLToPath(import.meta.url)), "../..");
export const kSite = resolve(process.env.BANDSCOPE_SITE || join(kRepo, "build/web/site"));
const kScreenWidth = 640;
const kScreenHeight = 350;
// Long enough for a slow machine to load the page; a hang still fails.
const kLoadTimeoutMs = 60000;

function HasAccess(path, mode) {
  try {
    accessSync(path, mode);
    return true;
  } catch {
    return false;
  }
}

// $CHROMIUM, else chromium on the PATH (Debian's package `chromium`).
export function FindChromium() {
  if (process.env.CHROMIUM) return process.env.CHROMIUM;
  for (const folder of (process.env.PATH || "").split(delimiter)) {
    for (const name of ["chromium", "chromium-browser"]) {
      if (folder && HasAccess(join(folder, name), constants.X_OK)) return join(folder, name);
    }
  }
  throw new Error("no Chromium: install Debian's package chromium or set CHROMIUM");
}

// Serves the site; resolves to { url, close }.
export async function ServeSite() {
  if (!HasAccess(join(kSite, "bandscope-core.wasm"), constants.R_OK)) {
    throw new Error(`no web page in ${kSite}: build it with scripts/web.sh`);
  }
  const server = await ServeFolder(kSite);
  return {
    url: `http://127.0.0.1:${server.address().port}/`,
    close: () => new Promise((done) => server.close(done)),
  };
}

// Starts Chromium headless on a profile folder of its own, so that the page's storage
// starts empty; close() ends it and removes the profile.
export async function LaunchBrowser() {
  const profile = await mkdtemp(join(tmpdir(), "bandscope-chromium-"));
  const args = [
    "--headless", "--disable-gpu", "--disable-quic", "--no-first-run",
    "--disable-background-networking", "--disable-component-update", "--disable-sync",
    `--user-data-dir=${profile}`,
  ];
  // Chromium's sandbox refuses to start as root.
  if (process.getuid?.() === 0) args.push("--no-sandbox");
  const browser = await puppeteer.launch({
    executablePath: FindChromium(),
    ignoreDefaultArgs: true,
    args: [...args, "about:blank"],
    timeout: kLoadTimeoutMs,
    // A desktop's window, wide enough that the files panel is shown beside the screen.
    defaultViewport: { width: 1280, height: 800 },
    // A page that hangs (a script that never ends) fails its call instead of waiting on.
    protocolTimeout: kLoadTimeoutMs,
  });
  return {
    browser,
    close: async () => {
      await browser.close();
      await rm(profile, { recursive: true, force: true });
    },
  };
}

// Opens the site in a new tab, closed when test t ends, and waits until the program
// waits for a key; errors the page throws are kept in page.errors.
export async function OpenPage(t, browser, url) {
  const page = await browser.newPage();
  t.after(() => browser.connected && !page.isClosed() && page.close());
  page.errors = [];
  page.on("pageerror", (error) => page.errors.push(error.message));
  await page.goto(url, { waitUntil: "load", timeout: kLoadTimeoutMs });
  await WaitUntilIdle(page);
  return page;
}

// For a test file whose tests share one served site and one browser: both start before
// its first test and close after its last; open(t) opens the site for test t.
export function SharedSiteAndBrowser() {
  const shared = {};
  before(async () => {
    shared.site = await ServeSite();
    shared.chromium = await LaunchBrowser();
  });
  after(async () => {
    await shared.chromium?.close();
    await shared.site?.close();
  });
  shared.open = (t) => OpenPage(t, shared.chromium.browser, shared.site.url);
  return shared;
}

// Loads the page again, as the user's reload does, and waits for the program.
export async function ReloadPage(page) {
  await page.reload({ waitUntil: "load", timeout: kLoadTimeoutMs });
  await WaitUntilIdle(page);
}

// Waits until the program waits for a key with nothing left to do.
export async function WaitUntilIdle(page) {
  await page.waitForFunction(() => window.bandscopePage?.idle === true,
                             { timeout: kLoadTimeoutMs, polling: 20 });
}

// Plays a key script in the page; resolves when the program waits with nothing left.
export async function RunScript(page, script) {
  await page.evaluate((text) => window.bandscopePage.runScript(text), script);
}

// Lets the browser save downloads into folder; resolves each download's file name when
// it is complete.
export async function AllowDownloads(browser, folder) {
  const cdp = await browser.target().createCDPSession();
  const names = new Map();
  const waiters = [];
  cdp.on("Browser.downloadWillBegin", (event) => names.set(event.guid, event.suggestedFilename));
  cdp.on("Browser.downloadProgress", (event) => {
    if (event.state === "completed") waiters.shift()?.(names.get(event.guid));
  });
  await cdp.send("Browser.setDownloadBehavior",
                 { behavior: "allow", downloadPath: folder, eventsEnabled: true });
  return { next: () => new Promise((resolve) => waiters.push(resolve)) };
}

// The page's point at the middle of screen pixel (x, y).
export async function PagePoint(page, x, y) {
  const box = await (await page.$("#screen")).boundingBox();
  return { x: box.x + (x + 0.5) * box.width / kScreenWidth,
           y: box.y + (y + 0.5) * box.height / kScreenHeight };
}

// RGBA bytes of the page's snapshot NAME (taken where a script has <Shot NAME>), or of
// the screen canvas as it is now when name is null.
async function PagePixels(page, name) {
  const image = await page.evaluate((shotName) => {
    const canvas = document.getElementById("screen");
    const pixels = shotName === null
      ? canvas.getContext("2d").getImageData(0, 0, canvas.width, canvas.height)
      : window.bandscopePage.shots[shotName];
    if (!pixels) return null;
    let text = "";
    for (let i = 0; i < pixels.data.length; i += 0x8000) {
      text += String.fromCharCode(...pixels.data.subarray(i, i + 0x8000));
    }
    return { width: pixels.width, height: pixels.height, base64: btoa(text) };
  }, name);
  const what = name === null ? "the canvas" : `the snapshot ${name}`;
  if (image === null) throw new Error(`the page has no ${what}`);
  assert.deepEqual([image.width, image.height], [kScreenWidth, kScreenHeight], what);
  return Buffer.from(image.base64, "base64");
}

export const PageShot = (page, name) => PagePixels(page, name);
export const CanvasPixels = (page) => PagePixels(page, null);

// How many pixels of the page's RGBA screen differ from the native RGB one, and the first.
export function ScreenDifference(rgba, rgb) {
  let count = 0;
  let first = "";
  for (let p = 0; p < kScreenWidth * kScreenHeight; ++p) {
    const same = rgba[4 * p] === rgb[3 * p] && rgba[4 * p + 1] === rgb[3 * p + 1] &&
                 rgba[4 * p + 2] === rgb[3 * p + 2] && rgba[4 * p + 3] === 255;
    if (same) continue;
    if (count++ === 0) {
      first = `(${p % kScreenWidth}, ${Math.floor(p / kScreenWidth)}): page RGBA ` +
              `${[...rgba.subarray(4 * p, 4 * p + 4)]}, native RGB ${[...rgb.subarray(3 * p, 3 * p + 3)]}`;
    }
  }
  return { count, first };
}

// Fails unless the page's RGBA screen is the native snapshot's, pixel for pixel.
export function AssertSameScreen(rgba, nativePng, label) {
  assert.equal(nativePng.width, kScreenWidth, label);
  assert.equal(nativePng.height, kScreenHeight, label);
  assert.equal(rgba.length, kScreenWidth * kScreenHeight * 4, label);
  const { count, first } = ScreenDifference(rgba, nativePng.pixels);
  assert.equal(count, 0, `${label}: ${count} pixels differ from the native program's, ` +
                         `the first at ${first}`);
}

// The bytes the browser's storage holds for the working folder's file NAME, or null: the
// page keeps one IndexedDB record a file, in a database named after the page's folder.
export async function StoredFile(page, name) {
  const bytes = await page.evaluate(async (fileName) => {
    const Answer = (request) => new Promise((resolve, reject) => {
      request.onsuccess = () => resolve(request.result);
      request.onerror = () => reject(request.error);
    });
    const folder = location.pathname.replace(/[^/]*$/, "");
    const db = await Answer(indexedDB.open("bandscope files " + folder));
    try {
      if (!db.objectStoreNames.contains("files")) return null;
      const record = await Answer(db.transaction("files").objectStore("files").get(fileName));
      return record ? Array.from(record.data) : null;
    } finally {
      db.close();
    }
  }, name);
  return bytes === null ? null : Buffer.from(bytes);
}

// Waits until check() resolves to true, polling; fails with what after timeoutMs.
export async function WaitFor(check, what, timeoutMs = 20000) {
  const end = Date.now() + timeoutMs;
  while (!(await check())) {
    if (Date.now() > end) throw new Error(`waited ${timeoutMs} ms for ${what}`);
    await new Promise((resolve) => setTimeout(resolve, 100));
  }
}
