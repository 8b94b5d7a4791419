// The native headless program, run on the same key scripts as the page: each run works
// in a folder holding the help file and the samples, as the page's working folder does.
import { execFile } from "node:child_process";
import { copyFile, mkdir, mkdtemp, readdir, readFile, rm, writeFile } from "node:fs/promises";
import { tmpdir } from "node:os";
import { existsSync } from "node:fs";
import { dirname, join } from "node:path";
import { promisify } from "node:util";

import { DecodePng } from "./png.mjs";
import { kRepo } from "./web_page.mjs";

export const kNativeProgram =
  process.env.BANDSCOPE_NATIVE || join(kRepo, "build/release/bandscope");
// The headless program's status when the script ran out while the program waited.
const kScriptRanOut = 3;

// A fresh working folder with HLPINF.TXT and the samples, removed when test t ends. The
// key script and the snapshots go beside it, so that it holds what the page's does.
export async function NativeFolder(t) {
  const run = await mkdtemp(join(tmpdir(), "bandscope-native-"));
  t.after(() => rm(run, { recursive: true, force: true }));
  const folder = join(run, "work");
  await mkdir(folder);
  // The native build's samples, with the Earth scenes it imported, as the site takes them.
  const built = join(dirname(kNativeProgram), "samples");
  const samples = existsSync(join(built, "SCENE_R.HDR")) ? built : join(kRepo, "assets/samples");
  await copyFile(join(kRepo, "assets/HLPINF.TXT"), join(folder, "HLPINF.TXT"));
  for (const name of await readdir(samples)) {
    await copyFile(join(samples, name), join(folder, name));
  }
  return folder;
}

// Runs the script in folder; rejects unless the program stopped waiting for a key when
// the script ran out.
export async function RunNative(folder, script) {
  const keys = join(folder, "..", "run.keys");
  await writeFile(keys, script);
  try {
    await promisify(execFile)(kNativeProgram,
                              ["--headless", "--keys", keys, "--shots", ShotsFolder(folder)],
                              { cwd: folder, timeout: 60000 });
  } catch (error) {
    if (error.code !== kScriptRanOut) throw error;
    return;
  }
  throw new Error("the native program ended before its key script did");
}

function ShotsFolder(folder) {
  return join(folder, "..", "shots");
}

// The native snapshot NAME: its picture (RGB), its text (25 lines of 80 characters) and
// its state (the JSON object).
export async function NativeSnapshot(folder, name) {
  const shot = (extension) => readFile(join(ShotsFolder(folder), name + extension));
  const png = DecodePng(await shot(".png"));
  if (png.channels !== 3) throw new Error(`${name}.png has ${png.channels} channels`);
  return { png, text: (await shot(".txt")).toString("utf8"), json: JSON.parse(await shot(".json")) };
}

// A fresh folder for test t with the script run in it.
export async function RunNativeScript(t, script) {
  const folder = await NativeFolder(t);
  await RunNative(folder, script);
  return folder;
}
