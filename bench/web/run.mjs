// The web page measured, printed as the Markdown section "The web page" of
// docs/performance.md. Run by bench/web.sh, which builds what it needs:
//   node bench/web/run.mjs SITE_DIR KERNEL_PAGE_DIR NATIVE_KERNEL_TIMER
// RUNS (environment, default 7) is how many visits, each in a fresh browser, and how
// many runs of each kernel timer every figure is the median of.
import { Serve } from "./browser.mjs";
import { RunBrowserTimer, RunNativeTimer } from "./kernels.mjs";
import { DescribeMachine, LoadAverage } from "./machine.mjs";
import { KeyByKey, MenuKeysWithFiles, SessionScript, VisitAndPlay } from "./page_session.mjs";
import { Report } from "./report.mjs";
import { SiteSizes } from "./site_size.mjs";
import { Median } from "./stats.mjs";

const [siteDir, kernelPageDir, nativeTimer] = process.argv.slice(2);
if (!nativeTimer) {
  console.error("usage: node bench/web/run.mjs SITE_DIR KERNEL_PAGE_DIR NATIVE_KERNEL_TIMER");
  process.exit(2);
}
const runs = Number(process.env.RUNS || 7);
const kSessionRounds = 3;
const progress = (text) => console.error(`bench/web: ${text}`);
const loadBefore = LoadAverage();

// Visits: the page's load, then the session key by key.
const keys = KeyByKey(SessionScript(kSessionRounds));
const site = await Serve(siteDir);
const visits = [];
for (let run = 1; run <= runs; ++run) {
  progress(`visit ${run} of ${runs}: ${keys.length} keys`);
  const { loadMs, keyMs } = await VisitAndPlay(site.url, keys);
  const sorted = [...keyMs].sort((a, b) => a - b);
  const worst = keyMs.indexOf(sorted[sorted.length - 1]);
  visits.push({
    loadMs,
    slowestMs: keyMs[worst],
    slowestKey: `${keys[worst]} (key ${worst + 1})`,
    percentile99Ms: sorted[Math.floor(sorted.length * 0.99)],
    medianMs: Median(keyMs),
  });
}

// A menu key with the folder as it starts and with 600 files in it.
const kMenuKeys = 200;
const folders = [];
for (const files of [0, 600]) {
  const medians = [];
  let counted = 0;
  for (let run = 1; run <= runs; ++run) {
    progress(`menu keys with ${files || "the first"} files, run ${run} of ${runs}`);
    const visit = await MenuKeysWithFiles(site.url, files, kMenuKeys);
    counted = visit.files;
    medians.push(Median(visit.keyMs));
  }
  folders.push({ files: counted, medians });
}
site.close();

// Kernels: the native build, the page's build and the build without SIMD, in turn.
const kernelPage = await Serve(kernelPageDir);
const builds = { native: [], wasm: [], scalar: [] };
for (let run = 1; run <= runs; ++run) {
  progress(`kernel timer run ${run} of ${runs}`);
  builds.native.push(RunNativeTimer(nativeTimer));
  builds.wasm.push(await RunBrowserTimer(kernelPage.url));
  builds.scalar.push(await RunBrowserTimer(kernelPage.url + "?scalar"));
}
kernelPage.close();

const machine = { ...(await DescribeMachine()), loadBefore, loadAfter: LoadAverage() };
console.log(Report({ runs, sizes: SiteSizes(siteDir), visits, keyCount: keys.length, folders, builds,
                     machine }));
