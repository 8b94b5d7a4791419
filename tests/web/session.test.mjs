// Handing in a session: real keys and a click typed in the page, then "Download
// session": the native headless program playing the downloaded file ends on the page's
// screen, and the #keys= link of "Copy link" opened in a new tab does too.
import assert from "node:assert/strict";
import { mkdtemp, readFile, rm } from "node:fs/promises";
import { tmpdir } from "node:os";
import { join } from "node:path";
import { test } from "node:test";

import { NativeSnapshot, RunNativeScript } from "./native.mjs";
import {
  AllowDownloads, AssertSameScreen, OpenPage, PagePoint, PageShot, RunScript,
  SharedSiteAndBrowser, WaitUntilIdle,
} from "./web_page.mjs";

const shared = SharedSiteAndBrowser();

async function Press(page, ...keys) {
  for (const key of keys) {
    await page.keyboard.press(key);
    await WaitUntilIdle(page);
  }
}

test("a downloaded session and its link end on the page's screen", async (t) => {
  const page = await shared.open(t);
  await page.focus("#screen");
  await Press(page, "Space");
  // A click on "Load image." opens its prompt.
  const load = await PagePoint(page, 140, 91);
  await page.mouse.click(load.x, load.y);
  await WaitUntilIdle(page);
  await page.keyboard.type("SCENE_R");
  await Press(page, "Enter", "ArrowDown", "ArrowDown", "ArrowDown", "Enter", "KeyX");
  // A linear stretch with its right line moved under Caps Lock.
  await Press(page, "ArrowDown", "ArrowDown", "ArrowDown", "ArrowDown", "ArrowDown", "Enter",
              "Enter", "ArrowRight", "CapsLock", "ArrowLeft", "ArrowLeft", "CapsLock");
  await RunScript(page, "<Shot end>");
  const shown = await PageShot(page, "end");

  const downloads = await mkdtemp(join(tmpdir(), "bandscope-session-"));
  t.after(() => rm(downloads, { recursive: true, force: true }));
  const allowed = await AllowDownloads(shared.chromium.browser, downloads);
  const downloaded = allowed.next();
  await page.click("#download-session");
  assert.equal(await downloaded, "session.keys");
  const session = await readFile(join(downloads, "session.keys"), "utf8");
  assert.match(session, /<Click 140 91>/);
  assert.match(session, /<CapsLock>/);

  const native = await NativeSnapshot(await RunNativeScript(t, session + "<Shot end>"), "end");
  assert.match(native.text, /Right = 253/);
  AssertSameScreen(shown, native.png, "the downloaded session played natively");

  await page.click("#copy-link");
  const link = await page.$eval("#session-link", (field) => field.value);
  assert.equal(Buffer.from(new URL(link).hash.replace(/^#keys=/, ""), "base64url").toString(),
               session);
  const linked = await OpenPage(t, shared.chromium.browser, link);
  await linked.waitForFunction(() => window.bandscopePage.lab?.state === "ready");
  await WaitUntilIdle(linked);
  await RunScript(linked, "<Shot end>");
  AssertSameScreen(await PageShot(linked, "end"), native.png, "the session's link");
  assert.deepEqual([...page.errors, ...linked.errors], []);
});
