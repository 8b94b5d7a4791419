// A page left alone does no work: where nothing blinks the program waits without
// drawing, and a blinking prompt only draws its blink and stores nothing.
import assert from "node:assert/strict";
import { test } from "node:test";
import { setTimeout as Sleep } from "node:timers/promises";

import { RunScript, SharedSiteAndBrowser } from "./web_page.mjs";

// How long the page is left alone: long enough for several blinks (230 ms each).
const kIdleMs = 3000;
// The main thread's busy time allowed over that: generous, as a loaded machine adds its
// own, yet far below what drawing or polling all along would take.
const kBusySecondsAllowed = 0.3;

const shared = SharedSiteAndBrowser();

// Counts the core's calls to the page that draw the screen and store the folder.
async function CountCoreCalls(page) {
  await page.evaluate(() => {
    window.coreCalls = { present: 0, filesChanged: 0 };
    for (const name of Object.keys(window.coreCalls)) {
      const counted = window.bandscopePage[name];
      window.bandscopePage[name] = (...args) => {
        ++window.coreCalls[name];
        return counted(...args);
      };
    }
  });
}

async function BusySeconds(cdp) {
  const { metrics } = await cdp.send("Performance.getMetrics");
  return metrics.find((metric) => metric.name === "TaskDuration").value;
}

test("the page at the main menu stays idle", async (t) => {
  const page = await shared.open(t);
  await RunScript(page, "<Space>");
  await CountCoreCalls(page);
  const cdp = await page.createCDPSession();
  await cdp.send("Performance.enable");
  const busyBefore = await BusySeconds(cdp);
  await Sleep(kIdleMs);
  const busy = (await BusySeconds(cdp)) - busyBefore;
  assert.ok(busy < kBusySecondsAllowed, `the main thread was busy ${busy.toFixed(3)} s`);
  assert.deepEqual(await page.evaluate(() => window.coreCalls), { present: 0, filesChanged: 0 });
  assert.equal(await page.evaluate(() => window.bandscopePage.idle), true);
});

test("a blinking prompt draws its blink and stores nothing", async (t) => {
  const page = await shared.open(t);
  await RunScript(page, "<Space><Enter>");
  await CountCoreCalls(page);
  await Sleep(kIdleMs);
  const calls = await page.evaluate(() => window.coreCalls);
  assert.ok(calls.present >= 2, `the prompt was drawn ${calls.present} times`);
  assert.equal(calls.filesChanged, 0);
});
