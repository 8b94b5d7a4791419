// The page shows bandscope's screens exactly as the native program does: the same key
// script is played in the page and in the headless program, and each snapshot of the
// page must equal the native one pixel for pixel.
import assert from "node:assert/strict";
import { readFile } from "node:fs/promises";
import { join } from "node:path";
import { test } from "node:test";
import { setTimeout as Sleep } from "node:timers/promises";

import { NativeSnapshot, RunNativeScript } from "./native.mjs";
import {
  AssertSameScreen, CanvasPixels, kRepo, PageShot, RunScript, ScreenDifference,
  SharedSiteAndBrowser,
} from "./web_page.mjs";

// From the title screen: the main menu, then SCENE_R loaded and displayed; any key goes
// back to the menu, on its first item.
const kToMenu = "<Space>";
const kLoadScene = kToMenu + "<Enter>SCENE_R<Enter>";
const kShowScene = kLoadScene + "<Down*3><Enter>";
const kShownAndBack = kShowScene + "x";
// The menus' items from the main menu's first item.
const kHistogram = "<Down*4><Enter>";
const kLinearStretch = "<Down*5><Enter><Enter>";
const kZoom = "<Down*6><Enter><Down><Enter>";
const kRatio = "<Up*3><Enter><Down><Enter>";

const kLandUse = await readFile(join(kRepo, "assets/samples/LANDUSE.PAL"));

// Each case: a script from the title screen and, for each snapshot it takes, what the
// native snapshot shows, so that a wrong script cannot pass by showing the same wrong
// screen on both sides.
const kCases = [
  { name: "the title screen", script: "<Shot title>",
    shots: { title: (s) => s.text.includes("Press any key to continue") } },
  { name: "the main menu", script: kToMenu + "<Shot menu>",
    shots: { menu: (s) => s.text.includes("M A I N   M E N U") } },
  { name: "SCENE_R displayed", script: kShowScene + "<Shot picture>",
    shots: { picture: (s) => s.json.mode === 16 && s.json.state.imageDisplayed } },
  { name: "SCENE_R through a loaded LUT and palette",
    script: kLoadScene + "<Down><Enter>NIRSLICE<Enter><Down><Enter>LANDUSE<Enter>" +
            "<Down><Enter><Shot recoloured>",
    shots: {
      recoloured: (s) => s.json.state.imageDisplayed &&
                         s.json.palette.slice(0, 16).every((colour, i) => colour === kLandUse[i]),
    } },
  { name: "the histogram", script: kLoadScene + kHistogram + "<Shot histogram>",
    shots: { histogram: (s) => s.text.includes("Mean value") && s.text.includes("Entropy") } },
  { name: "a linear stretch",
    script: kShownAndBack + kLinearStretch + "<Right*39><CapsLock><Left*100><CapsLock>" +
            "<Shot stretch-lines><Enter>n<Shot stretched>",
    shots: {
      "stretch-lines": (s) => s.text.includes("Left =  39") && s.text.includes("Right = 155"),
      stretched: (s) => s.json.page === 1 && s.json.state.lut[39] === 0 &&
                        s.json.state.lut[155] === 15 && s.json.state.lut[100] > 0,
    } },
  { name: "the zoom",
    script: kShownAndBack + kZoom + "<Space><Enter><Shot zoom-factors><Enter><Shot zoomed>",
    shots: {
      "zoom-factors": (s) => s.text.includes("Selected X-Zoom =  4"),
      zoomed: (s) => s.text.includes("COLOUR =") && s.json.mode === 16,
    } },
  { name: "the ratio scattergram and the ratio image",
    script: kToMenu + kRatio + "SCENE_R<Enter>SCENE_N<Enter><Shot ratio-scattergram>" +
            "<Space><Enter><Down*3><Enter><Shot ratio-image>",
    shots: {
      "ratio-scattergram": (s) => s.text.includes("0      64      128     192     255"),
      "ratio-image": (s) => s.json.state.imageDisplayed && s.json.state.selection === 4,
    } },
];

const shared = SharedSiteAndBrowser();

for (const { name, script, shots } of kCases) {
  test(`${name} as the native program shows it`, async (t) => {
    const [page, folder] = await Promise.all([shared.open(t),
                                              RunNativeScript(t, script)]);
    await RunScript(page, script);
    for (const [shot, shows] of Object.entries(shots)) {
      const native = await NativeSnapshot(folder, shot);
      assert.ok(shows(native), `the native snapshot ${shot} is not the screen meant`);
      AssertSameScreen(await PageShot(page, shot), native.png, shot);
    }
    assert.deepEqual(page.errors, []);
  });
}

// The guide's real scene (its steps 7 to 9), with the Earth scenes the site ships when
// its build had them (the native build imports them from Debian's xplanet-images).
test("the guide's Earth scene through NATURAL as the native program shows it", async (t) => {
  const page = await shared.open(t);
  const has = (name) => page.evaluate((n) => FS.analyzePath(`/home/web_user/bandscope/${n}`).exists, name);
  if (!(await has("EARTH_R.HDR"))) return t.skip("the site was built without the Earth scenes");
  for (const name of ["EARTH_R", "EARTH_G", "EARTH_B"].flatMap((n) => [`${n}.HDR`, `${n}.DAT`])) {
    assert.ok(await has(name), `the site has no ${name}`);
  }
  const script = kToMenu + "<Enter>EARTH_R<Enter><Down><Enter>NATURAL<Enter><Down><Enter>" +
                 "NATURAL<Enter><Down><Enter><Shot earth>";
  const folder = await RunNativeScript(t, script);
  const native = await NativeSnapshot(folder, "earth");
  assert.ok(native.json.state.imageDisplayed, "the native program shows no Earth scene");
  await RunScript(page, script);
  AssertSameScreen(await PageShot(page, "earth"), native.png, "EARTH_R through NATURAL");
});

// A snapshot shows the text cursor in its visible phase, as the native ones do, however
// long the page has been blinking it.
test("a snapshot at a blinking prompt shows its cursor", async (t) => {
  const script = kToMenu + "<Enter>";
  const [page, folder] = await Promise.all([shared.open(t),
                                            RunNativeScript(t, script + "<Shot prompt>")]);
  const native = await NativeSnapshot(folder, "prompt");
  assert.ok(native.json.cursor.visible, "the load prompt shows no cursor");
  await RunScript(page, script);
  // Wait for the blink to hide the cursor on the canvas.
  for (let tries = 0; ; ++tries) {
    const { count } = ScreenDifference(await CanvasPixels(page), native.png.pixels);
    if (count > 0) break;
    assert.ok(tries < 100, "the cursor of the prompt never blinked");
    await Sleep(50);
  }
  await RunScript(page, "<Shot prompt>");
  AssertSameScreen(await PageShot(page, "prompt"), native.png, "prompt");
});
