// Labs by link: the lab the site ships (the guide's first session) played step by step
// with Next shows at every step the screen the native program shows after the same
// keys; Back from a step shows the step before; a lab's files are fetched into a folder
// of its own, never the stored one; a session in a #keys= link plays; a lab that cannot be fetched or read says
// which and why.
import assert from "node:assert/strict";
import { copyFile, readFile } from "node:fs/promises";
import { createRequire } from "node:module";
import { join } from "node:path";
import { test } from "node:test";

import { NativeFolder, NativeSnapshot, RunNative, RunNativeScript } from "./native.mjs";
import {
  AssertSameScreen, kRepo, kSite, PageShot, RunScript, SharedSiteAndBrowser, WaitUntilIdle,
} from "./web_page.mjs";

const kLabWaitMs = 60000;
const kShippedLab = "labs/first-session.json";
const kLab = JSON.parse(await readFile(join(kSite, kShippedLab), "utf8"));
// The lab's steps as the page cuts them: each from one comment up to the next.
const kSteps = kLab.keys.join("\n").split(/(?=<#)/).filter((step) => step.trim() !== "");

const shared = SharedSiteAndBrowser();

// Opens the site at address (relative to it), answering the requests for the paths of
// extra (path -> { status, body }) itself; resolves once the lab has played or failed.
async function OpenLab(t, address, extra = {}) {
  const page = await shared.chromium.browser.newPage();
  t.after(() => !page.isClosed() && page.close());
  page.errors = [];
  page.on("pageerror", (error) => page.errors.push(error.message));
  if (Object.keys(extra).length > 0) {
    // The service worker's fetches would pass by the interception.
    await page.setBypassServiceWorker(true);
    await page.setRequestInterception(true);
    page.on("request", (request) => {
      const answer = extra[new URL(request.url()).pathname];
      if (!answer) return request.continue();
      return request.respond({ status: answer.status ?? 200, body: answer.body,
                               contentType: "application/octet-stream" });
    });
  }
  await page.goto(new URL(address, shared.site.url).href, { waitUntil: "load" });
  await LabSettled(page);
  return page;
}

async function LabSettled(page) {
  await page.waitForFunction(() => ["ready", "failed"].includes(window.bandscopePage.lab?.state),
                             { timeout: kLabWaitMs, polling: 20 });
  await WaitUntilIdle(page);
}

const LabState = (page) => page.evaluate(() => {
  const { state, played, error } = window.bandscopePage.lab;
  return { state, played, error, step: document.getElementById("lab-step").textContent,
           status: document.getElementById("status").textContent };
});

// The native snapshots step1 .. stepN, one after each step of the shipped lab.
async function NativeSteps(t) {
  return RunNativeScript(t, kSteps.map((keys, i) => `${keys}<Shot step${i + 1}>`).join(""));
}

async function AssertStepShown(page, native, step) {
  await RunScript(page, `<Shot at${step}>`);
  AssertSameScreen(await PageShot(page, `at${step}`), (await NativeSnapshot(native, `step${step}`)).png,
                   `step ${step}`);
}

test("the shipped lab played with Next shows each step as the native program does", async (t) => {
  const [page, native] = await Promise.all([OpenLab(t, `?lab=${kShippedLab}&step=0`),
                                            NativeSteps(t)]);
  assert.equal((await LabState(page)).played, 0);
  for (let step = 1; step <= kSteps.length; ++step) {
    await page.click("#lab-next");
    await page.waitForFunction((n) => window.bandscopePage.lab.played === n &&
                                      window.bandscopePage.lab.state === "ready",
                               { timeout: kLabWaitMs }, step);
    await WaitUntilIdle(page);
    const shown = await LabState(page);
    const caption = kSteps[step - 1].match(/^<#([^>]*)>/)[1].trim();
    assert.equal(shown.step, `Step ${step} of ${kSteps.length}: ${caption}`);
    await AssertStepShown(page, native, step);
  }
  assert.ok(await page.$eval("#lab-next", (button) => button.disabled), "Next after the end");
  // The lab panel is read and reached as the rest of the page is.
  await page.addScriptTag({ path: createRequire(import.meta.url).resolve("axe-core/axe.min.js") });
  const faults = await page.evaluate(async () => (await axe.run(document)).violations
    .filter((v) => ["serious", "critical"].includes(v.impact)).map((v) => v.id));
  assert.deepEqual(faults, []);
  assert.deepEqual(page.errors, []);
});

test("B goes back a step: the page at step k-1 as a fresh play shows it", async (t) => {
  const [page, native] = await Promise.all([OpenLab(t, `?lab=${kShippedLab}&step=5`),
                                            NativeSteps(t)]);
  await AssertStepShown(page, native, 5);
  await page.focus("#lab-next");
  await Promise.all([page.waitForNavigation(), page.keyboard.press("b")]);
  await LabSettled(page);
  assert.equal((await LabState(page)).played, 4);
  assert.equal(new URL(page.url()).searchParams.get("step"), "4");
  await AssertStepShown(page, native, 4);
  // N plays the step again, and the screen is step 5's once more. The page gives the
  // screen the focus when it loads: N there would be the program's.
  await page.focus("#lab-next");
  await page.keyboard.press("n");
  await page.waitForFunction(() => window.bandscopePage.lab.played === 5, { timeout: kLabWaitMs });
  await WaitUntilIdle(page);
  await AssertStepShown(page, native, 5);
});

test("a lab without step plays to its end; its files are fetched into the folder", async (t) => {
  const samples = join(kRepo, "assets/samples");
  const lab = {
    title: "fetched files",
    files: ["data/LABIMG.HDR", { url: "data/scene.dat", name: "LABIMG.DAT" }],
    keys: "<# Show the fetched image><Space><Enter>LABIMG<Enter><Down*3><Enter>",
  };
  const page = await OpenLab(t, "?lab=labs/fetched.json", {
    "/labs/fetched.json": { body: JSON.stringify(lab) },
    "/labs/data/LABIMG.HDR": { body: await readFile(join(samples, "SCENE_R.HDR")) },
    "/labs/data/scene.dat": { body: await readFile(join(samples, "SCENE_R.DAT")) },
  });
  const native = await NativeFolder(t);
  await copyFile(join(native, "SCENE_R.HDR"), join(native, "LABIMG.HDR"));
  await copyFile(join(native, "SCENE_R.DAT"), join(native, "LABIMG.DAT"));
  await RunNative(native, lab.keys + "<Shot end>");
  const end = await NativeSnapshot(native, "end");
  assert.ok(end.json.state.imageDisplayed, "the native program shows no image");
  assert.deepEqual(await LabState(page), {
    state: "ready", played: 1, error: "", step: "Step 1 of 1: Show the fetched image", status: "",
  });
  await RunScript(page, "<Shot end>");
  AssertSameScreen(await PageShot(page, "end"), end.png, "the fetched image");
  // The lab's folder is its own: the page's stored folder never gets its files.
  const plain = await shared.open(t);
  const names = await plain.evaluate(() => bandscopeStorage.names());
  assert.ok(names.includes("SCENE_R.HDR") && !names.includes("LABIMG.HDR"), names.join(" "));
});

test("a session in a #keys= link plays, a step a comment", async (t) => {
  const script = "<# the menu><Space><# the histogram><Enter>SCENE_N<Enter><Down*4><Enter>";
  const keys = Buffer.from(script).toString("base64url");
  const [page, native] = await Promise.all([OpenLab(t, `?step=1#keys=${keys}`),
                                            RunNativeScript(t, "<Space><Shot menu>")]);
  assert.equal((await LabState(page)).step, "Step 1 of 2: the menu");
  await RunScript(page, "<Shot menu>");
  AssertSameScreen(await PageShot(page, "menu"), (await NativeSnapshot(native, "menu")).png, "menu");
});

// Each lab the page must refuse, and what the status line and the lab panel say.
const kBadLabs = [
  { name: "a lab that is not there", address: "?lab=labs/none.json",
    says: /^cannot fetch the lab labs\/none\.json \(.*\): HTTP 404/ },
  { name: "a lab that is not JSON", address: "?lab=labs/bad.json",
    extra: { "/labs/bad.json": { body: '{"keys": "<Space>",' } },
    says: /^the lab labs\/bad\.json does not parse: .*JSON/ },
  { name: "a lab without keys", address: "?lab=labs/nokeys.json",
    extra: { "/labs/nokeys.json": { body: '{"title": "t", "keys": 3}' } },
    says: /does not parse: "keys" is not a key script/ },
  { name: "a lab file that would leave the folder", address: "?lab=labs/escape.json",
    extra: { "/labs/escape.json": { body: '{"keys": "", "files": [{"url": "a", "name": "../x"}]}' } },
    says: /does not parse: files\[0\]: "\.\.\/x" is not a file name/ },
  { name: "a lab whose file cannot be fetched", address: "?lab=labs/nofile.json",
    extra: { "/labs/nofile.json": { body: '{"keys": "", "files": ["gone/A.HDR"]}' } },
    says: /^cannot fetch the lab's file A\.HDR \(.*\/labs\/gone\/A\.HDR\): HTTP 404/ },
  { name: "keys in a link that are not base64url", address: "#keys=%%%",
    says: /^the link's keys \(#keys=\) are not base64url text$/ },
];

for (const { name, address, extra, says } of kBadLabs) {
  test(`${name} is refused, saying why`, async (t) => {
    const [page, native] = await Promise.all([OpenLab(t, address, extra),
                                              RunNativeScript(t, "<Shot title>")]);
    const shown = await LabState(page);
    assert.equal(shown.state, "failed");
    assert.match(shown.error, says);
    assert.equal(shown.status, shown.error);
    // The program runs on, at its title screen, for the user to go on by hand.
    await RunScript(page, "<Shot title>");
    AssertSameScreen(await PageShot(page, "title"), (await NativeSnapshot(native, "title")).png,
                     "the title screen");
  });
}
