// Headless Chromium for the web benchmark, driven by the puppeteer-core that
// tests/web pins (its node_modules, after `npm ci` there), and a static server for a
// folder, as any static host serves the site.
import { createRequire } from "node:module";

const testsWeb = new URL("../../tests/web/", import.meta.url);
const require = createRequire(new URL("package.json", testsWeb));
const puppeteer = require("puppeteer-core");
const { ServeFolder } = await import(new URL("static_server.mjs", testsWeb));

export const kChromium = process.env.CHROMIUM || "/usr/bin/chromium";

const kFlags = ["--headless", "--disable-gpu", "--disable-quic", "--no-first-run",
                "--disable-background-networking", "--disable-component-update", "--disable-sync"];

// A fresh browser with a fresh profile: nothing cached, no stored files.
export function LaunchBrowser() {
  const asRoot = process.getuid && process.getuid() === 0;
  return puppeteer.launch({
    executablePath: kChromium,
    headless: true,
    args: asRoot ? [...kFlags, "--no-sandbox"] : kFlags,
  });
}

// Serves folder on a free port of localhost; resolves to { url, close }.
export async function Serve(folder) {
  const server = await ServeFolder(folder);
  return { url: `http://127.0.0.1:${server.address().port}/`, close: () => server.close() };
}
