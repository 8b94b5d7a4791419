// "Copy values" and "Download CSV" hand on the numbers of the screen that waits: the
// same table the native snapshot's `values` holds, as tab-separated text on the
// clipboard and as NAME.csv; a screen without numbers says so and hands on nothing.
import assert from "node:assert/strict";
import { mkdtemp, readFile, rm } from "node:fs/promises";
import { tmpdir } from "node:os";
import { join } from "node:path";
import { test } from "node:test";

import { NativeSnapshot, RunNativeScript } from "./native.mjs";
import { AllowDownloads, RunScript, SharedSiteAndBrowser, WaitFor } from "./web_page.mjs";

const kToMenu = "<Space>";
const kHistogram = kToMenu + "<Enter>SCENE_R<Enter><Down*4><Enter>";

const shared = SharedSiteAndBrowser();

async function OpenWithClipboard(t) {
  const page = await shared.open(t);
  await shared.chromium.browser.defaultBrowserContext().overridePermissions(
      new URL(page.url()).origin, ["clipboard-read", "clipboard-write", "clipboard-sanitized-write"]);
  return page;
}

const Status = (page) => page.$eval("#status", (status) => status.textContent);
const Clipboard = (page) => page.evaluate(() => navigator.clipboard.readText());

async function ClickAndWaitForStatus(page, button, status) {
  await page.click(button);
  await WaitFor(async () => (await Status(page)) === status, `the status "${status}"`);
}

// The header, the rows as numbers and the figures of the text, cells split at separator.
function ParseTable(text, separator) {
  const [table, figures = ""] = text.split("\n\n");
  const [header, ...rows] = table.trimEnd().split("\n").map((line) => line.split(separator));
  const figureLines = figures.trimEnd().split("\n").filter((line) => line !== "");
  return {
    columns: header,
    rows: rows.map((cells) => cells.map(Number)),
    figures: Object.fromEntries(figureLines.map((line) => {
      const [name, value] = line.split(separator);
      return [name, Number(value)];
    })),
  };
}

test("the histogram's copied values and CSV hold the native snapshot's table", async (t) => {
  const [page, folder] = await Promise.all([OpenWithClipboard(t),
                                            RunNativeScript(t, kHistogram + "<Shot histogram>")]);
  const { values } = (await NativeSnapshot(folder, "histogram")).json;
  assert.equal(values.table, "histogram");
  assert.equal(values.rows.length, 256);
  const expected = { columns: values.columns, rows: values.rows, figures: values.figures };
  await RunScript(page, kHistogram);

  await ClickAndWaitForStatus(page, "#copy-values", "copied 256 rows");
  assert.deepEqual(ParseTable(await Clipboard(page), "\t"), expected);

  const downloads = await mkdtemp(join(tmpdir(), "bandscope-values-"));
  t.after(() => rm(downloads, { recursive: true, force: true }));
  const allowed = await AllowDownloads(shared.chromium.browser, downloads);
  const downloaded = allowed.next();
  await page.click("#values-csv");
  assert.equal(await downloaded, "histogram.csv");
  assert.equal(await Status(page), "downloaded histogram.csv with 256 rows");
  assert.deepEqual(ParseTable(await readFile(join(downloads, "histogram.csv"), "utf8"), ","),
                   expected);
  assert.deepEqual(page.errors, []);
});

test("a screen without values says so and leaves the clipboard alone", async (t) => {
  const page = await OpenWithClipboard(t);
  await RunScript(page, kToMenu);
  await page.evaluate(() => navigator.clipboard.writeText("kept"));
  await ClickAndWaitForStatus(page, "#copy-values", "no values on this screen, nothing copied");
  assert.equal(await Clipboard(page), "kept");
  await ClickAndWaitForStatus(page, "#values-csv", "no values on this screen, nothing downloaded");
  assert.deepEqual(page.errors, []);
});
