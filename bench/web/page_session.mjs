// One visit of the page in a fresh browser: the time from navigation start to the
// title screen's key wait (bandscopePage.firstIdleAt), then a recorded session played
// key by key through bandscopePage.runScript, each key timed from handing it over
// until the core waits again with nothing to do (its screen drawn on the canvas).
import { LaunchBrowser } from "./browser.mjs";

const kEnded = "The program ended: press a key to start it again.";

// The session of bench/run.sh, `rounds` rounds of 500 keys from the main menu, each
// loading SCENE_R, showing it, moving the histogram's bin cursor 314 times, smoothing
// and moving the cursor 150 times; one key passes the title screen, Esc ends the program.
export function SessionScript(rounds) {
  const round = "<Enter>SCENE_R<Enter><Down*3><Enter>x<Down*4><Enter><Right*200><Left*114><Esc>" +
                "<Down*6><Enter><Right><Enter>x<Right><Down*3><Enter><Right*100><Down*50><Esc>";
  return " " + round.repeat(rounds) + "<Esc>";
}

// The script's keys one by one, a repeat <Name*N> as N keys <Name>.
export function KeyByKey(script) {
  const keys = [];
  for (let i = 0; i < script.length;) {
    if (script[i] !== "<") {
      keys.push(script[i++]);
      continue;
    }
    const end = script.indexOf(">", i);
    const [name, count = "1"] = script.slice(i + 1, end).split("*");
    for (let n = 0; n < Number(count); ++n) keys.push(`<${name}>`);
    i = end + 1;
  }
  return keys;
}

// Resolves to { loadMs, keyMs: [ms of each key] }.
export async function VisitAndPlay(url, keys) {
  const browser = await LaunchBrowser();
  try {
    const page = await browser.newPage();
    await page.goto(url);
    await page.waitForFunction(() => window.bandscopePage && bandscopePage.firstIdleAt > 0,
                               { timeout: 60000 });
    const loadMs = await page.evaluate(() => bandscopePage.firstIdleAt);
    const keyMs = await page.evaluate(async (keys) => {
      const times = [];
      for (const key of keys) {
        const start = performance.now();
        await bandscopePage.runScript(key);
        times.push(performance.now() - start);
      }
      return times;
    }, keys);
    const status = await page.$eval("#status", (element) => element.textContent);
    if (status !== kEnded) throw new Error(`the session did not end at the main menu: "${status}"`);
    return { loadMs, keyMs };
  } finally {
    await browser.close();
  }
}

// A visit that fills the folder to `files` files (each 2 KiB, stored before timing), then
// times `keys` menu keys (Down and Up in turn at the main menu), each from handing it
// over until the core waits again: what a key costs with that many files. Resolves to
// { files, keyMs: [ms of each key] }.
export async function MenuKeysWithFiles(url, files, keys) {
  const browser = await LaunchBrowser();
  try {
    const page = await browser.newPage();
    await page.goto(url);
    await page.waitForFunction(() => window.bandscopePage?.idle === true, { timeout: 60000 });
    return await page.evaluate(async (wanted, count) => {
      await bandscopePage.runScript(" ");
      const folder = "/home/web_user/bandscope";
      const have = () => FS.readdir(folder).filter((name) => !name.startsWith(".")).length;
      for (let i = 0; have() < wanted; ++i) {
        FS.writeFile(`${folder}/FILE${i}.DAT`, new Uint8Array(2048).fill(i & 0xff));
      }
      bandscopePage.filesChanged();
      await new Promise((resolve) => setTimeout(resolve, 1000));
      const times = [];
      for (let i = 0; i < count; ++i) {
        const start = performance.now();
        await bandscopePage.runScript(i % 2 === 0 ? "<Down>" : "<Up>");
        times.push(performance.now() - start);
      }
      return { files: have(), keyMs: times };
    }, files, keys);
  } finally {
    await browser.close();
  }
}
