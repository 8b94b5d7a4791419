// The page's folder in the browser's storage: two tabs of one folder never lose each
// other's files (one writes, the other reads until it takes over), two copies of the
// site under two paths keep two folders, a full storage is a message and never a hang,
// "Reset my files" empties the folder after asking, and each start brings back the
// samples the folder lacks without touching the ones the user changed.
import assert from "node:assert/strict";
import { randomBytes } from "node:crypto";
import { mkdir, mkdtemp, readFile, rm, symlink, writeFile } from "node:fs/promises";
import { tmpdir } from "node:os";
import { join } from "node:path";
import { test } from "node:test";

import { ServeFolder } from "./static_server.mjs";
import {
  kRepo, kSite, LaunchBrowser, OpenPage, ReloadPage, RunScript, ServeSite, StoredFile, WaitFor,
  WaitUntilIdle,
} from "./web_page.mjs";

const kWorkFolder = "/home/web_user/bandscope";
// SCENE_R shown, stretched, and its LUT saved as STRETCH.STR at "Enter a filename:".
const kSaveLut =
  "<Space><Enter>SCENE_R<Enter><Down*3><Enter>x<Down*5><Enter><Enter>" +
  "<Right*39><CapsLock><Left*100><CapsLock><Enter>nx<Right><Down><Enter>STRETCH.STR<Enter>";

async function Scratch(t) {
  const folder = await mkdtemp(join(tmpdir(), "bandscope-storage-"));
  t.after(() => rm(folder, { recursive: true, force: true }));
  return folder;
}

async function Browser(t) {
  const chromium = await LaunchBrowser();
  t.after(() => chromium.close());
  return chromium.browser;
}

// Uploads a file NAME holding `bytes` through the files panel.
async function Upload(page, folder, name, bytes) {
  const path = join(folder, name);
  await writeFile(path, bytes);
  await (await page.$("#upload")).uploadFile(path);
  await WaitFor(() => HasFile(page, name), `${name} in the folder`);
}

const HasFile = (page, name) => page.evaluate((path) => FS.analyzePath(path).exists,
                                              `${kWorkFolder}/${name}`);
const Text = (page, selector) => page.$eval(selector, (element) => element.textContent.trim());
const ReadOnly = (page) => page.$eval("#folder-note", (element) => !element.hidden);

async function WaitStored(page, name, bytes) {
  await WaitFor(async () => (await StoredFile(page, name))?.equals(Buffer.from(bytes)) ?? false,
                `${name} stored`);
}

test("two tabs of one folder: one stores, the other reads, takes over, and nothing is lost",
     async (t) => {
  const site = await ServeSite();
  t.after(() => site.close());
  const browser = await Browser(t);
  const uploads = await Scratch(t);
  const first = await OpenPage(t, browser, site.url);
  assert.equal(await ReadOnly(first), false);
  await Upload(first, uploads, "ONE.PAL", "one");
  await WaitStored(first, "ONE.PAL", "one");

  const second = await OpenPage(t, browser, site.url);
  assert.equal(await ReadOnly(second), true, "the second tab does not say it only reads");
  assert.equal(await HasFile(second, "ONE.PAL"), true, "the second tab misses the stored file");
  await Upload(second, uploads, "TWO.PAL", "two");
  await WaitFor(async () => (await Text(second, "#status")) ===
                "not stored: another tab of this page keeps these files", "the reader's message");
  await Upload(first, uploads, "THREE.PAL", "three");
  await WaitStored(first, "THREE.PAL", "three");
  assert.equal(await StoredFile(first, "TWO.PAL"), null, "a reader stored a file");

  await second.click("#take-over");
  await WaitFor(() => ReadOnly(first), "the first tab saying it only reads");
  // The first tab lets go before the second holds the folder: wait for both ends.
  await WaitFor(async () => !(await ReadOnly(second)), "the second tab taking over");
  await WaitStored(second, "TWO.PAL", "two");
  assert.equal(await HasFile(second, "THREE.PAL"), true, "the writer's later file was not taken in");
  for (const [name, bytes] of [["ONE.PAL", "one"], ["THREE.PAL", "three"]]) {
    await WaitStored(second, name, bytes);
  }

  await Upload(first, uploads, "FOUR.PAL", "four");
  await WaitFor(async () => (await Text(first, "#storage-note")).startsWith("not stored"),
                "the first tab's message");
  assert.equal(await StoredFile(first, "FOUR.PAL"), null);
  // The writing tab closes: the other one writes again, its own file too.
  await second.close();
  await WaitStored(first, "FOUR.PAL", "four");
  assert.equal(await ReadOnly(first), false);
  assert.equal(await HasFile(first, "TWO.PAL"), true, "the other tab's file was not taken in");
  assert.deepEqual([...first.errors, ...second.errors], []);
});

test("two copies of the site under two paths of one host keep two folders", async (t) => {
  const root = await Scratch(t);
  await mkdir(join(root, "2026"));
  await symlink(kSite, join(root, "2026", "bandscope"));
  await symlink(kSite, join(root, "old"));
  const server = await ServeFolder(root);
  t.after(() => new Promise((done) => server.close(done)));
  const host = `http://127.0.0.1:${server.address().port}`;
  const browser = await Browser(t);
  const uploads = await Scratch(t);
  const current = await OpenPage(t, browser, `${host}/2026/bandscope/`);
  const old = await OpenPage(t, browser, `${host}/old/`);
  assert.equal(await ReadOnly(old), false, "the other copy's tab counts as the same folder");
  await Upload(current, uploads, "CLASS.PAL", "class");
  await WaitStored(current, "CLASS.PAL", "class");
  await old.reload({ waitUntil: "load" });
  await WaitFor(() => old.evaluate(() => window.bandscopePage?.idle === true), "the reload");
  assert.equal(await HasFile(old, "CLASS.PAL"), false);
  assert.equal(await StoredFile(old, "CLASS.PAL"), null);
});

// Chromium does not hold IndexedDB to a quota set through the DevTools protocol
// (Storage.overrideQuotaForOrigin changes neither navigator.storage.estimate() nor what a
// transaction may write), so the page's storage is made full as the browser makes it:
// a transaction writing more than window.storageRoom bytes aborts with a
// QuotaExceededError.
function FullStorage() {
  window.storageRoom = Infinity;
  const put = IDBObjectStore.prototype.put;
  IDBObjectStore.prototype.put = function (value, key) {
    const request = put.call(this, value, key);
    if ((value?.data?.length ?? 0) > window.storageRoom) {
      const error = new DOMException("The quota has been exceeded.", "QuotaExceededError");
      Object.defineProperty(this.transaction, "error", { value: error });
      this.transaction.abort();
    }
    return request;
  };
}

test("a full storage is a message, the program goes on, and a later store succeeds",
     async (t) => {
  const site = await ServeSite();
  t.after(() => site.close());
  const browser = await Browser(t);
  const page = await browser.newPage();
  page.errors = [];
  page.on("pageerror", (error) => page.errors.push(error.message));
  await page.evaluateOnNewDocument(FullStorage);
  await page.goto(site.url, { waitUntil: "load" });
  await WaitUntilIdle(page);
  await page.evaluate(() => { window.storageRoom = 3 * 1024 * 1024; });
  const uploads = await Scratch(t);
  const big = randomBytes(4 * 1024 * 1024);
  await Upload(page, uploads, "BIG.DAT", big);
  const kFull = "not stored: browser storage full";
  await WaitFor(async () => (await Text(page, "#status")) === kFull, "the status line's message");
  assert.equal(await Text(page, "#storage-note"), kFull);

  // Keys and a save answer at once; the saved file is stored, the big one kept unstored.
  await RunScript(page, kSaveLut);
  assert.equal(await HasFile(page, "STRETCH.STR"), true);
  assert.equal(await HasFile(page, "BIG.DAT"), true, "the file that did not fit was dropped");
  const lut = await page.evaluate((path) => Array.from(FS.readFile(path)),
                                  `${kWorkFolder}/STRETCH.STR`);
  await WaitStored(page, "STRETCH.STR", lut);
  assert.equal(await StoredFile(page, "BIG.DAT"), null);

  // Room again: the store tried again half a minute after a failure takes the file that
  // did not fit, with no key pressed.
  await page.evaluate(() => { window.storageRoom = Infinity; });
  await WaitFor(async () => (await StoredFile(page, "BIG.DAT"))?.equals(big) ?? false,
                "BIG.DAT stored by the retry", 45000);
  assert.match(await Text(page, "#storage-note"), /^stored again/);
  assert.deepEqual(page.errors, []);
});

test("Reset my files asks first, then empties the folder and starts with the samples",
     async (t) => {
  const site = await ServeSite();
  t.after(() => site.close());
  const browser = await Browser(t);
  const page = await OpenPage(t, browser, site.url);
  const uploads = await Scratch(t);
  await Upload(page, uploads, "MINE.PAL", "mine");
  await WaitStored(page, "MINE.PAL", "mine");

  page.once("dialog", (dialog) => dialog.dismiss());
  await page.click("#reset");
  assert.equal(await HasFile(page, "MINE.PAL"), true, "a dismissed reset deleted a file");

  page.once("dialog", (dialog) => dialog.accept());
  await Promise.all([page.waitForNavigation({ waitUntil: "load" }), page.click("#reset")]);
  await WaitFor(() => page.evaluate(() => window.bandscopePage?.idle === true), "the restart");
  assert.equal(await HasFile(page, "MINE.PAL"), false);
  assert.equal(await StoredFile(page, "MINE.PAL"), null);
  assert.equal(await HasFile(page, "SCENE_R.HDR"), true);
});

test("each start brings the samples the folder lacks and keeps the ones the user changed",
     async (t) => {
  const site = await ServeSite();
  t.after(() => site.close());
  const browser = await Browser(t);
  const page = await OpenPage(t, browser, site.url);
  const FolderFile = (name) => page.evaluate(
      (path) => FS.analyzePath(path).exists ? Array.from(FS.readFile(path)) : null,
      `${kWorkFolder}/${name}`);
  const sample = await readFile(join(kRepo, "assets/samples/NIRSLICE.STR"));
  assert.deepEqual(Buffer.from(await FolderFile("NIRSLICE.STR")), sample);
  assert.deepEqual(Buffer.from(await FolderFile("HLPINF.TXT")),
                   await readFile(join(kRepo, "assets/HLPINF.TXT")));

  await page.evaluate((folder) => {
    FS.writeFile(`${folder}/GREY.PAL`, "mine");
    FS.unlink(`${folder}/NIRSLICE.STR`);
    bandscopePage.filesChanged();
  }, kWorkFolder);
  await WaitStored(page, "GREY.PAL", "mine");
  await WaitFor(async () => (await StoredFile(page, "NIRSLICE.STR")) === null,
                "NIRSLICE.STR gone from the storage");
  await ReloadPage(page);
  assert.equal(Buffer.from(await FolderFile("GREY.PAL")).toString(), "mine");
  assert.deepEqual(Buffer.from(await FolderFile("NIRSLICE.STR")), sample);
  assert.deepEqual(page.errors, []);
});
