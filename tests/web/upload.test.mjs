// Uploads: two pictures whose shortened names collide both kept (the second under a
// free name the page says) unless "replace" is chosen; names holding / \ or .. refused
// while the rest of the batch goes in, nothing written outside the folder; a picture of
// 16000 x 16000 pixels refused by its size with the program going on; a large picture
// imported as `bandscope import --fit` makes it within 64 MB of the program's memory.
import assert from "node:assert/strict";
import { execFile } from "node:child_process";
import { mkdtemp, readFile, rm, writeFile } from "node:fs/promises";
import { tmpdir } from "node:os";
import { join } from "node:path";
import { test } from "node:test";
import { promisify } from "node:util";

import { kNativeProgram, NativeFolder } from "./native.mjs";
import { EncodePng } from "./png.mjs";
import { RunScript, SharedSiteAndBrowser, WaitFor } from "./web_page.mjs";

const shared = SharedSiteAndBrowser();
const kWorkFolder = "/home/web_user/bandscope";
const kMegabyte = 1024 * 1024;

async function Scratch(t) {
  const folder = await mkdtemp(join(tmpdir(), "bandscope-upload-"));
  t.after(() => rm(folder, { recursive: true, force: true }));
  return folder;
}

// An RGB picture whose red band is a pattern no two sizes share.
function Picture(width, height, step) {
  return EncodePng(width, height, 3, (y, out) => {
    for (let x = 0; x < width; ++x) out[3 * x] = (x * step + y * 3 + ((x * y) >> 9)) & 0xff;
  });
}

async function UploadPaths(page, paths) {
  await (await page.$("#upload")).uploadFile(...paths);
}

// Uploads files made in the page: { name, text }, so that names no file on disk may
// have (with / or \) can be tried.
async function UploadMade(page, files) {
  await page.evaluate((made) => {
    const transfer = new DataTransfer();
    for (const { name, text } of made) transfer.items.add(new File([text], name));
    const input = document.getElementById("upload");
    input.files = transfer.files;
    input.dispatchEvent(new Event("change"));
  }, files);
}

const Exists = (page, path) => page.evaluate((p) => FS.analyzePath(p).exists, path);
const Status = (page) => page.$eval("#status", (s) => s.textContent);
const ProgramMemory = (page) => page.evaluate(() => HEAPU8.length);

async function WaitForStatus(page, pattern) {
  await WaitFor(async () => pattern.test(await Status(page)), `a status matching ${pattern}`);
}

test("pictures whose short names collide get free names unless replace is chosen", async (t) => {
  const page = await shared.open(t);
  const folder = await Scratch(t);
  const names = ["IMG_20240101_093000.png", "IMG_20240101_093512.png", "IMG_20240101_100000.png"];
  for (const [i, name] of names.entries()) await writeFile(join(folder, name), Picture(60, 40, i + 1));
  await UploadPaths(page, names.slice(0, 2).map((name) => join(folder, name)));
  await WaitForStatus(page, /^imported IMG_20-1 \(60 x 40\).*\(IMG_20240101_093512.png is IMG_20-1, as IMG_2024 is taken\)$/);
  const first = await page.evaluate((p) => Array.from(FS.readFile(p)), `${kWorkFolder}/IMG_2024.DAT`);
  const second = await page.evaluate((p) => Array.from(FS.readFile(p)), `${kWorkFolder}/IMG_20-1.DAT`);
  assert.notDeepEqual(first, second, "the second picture replaced the first");

  await page.click("#replace");
  await UploadPaths(page, [join(folder, names[2])]);
  await WaitForStatus(page, /^imported IMG_2024 \(60 x 40\): load it with "Load image."$/);
  const replaced = await page.evaluate((p) => Array.from(FS.readFile(p)), `${kWorkFolder}/IMG_2024.DAT`);
  assert.notDeepEqual(replaced, first, "replace kept the old image");
  assert.equal(await Exists(page, `${kWorkFolder}/IMG_20-2.HDR`), false);
  assert.deepEqual(page.errors, []);
});

test("names with / \\ or .. are refused and the rest of the batch goes in", async (t) => {
  const page = await shared.open(t);
  await UploadMade(page, [
    { name: "../X.HDR", text: "outside" }, { name: "a\\b.PAL", text: "back" },
    { name: "..HIDDEN.STR", text: "dots" }, { name: "KEPT.PAL", text: "kept" },
  ]);
  await WaitFor(() => Exists(page, `${kWorkFolder}/KEPT.PAL`), "KEPT.PAL in the folder");
  const note = await page.$eval("#upload-note", (n) => n.textContent);
  for (const name of ["../X.HDR", "a\\b.PAL", "..HIDDEN.STR"]) {
    assert.ok(note.includes(`not uploaded: "${name}"`), `${name} not refused: ${note}`);
  }
  for (const path of ["/home/web_user/X.HDR", `${kWorkFolder}/a\\b.PAL`, `${kWorkFolder}/..HIDDEN.STR`]) {
    assert.equal(await Exists(page, path), false, `${path} was written`);
  }
  assert.deepEqual(page.errors, []);
});

test("a picture of 16000 x 16000 pixels is refused by its size; the program goes on", async (t) => {
  const page = await shared.open(t);
  const folder = await Scratch(t);
  const path = join(folder, "huge.png");
  await writeFile(path, EncodePng(16000, 16000, 1, () => {}));
  const before = await ProgramMemory(page);
  await UploadPaths(page, [path]);
  await WaitForStatus(page, /^not imported: huge.png is 16000 x 16000 pixels \(256 megapixels\)/);
  await RunScript(page, "<Space><Enter>SCENE_R<Enter><Down*3><Enter>");
  assert.equal(await page.evaluate(() => window.bandscopePage.idle), true);
  assert.equal(await ProgramMemory(page), before, "the refused picture took the program's memory");
  assert.deepEqual(page.errors, []);
});

test("a picture of 24 megapixels imports as bandscope import makes it, within 64 MB",
     async (t) => {
  const page = await shared.open(t);
  const folder = await Scratch(t);
  const path = join(folder, "large.png");
  await writeFile(path, Picture(6000, 4000, 5));
  const before = await ProgramMemory(page);
  await UploadPaths(page, [path]);
  await WaitForStatus(page, /^imported LARGE \(375 x 250\)/);
  const grown = (await ProgramMemory(page)) - before;
  assert.ok(grown <= 64 * kMegabyte, `the program grew by ${grown / kMegabyte} MB`);

  const native = await NativeFolder(t);
  await promisify(execFile)(kNativeProgram, ["import", "--fit", path, "LARGE"],
                            { cwd: native, timeout: 120000 });
  for (const name of ["LARGE.HDR", "LARGE.DAT"]) {
    const inPage = await page.evaluate((p) => Array.from(FS.readFile(p)), `${kWorkFolder}/${name}`);
    assert.deepEqual(Buffer.from(inPage), await readFile(join(native, name)), name);
  }
  assert.deepEqual(page.errors, []);
});
