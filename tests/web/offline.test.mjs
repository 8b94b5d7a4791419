// The page offline: after one visit it starts with its server gone, and a new build of
// the site (other content, its service worker made again as the build makes it) is what
// the next load shows, online and then offline too.
import assert from "node:assert/strict";
import { execFile } from "node:child_process";
import { cp, mkdtemp, readFile, rm, writeFile } from "node:fs/promises";
import { tmpdir } from "node:os";
import { join } from "node:path";
import { test } from "node:test";
import { promisify } from "node:util";

import { ServeFolder } from "./static_server.mjs";
import { kRepo, kSite, LaunchBrowser, OpenPage, ReloadPage } from "./web_page.mjs";

async function Serve(folder, port = 0) {
  const server = await ServeFolder(folder, port);
  return {
    port: server.address().port,
    close: () => {
      server.closeAllConnections();
      return new Promise((done) => server.close(done));
    },
  };
}

async function Version(folder) {
  const worker = await readFile(join(folder, "service-worker.js"), "utf8");
  return worker.match(/const kVersion = "([0-9a-f]+)"/)[1];
}

// Waits until the page is controlled by the service worker of version, its cache full.
async function WaitForCache(page, version) {
  await page.waitForFunction(async (name) => {
    if (!navigator.serviceWorker.controller) return false;
    const cache = await caches.has(name) && await caches.open(name);
    return cache && (await cache.keys()).length > 0 &&
           (await caches.keys()).every((key) => key === name);
  }, { polling: 100, timeout: 60000 }, "bandscope-" + version);
}

const Title = (page) => page.evaluate(() => document.title);

test("the page starts offline after one visit and takes a new build at the next load", async (t) => {
  const folder = await mkdtemp(join(tmpdir(), "bandscope-offline-"));
  t.after(() => rm(folder, { recursive: true, force: true }));
  await cp(kSite, folder, { recursive: true });
  let server = await Serve(folder);
  const { port } = server;
  const chromium = await LaunchBrowser();
  t.after(async () => {
    await chromium.close();
    await server.close();
  });
  const page = await OpenPage(t, chromium.browser, `http://127.0.0.1:${port}/`);
  const first = await Version(folder);
  await WaitForCache(page, first);

  await server.close();
  await ReloadPage(page);
  assert.equal(await Title(page), "bandscope", "offline, from the cache");

  // The second build: another title, and the service worker made again by the build's
  // own step, as scripts/web.sh makes it.
  const index = join(folder, "index.html");
  await writeFile(index, (await readFile(index, "utf8"))
    .replace("<title>bandscope</title>", "<title>bandscope, second build</title>"));
  await promisify(execFile)("cmake", [
    `-DSITE=${folder}`, `-DTEMPLATE=${join(kRepo, "src/frontend/web/offline/service-worker.js.in")}`,
    "-P", join(kRepo, "cmake/web_service_worker.cmake")]);
  const second = await Version(folder);
  assert.notEqual(second, first);

  server = await Serve(folder, port);
  await ReloadPage(page);
  assert.equal(await Title(page), "bandscope, second build", "online, the new build at once");
  await WaitForCache(page, second);

  await server.close();
  await ReloadPage(page);
  assert.equal(await Title(page), "bandscope, second build", "offline, the new build's cache");
  assert.deepEqual(page.errors, []);
});
