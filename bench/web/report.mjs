// The measurements of run.mjs as the Markdown section "The web page" of
// docs/performance.md, each budget with whether the median meets it.
import { Median, MedianAndSpread } from "./stats.mjs";

const kSizeBudget = 1.5e6;  // bytes, gzip
const kLoadBudgetMs = 1000;
const kFrameMs = 1000 / 60;
const kMenuKeyBudgetMs = 2;

const Met = (ok) => (ok ? "yes" : "**no**");
const Thousands = (n) => n.toLocaleString("en-US");

function Budgets(out, { sizes, visits, keyCount, folders }) {
  const gzip = sizes.reduce((sum, file) => sum + file.gzip, 0);
  const loads = visits.map((v) => v.loadMs);
  const slowest = visits.map((v) => v.slowestMs);
  out.push("### Budgets", "");
  out.push("| figure | budget | measured | met |", "|---|---:|---:|---|");
  out.push(`| site transferred, gzip (all files below) | 1.5 MB | ${Thousands(gzip)} bytes | ` +
           `${Met(gzip <= kSizeBudget)} |`);
  out.push(`| page load: navigation start to the title screen's key wait (ms) | 1000 | ` +
           `${MedianAndSpread(loads)} | ${Met(Median(loads) <= kLoadBudgetMs)} |`);
  out.push(`| slowest key of a ${Thousands(keyCount)}-key session (ms) | ${kFrameMs.toFixed(1)} | ` +
           `${MedianAndSpread(slowest)} | ${Met(Median(slowest) <= kFrameMs)} |`);
  out.push(`| 99th percentile key of the same session (ms) | | ` +
           `${MedianAndSpread(visits.map((v) => v.percentile99Ms))} | |`);
  out.push(`| median key of the same session (ms) | | ` +
           `${MedianAndSpread(visits.map((v) => v.medianMs), 2)} | |`);
  for (const folder of folders) {
    const budget = folder.files >= 600 ? kMenuKeyBudgetMs : "";
    const met = budget ? Met(Median(folder.medians) <= budget) : "";
    out.push(`| median menu key with ${folder.files} files in the folder (ms) | ${budget} | ` +
             `${MedianAndSpread(folder.medians, 2)} | ${met} |`);
  }
  out.push("");
  out.push(`The slowest key of each run: ${visits.map((v) => v.slowestKey).join(", ")}.`, "");
}

function SiteFiles(out, sizes) {
  out.push("### The site's files (gzip: Node's zlib at its default level)", "");
  out.push("| file | bytes | gzip bytes |", "|---|---:|---:|");
  for (const file of sizes) {
    out.push(`| ${file.name} | ${Thousands(file.bytes)} | ${Thousands(file.gzip)} |`);
  }
  const total = (field) => Thousands(sizes.reduce((sum, file) => sum + file[field], 0));
  out.push(`| all | ${total("bytes")} | ${total("gzip")} |`, "");
}

// builds: { native, wasm, scalar }, each a list of timer runs.
function Kernels(out, builds) {
  out.push("### Kernels in the browser (microseconds per 512 x 256 image)", "");
  out.push("| kernel | native | wasm | wasm / native | wasm without SIMD | without SIMD / native |",
           "|---|---:|---:|---:|---:|---:|");
  const reference = builds.native[0].kernels;
  const mismatches = [];
  for (const [index, kernel] of reference.entries()) {
    const times = {};
    for (const [build, runs] of Object.entries(builds)) {
      times[build] = runs.map((run) => run.kernels[index].us);
      if (runs.some((run) => run.kernels[index].hash !== kernel.hash)) {
        mismatches.push(`${kernel.name} (${build})`);
      }
    }
    const ratio = (build) => (Median(times[build]) / Median(times.native)).toFixed(2);
    out.push(`| ${kernel.title} | ${MedianAndSpread(times.native)} | ${MedianAndSpread(times.wasm)} | ` +
             `${ratio("wasm")} | ${MedianAndSpread(times.scalar)} | ${ratio("scalar")} |`);
  }
  out.push("", mismatches.length === 0
    ? "Every build's kernels gave the same results (hash of every output) as the native build."
    : `**Results differ from the native build's:** ${mismatches.join(", ")}.`, "");
}

function Machine(out, machine, builds) {
  out.push("### Machine", "");
  out.push(`- processor: ${machine.processor}, ${machine.processors} logical CPUs ` +
           `(/proc/cpuinfo); load average (1 minute) ${machine.loadBefore} at the start, ` +
           `${machine.loadAfter} at the end`);
  out.push(`- ${machine.chromium}, headless, no GPU; emscripten ${machine.emscripten}; ` +
           `Node ${machine.node}`);
  out.push(`- native: ${machine.compiler}, Release (-O3), build ${builds.native[0].build}; ` +
           "wasm: the page's build (-O3, WebAssembly SIMD); without SIMD: the kernel files with -mno-simd128");
}

export function Report(results) {
  const out = ["## The web page", ""];
  out.push(`Each time is the median and, in brackets, the range of ${results.runs} runs: a run ` +
           "is one visit in a fresh browser, or one run of the kernel timer.", "");
  Budgets(out, results);
  SiteFiles(out, results.sizes);
  Kernels(out, results.builds);
  Machine(out, results.machine, results.builds);
  return out.join("\n");
}
