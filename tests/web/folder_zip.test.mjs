// The folder as one zip file: "Download folder" packs every file of the folder with its
// bytes, a LUT the program saved included; "Upload folder" unpacks a zip file into the
// folder (an image in a folder of the zip shown as the native program shows it), leaving
// out and naming what the folder cannot hold.
import assert from "node:assert/strict";
import { copyFile, mkdtemp, readFile, rm, writeFile } from "node:fs/promises";
import { tmpdir } from "node:os";
import { join } from "node:path";
import { test } from "node:test";

import { unzipSync, zipSync } from "fflate";

import { NativeFolder, NativeSnapshot, RunNative } from "./native.mjs";
import {
  AllowDownloads, AssertSameScreen, kRepo, PageShot, RunScript, SharedSiteAndBrowser,
  WaitUntilIdle,
} from "./web_page.mjs";

const shared = SharedSiteAndBrowser();
const kSamples = join(kRepo, "assets/samples");
// SCENE_R shown, stretched between grey levels 39 and 155, and the LUT saved as ZIPLUT.
const kSaveLut = "<Space><Enter>SCENE_R<Enter><Down*3><Enter>x<Down*5><Enter><Enter>" +
                 "<Right*39><CapsLock><Left*100><CapsLock><Enter>nx<Right><Down><Enter>" +
                 "ZIPLUT.STR<Enter>";

async function TempFolder(t) {
  const folder = await mkdtemp(join(tmpdir(), "bandscope-zip-"));
  t.after(() => rm(folder, { recursive: true, force: true }));
  return folder;
}

test("Download folder packs every file of the folder with its bytes", async (t) => {
  const page = await shared.open(t);
  const native = await NativeFolder(t);
  await RunNative(native, kSaveLut);
  await RunScript(page, kSaveLut);
  const downloads = await TempFolder(t);
  const allowed = await AllowDownloads(shared.chromium.browser, downloads);
  const downloaded = allowed.next();
  await page.click("#download-folder");
  assert.equal(await downloaded, "bandscope-folder.zip");
  const zip = unzipSync(await readFile(join(downloads, "bandscope-folder.zip")));
  assert.deepEqual(Buffer.from(zip["ZIPLUT.STR"]), await readFile(join(native, "ZIPLUT.STR")));
  assert.deepEqual(Buffer.from(zip["SCENE_N.DAT"]), await readFile(join(kSamples, "SCENE_N.DAT")));
  assert.deepEqual(Buffer.from(zip["HLPINF.TXT"]), await readFile(join(kRepo, "assets/HLPINF.TXT")));
});

test("Upload folder unpacks a zip file into the folder, leaving out bad names", async (t) => {
  const page = await shared.open(t);
  const zip = zipSync({
    "work/": new Uint8Array(0),
    "work/ZIPPED.HDR": await readFile(join(kSamples, "SCENE_N.HDR")),
    "work/ZIPPED.DAT": await readFile(join(kSamples, "SCENE_N.DAT")),
    "work/.hidden": new Uint8Array([1]),
    "work/my scene.hdr": new Uint8Array([1]),
  });
  const file = join(await TempFolder(t), "hand-in.zip");
  await writeFile(file, zip);
  const [chooser] = await Promise.all([page.waitForFileChooser(), page.click("#upload-folder")]);
  await chooser.accept([file]);
  await page.waitForFunction(() => document.getElementById("status").textContent.startsWith("unpacked"));
  assert.equal(await page.$eval("#status", (s) => s.textContent),
               "unpacked 2 files from hand-in.zip; left out, as no file of the folder can be " +
               "named so: work/.hidden, work/my scene.hdr");
  await WaitUntilIdle(page);
  const show = "<Space><Enter>ZIPPED<Enter><Down*3><Enter><Shot shown>";
  await RunScript(page, show);
  const native = await NativeFolder(t);
  await copyFile(join(native, "SCENE_N.HDR"), join(native, "ZIPPED.HDR"));
  await copyFile(join(native, "SCENE_N.DAT"), join(native, "ZIPPED.DAT"));
  await RunNative(native, show);
  const shot = await NativeSnapshot(native, "shown");
  assert.ok(shot.json.state.imageDisplayed);
  AssertSameScreen(await PageShot(page, "shown"), shot.png, "the unpacked image");
});

test("a file that is no zip file is refused, saying so", async (t) => {
  const page = await shared.open(t);
  const file = join(await TempFolder(t), "notes.zip");
  await writeFile(file, "not a zip file");
  const [chooser] = await Promise.all([page.waitForFileChooser(), page.click("#upload-folder")]);
  await chooser.accept([file]);
  await page.waitForFunction(() => document.getElementById("status").textContent !== "");
  assert.match(await page.$eval("#status", (s) => s.textContent), /^cannot unpack notes\.zip: /);
});
