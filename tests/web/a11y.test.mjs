// The page for a screen reader and the keyboard alone: after each key of a script that
// visits the screens (menus, prompts, the histogram, the stretch, the read-outs, the
// zoom's and the transect's marking, the palette editor, help), the screen reader region
// holds the native snapshot's .txt and the words of its `description`, and axe-core finds
// no serious or critical fault; F6 leaves the screen, and Tab then reaches every control
// of the page, each with a visible focus.
import assert from "node:assert/strict";
import { createRequire } from "node:module";
import { test } from "node:test";

import { NativeSnapshot, RunNativeScript } from "./native.mjs";
import { RunScript, SharedSiteAndBrowser } from "./web_page.mjs";

const kAxe = createRequire(import.meta.url).resolve("axe-core/axe.min.js");

const kVisit = [
  "<Space>", "<Enter>", "SCENE_R", "<Enter>", "<Down*3><Enter>", "x",
  "<Down*4><Enter>", "<Right*5>", "<Esc>",
  "<Down*5><Enter>", "<Enter>", "<Right*39>", "<Enter>", "n", "x",
  "<Right><Down*3><Enter>", "<Right*5>", "<Esc>",
  "<Down*6><Enter><Down><Enter>", "<Right*3>", "<Space>", "<Enter>", "<Enter>", "<Right*2>",
  "<Esc>",
  "<Right><Down*6><Enter>", "<Left*30>", "<Space>", "<Enter>", "<Esc>",
  "<Down*7><Enter>", "<Right*2>", "<Esc>",
  "h", "<Esc>",
];

const shared = SharedSiteAndBrowser();

const ScreenReaderText = (page) => page.evaluate(() => ({
  text: [...document.querySelectorAll("#screen-text > div")].map((row) => row.textContent + "\n")
    .join(""),
  description: document.getElementById("screen-description").textContent,
}));

test("after each key the screen reader region reads the native snapshot's text", async (t) => {
  const [page, native] = await Promise.all([
    shared.open(t),
    RunNativeScript(t, kVisit.map((keys, i) => `${keys}<Shot k${i}>`).join("")),
  ]);
  await page.addScriptTag({ path: kAxe });
  const described = new Set();
  for (let i = 0; i < kVisit.length; ++i) {
    await RunScript(page, kVisit[i]);
    const snapshot = await NativeSnapshot(native, `k${i}`);
    const shown = await ScreenReaderText(page);
    const after = `after ${kVisit.slice(0, i + 1).join("")}`;
    assert.equal(shown.text, snapshot.text, after);
    assert.equal(shown.description, snapshot.json.description, after);
    if (shown.description) described.add(shown.description.split(/[ :]/)[0]);
    const faults = await page.evaluate(async () => {
      const found = await axe.run(document, { resultTypes: ["violations"] });
      return found.violations.filter((v) => ["serious", "critical"].includes(v.impact))
        .map((v) => `${v.id}: ${v.help} (${v.nodes.map((n) => n.target).join(" ")})`);
    });
    assert.deepEqual(faults, [], after);
  }
  // The script reached every kind of graphics screen that has words of its own.
  assert.deepEqual([...described].sort(),
                   ["Histogram", "Line", "Linear", "Palette", "Rectangle", "Transect", "X"]);
});

test("F6 leaves the screen and Tab reaches every control with a visible focus", async (t) => {
  const page = await shared.open(t);
  const controls = await page.evaluate(() => {
    const all = [...document.querySelectorAll("button, input, canvas[tabindex]")];
    return all.filter((c) => !c.disabled && c.getClientRects().length > 0)
      .map((c, i) => (c.dataset.probe = String(i)));
  });
  await page.focus("#screen");
  await page.keyboard.press("F6");
  const reached = new Map();
  for (let tries = 0; tries < 3 * controls.length; ++tries) {
    const focused = await page.evaluate(() => {
      const element = document.activeElement;
      const style = getComputedStyle(element);
      return { probe: element.dataset.probe, name: element.id || element.textContent,
               visible: style.outlineStyle !== "none" || style.boxShadow !== "none" };
    });
    if (focused.probe !== undefined) reached.set(focused.probe, focused);
    // Tab on the screen would be the program's key.
    if (reached.size === controls.length) break;
    await page.keyboard.press("Tab");
  }
  assert.deepEqual([...reached.keys()].sort(), [...controls].sort(), "controls Tab never reached");
  for (const { name, visible } of reached.values()) assert.ok(visible, `no visible focus on ${name}`);
  // F6 left the screen without giving the program a key: the title screen still waits.
  const title = await ScreenReaderText(page);
  assert.match(title.text, /Press any key to continue/);
});
