// The page's files panel and storage: uploads become files the program loads, files
// the program saves download with the bytes the native program writes, and the working
// folder survives a reload. Each test starts Chromium on an empty profile.
import assert from "node:assert/strict";
import { execFile } from "node:child_process";
import { copyFile, mkdtemp, readFile, rm, writeFile } from "node:fs/promises";
import { tmpdir } from "node:os";
import { join } from "node:path";
import { after, before, test } from "node:test";
import { promisify } from "node:util";

import { kNativeProgram, NativeFolder, NativeSnapshot, RunNative } from "./native.mjs";
import { DecodePng } from "./png.mjs";
import {
  AllowDownloads, AssertSameScreen, LaunchBrowser, OpenPage, PageShot, ReloadPage, RunScript,
  ServeSite, StoredFile, WaitFor,
} from "./web_page.mjs";

const kWorkFolder = "/home/web_user/bandscope";
const kWaitMs = 20000;

// SCENE_R shown, stretched between grey levels 39 and 155, and the LUT saved as
// STRETCH.STR; then, in a later run, SCENE_R shown through that LUT.
const kStretchAndSave =
  "<Space><Enter>SCENE_R<Enter><Down*3><Enter>x<Down*5><Enter><Enter>" +
  "<Right*39><CapsLock><Left*100><CapsLock><Enter>nx<Right><Down><Enter>STRETCH.STR<Enter>";
const kShowThroughSavedLut =
  "<Space><Enter>SCENE_R<Enter><Down><Enter>STRETCH<Enter><Down*2><Enter><Shot restored>";

let site;
before(async () => {
  site = await ServeSite();
});
after(async () => {
  await site?.close();
});

// Chromium on an empty profile and the page in it, both closed when test t ends.
async function FreshPage(t) {
  const chromium = await LaunchBrowser();
  t.after(() => chromium.close());
  return { browser: chromium.browser, page: await OpenPage(t, chromium.browser, site.url) };
}

async function TempFolder(t) {
  const folder = await mkdtemp(join(tmpdir(), "bandscope-files-"));
  t.after(() => rm(folder, { recursive: true, force: true }));
  return folder;
}

// The bytes of a file of the page's working folder, or null when there is none.
async function PageFile(page, name) {
  const bytes = await page.evaluate((path) => {
    if (!FS.analyzePath(path).exists) return null;
    return Array.from(FS.readFile(path));
  }, `${kWorkFolder}/${name}`);
  return bytes === null ? null : Buffer.from(bytes);
}

async function WaitForListedFile(page, name) {
  await page.waitForFunction((fileName) => [...document.querySelectorAll("#files li span")]
    .some((label) => label.textContent === fileName), { timeout: kWaitMs }, name);
}

// Waits until the browser's storage holds (or, with stored false, no longer holds) the
// working folder's file NAME.
async function WaitForStoredFile(page, name, stored = true) {
  await WaitFor(async () => ((await StoredFile(page, name)) !== null) === stored,
                `${name} ${stored ? "stored" : "gone from the storage"}`, kWaitMs);
}

// Clicks the button of the files panel's line for NAME; found and clicked in one step,
// as the panel is drawn again whenever the folder is stored.
async function ClickFileButton(page, name, button) {
  const clicked = await page.evaluate((fileName, text) => {
    for (const item of document.querySelectorAll("#files li")) {
      if (item.querySelector("span").textContent !== fileName) continue;
      const found = [...item.querySelectorAll("button")].find((b) => b.textContent === text);
      found?.click();
      return found !== undefined;
    }
    return false;
  }, name, button);
  assert.ok(clicked, `no ${button} button for ${name}`);
}

// An image of 120 lines of 200 pixels that no sample resembles.
function PatternImage() {
  const lines = 120;
  const width = 200;
  const data = Buffer.alloc(lines * width);
  for (let l = 0; l < lines; ++l) {
    for (let p = 0; p < width; ++p) data[l * width + p] = ((l * 7 + p * 3) ^ (p >> 2)) & 0xff;
  }
  const field = (n) => String(n).padStart(5, " ");
  return { header: field(1) + field(lines) + field(width) + field(0) + "\r\n", data };
}

test("an uploaded image pair is loaded and shown as the native program shows it", async (t) => {
  const { page } = await FreshPage(t);
  const { header, data } = PatternImage();
  const uploads = await TempFolder(t);
  await writeFile(join(uploads, "UPLOAD.HDR"), header);
  await writeFile(join(uploads, "UPLOAD.DAT"), data);
  const input = await page.$("#upload");
  await input.uploadFile(join(uploads, "UPLOAD.HDR"), join(uploads, "UPLOAD.DAT"));
  await WaitForListedFile(page, "UPLOAD.DAT");
  await WaitForListedFile(page, "UPLOAD.HDR");
  assert.deepEqual(await PageFile(page, "UPLOAD.DAT"), data);
  assert.equal((await PageFile(page, "UPLOAD.HDR")).toString("latin1"), header);

  const script = "<Space><Enter>UPLOAD<Enter><Down*3><Enter><Shot uploaded>";
  const folder = await NativeFolder(t);
  await writeFile(join(folder, "UPLOAD.HDR"), header);
  await writeFile(join(folder, "UPLOAD.DAT"), data);
  await RunNative(folder, script);
  const native = await NativeSnapshot(folder, "uploaded");
  assert.deepEqual(native.json.state.imageSize.slice(0, 2), [120, 200]);
  await RunScript(page, script);
  AssertSameScreen(await PageShot(page, "uploaded"), native.png, "the uploaded image");
  assert.deepEqual(page.errors, []);
});

test("an uploaded PNG picture is imported as bandscope import makes it", async (t) => {
  const { page } = await FreshPage(t);
  // A picture that is no sample: the native program's snapshot of a displayed scene.
  const folder = await NativeFolder(t);
  await RunNative(folder, "<Space><Enter>COAST<Enter><Down*3><Enter><Shot coast>");
  const uploads = await TempFolder(t);
  const picture = join(uploads, "Coast view.png");
  await copyFile(join(folder, "..", "shots", "coast.png"), picture);
  const input = await page.$("#upload");
  await input.uploadFile(picture);
  // The picture's name in upper case, other characters as _, cut to 8.
  await page.waitForFunction(() => document.getElementById("status").textContent
    .startsWith("imported COAST_VI (320 x 175)"), { timeout: kWaitMs });

  await promisify(execFile)(kNativeProgram, ["import", "--fit", picture, "COAST_VI"],
                            { cwd: folder, timeout: 60000 });
  for (const name of ["COAST_VI.HDR", "COAST_VI.DAT"]) {
    assert.deepEqual(await PageFile(page, name), await readFile(join(folder, name)), name);
  }
});

test("a LUT the program saved downloads with the native program's bytes", async (t) => {
  const { browser, page } = await FreshPage(t);
  const folder = await NativeFolder(t);
  await RunNative(folder, kStretchAndSave);
  const expected = await readFile(join(folder, "STRETCH.STR"));
  await RunScript(page, kStretchAndSave);
  await WaitForListedFile(page, "STRETCH.STR");

  const downloads = await TempFolder(t);
  const allowed = await AllowDownloads(browser, downloads);
  const downloaded = allowed.next();
  await ClickFileButton(page, "STRETCH.STR", "download");
  assert.equal(await downloaded, "STRETCH.STR");
  assert.deepEqual(await readFile(join(downloads, "STRETCH.STR")), expected);
});

test("F12 downloads the screen as the native snapshot shows it", async (t) => {
  const { browser, page } = await FreshPage(t);
  const script = "<Space><Enter>SCENE_R<Enter><Down*3><Enter>";
  const folder = await NativeFolder(t);
  await RunNative(folder, script + "<Shot picture>");
  await RunScript(page, script);

  const downloads = await TempFolder(t);
  const allowed = await AllowDownloads(browser, downloads);
  const downloaded = allowed.next();
  await page.focus("#screen");
  await page.keyboard.press("F12");
  const name = await downloaded;
  const png = DecodePng(await readFile(join(downloads, name)));
  assert.equal(png.channels, 4);
  AssertSameScreen(png.pixels, (await NativeSnapshot(folder, "picture")).png, name);
});

test("a saved LUT is still there after a reload, and a deleted one is gone", async (t) => {
  const { page } = await FreshPage(t);
  assert.equal(await PageFile(page, "STRETCH.STR"), null, "the profile is not empty");
  const folder = await NativeFolder(t);
  await RunNative(folder, kStretchAndSave);
  await RunNative(folder, kShowThroughSavedLut);

  const saved = await readFile(join(folder, "STRETCH.STR"));
  const restored = await NativeSnapshot(folder, "restored");
  assert.deepEqual(restored.json.state.lut, [...saved], "the native run did not load the LUT");

  await RunScript(page, kStretchAndSave);
  await WaitForStoredFile(page, "STRETCH.STR");
  await ReloadPage(page);
  assert.deepEqual(await PageFile(page, "STRETCH.STR"), saved);
  await WaitForListedFile(page, "STRETCH.STR");
  await RunScript(page, kShowThroughSavedLut);
  AssertSameScreen(await PageShot(page, "restored"), restored.png, "SCENE_R through the LUT");

  await ClickFileButton(page, "STRETCH.STR", "delete");
  await WaitForStoredFile(page, "STRETCH.STR", false);
  await ReloadPage(page);
  assert.equal(await PageFile(page, "STRETCH.STR"), null);
  assert.deepEqual(page.errors, []);
});
