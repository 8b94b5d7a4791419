// A page that cannot start says why and what to do (opened as a file, a file of the site
// missing, WebAssembly refused), and a program that stops says so and starts again with
// the folder's files.
import assert from "node:assert/strict";
import { mkdtemp, readdir, rm, symlink } from "node:fs/promises";
import { tmpdir } from "node:os";
import { join } from "node:path";
import { test } from "node:test";

import { ServeFolder } from "./static_server.mjs";
import { kSite, SharedSiteAndBrowser, StoredFile, WaitFor, WaitUntilIdle } from "./web_page.mjs";

const shared = SharedSiteAndBrowser();
const Status = (page) => page.$eval("#status", (s) => s.textContent);
const RestartShown = (page) => page.$eval("#restart", (b) => !b.hidden);

async function Visit(t, url, beforeLoad) {
  const page = await shared.chromium.browser.newPage();
  t.after(() => !page.isClosed() && page.close());
  if (beforeLoad) await page.evaluateOnNewDocument(beforeLoad);
  await page.goto(url, { waitUntil: "load" });
  return page;
}

async function WaitForStatus(page, pattern) {
  await WaitFor(async () => pattern.test(await Status(page)), `a status matching ${pattern}`);
}

test("a program that stops says so and starts again with its files", async (t) => {
  const page = await shared.open(t);
  await page.evaluate(() => {
    FS.writeFile("/home/web_user/bandscope/KEEP.PAL", "kept");
    bandscopePage.filesChanged();
  });
  await WaitFor(async () => (await StoredFile(page, "KEEP.PAL")) !== null, "KEEP.PAL stored");
  await page.evaluate(() => {
    try {
      abort("a test stops it");
    } catch {
      // abort throws once it has told the page.
    }
  });
  await WaitForStatus(page, /^The program stopped \(.*a test stops it.*\)\. Your files are kept/);
  assert.equal(await RestartShown(page), true);
  await Promise.all([page.waitForNavigation({ waitUntil: "load" }), page.click("#restart")]);
  await WaitUntilIdle(page);
  assert.equal(await page.evaluate(() => FS.analyzePath("/home/web_user/bandscope/KEEP.PAL").exists), true);
});

const kCannotStart = [
  { name: "opened as a file", url: () => `file://${kSite}/index.html`,
    says: /^bandscope cannot start from a file opened in the browser/ },
  { name: "missing its program", url: (missingSite) => missingSite,
    says: /^bandscope cannot start: .*Every file of the site must be there/ },
  { name: "with WebAssembly refused", url: () => shared.site.url,
    beforeLoad: () => { delete window.WebAssembly; },
    says: /^bandscope cannot start: this browser runs no WebAssembly/ },
];

for (const { name, url, beforeLoad, says } of kCannotStart) {
  test(`a page ${name} says why it cannot start`, async (t) => {
    // The site without bandscope-core.wasm, for the case that needs it.
    const folder = await mkdtemp(join(tmpdir(), "bandscope-missing-"));
    t.after(() => rm(folder, { recursive: true, force: true }));
    for (const file of await readdir(kSite)) {
      if (file !== "bandscope-core.wasm") await symlink(join(kSite, file), join(folder, file));
    }
    const server = await ServeFolder(folder);
    t.after(() => new Promise((done) => server.close(done)));
    const page = await Visit(t, url(`http://127.0.0.1:${server.address().port}/`), beforeLoad);
    await WaitForStatus(page, says);
  });
}
