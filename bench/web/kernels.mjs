// The kernel timer (kernel_timer.cpp) run natively and in the browser: each run gives
// one time per kernel and the hash of its results, which must agree between builds.
import { execFileSync } from "node:child_process";
import { LaunchBrowser } from "./browser.mjs";

// { build, kernels: [{ name, us, hash, title }] } from the timer's lines.
function ParseTimer(lines) {
  const result = { build: "", kernels: [] };
  for (const line of lines) {
    const fields = line.split("\t");
    if (fields[0] === "build") result.build = fields[1];
    else if (fields.length === 4) {
      result.kernels.push({ name: fields[0], us: Number(fields[1]), hash: fields[2], title: fields[3] });
    }
  }
  if (!lines.includes("end")) throw new Error("the kernel timer did not finish");
  return result;
}

// tasks: the names of the tasks to time, all when empty.
export function RunNativeTimer(program, tasks = []) {
  return ParseTimer(execFileSync(program, tasks, { encoding: "utf8" }).split("\n"));
}

// One run of the timer page (query "", "?scalar", with "tasks=NAME,NAME" or not) in a
// fresh browser.
export async function RunBrowserTimer(url) {
  const browser = await LaunchBrowser();
  try {
    const page = await browser.newPage();
    page.on("pageerror", (error) => console.error(`kernel page: ${error.message}`));
    await page.goto(url);
    // The timer holds the page's thread for a few seconds; the check runs after it.
    await page.waitForFunction(() => window.timerLines.includes("end"),
                               { timeout: 300000, polling: 500 });
    return ParseTimer(await page.evaluate(() => window.timerLines));
  } finally {
    await browser.close();
  }
}
