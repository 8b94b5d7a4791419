// The machine and tools a run measured on, for the report.
import { execFileSync } from "node:child_process";
import { readFileSync } from "node:fs";
import { LaunchBrowser } from "./browser.mjs";

// The 1-minute load average: other work on the machine shows in the slowest key.
export const LoadAverage = () => readFileSync("/proc/loadavg", "utf8").split(" ")[0];

function FirstLine(program, args) {
  try {
    return execFileSync(program, args, { encoding: "utf8" }).split("\n")[0].trim();
  } catch {
    return `${program}: not found`;
  }
}

export async function DescribeMachine() {
  const cpuinfo = readFileSync("/proc/cpuinfo", "utf8");
  const browser = await LaunchBrowser();
  const version = await browser.version();
  await browser.close();
  return {
    processor: (cpuinfo.match(/^model name\s*:\s*(.*)$/m) || [, "unknown"])[1],
    processors: (cpuinfo.match(/^processor\s*:/gm) || []).length,
    chromium: version.replace(/^(Headless)?Chrome\//, "Chromium "),
    emscripten: (FirstLine("emcc", ["--version"]).match(/\d+\.\d+\.\d+/) || ["?"])[0],
    compiler: FirstLine("c++", ["--version"]),
    node: process.version,
  };
}
