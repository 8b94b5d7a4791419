// Serves the site: node serve.mjs FOLDER [PORT] [--host ADDR]
// By default on localhost only; --host 0.0.0.0 (or the machine's address) serves the
// machine's network too, a class from a teacher's laptop, say.
import { networkInterfaces } from "node:os";
import { resolve } from "node:path";
import { ServeFolder } from "./static_server.mjs";

const args = process.argv.slice(2);
const hostAt = args.indexOf("--host");
const host = hostAt >= 0 ? args.splice(hostAt, 2)[1] : "127.0.0.1";
if (!host) {
  console.error("usage: node serve.mjs FOLDER [PORT] [--host ADDR]");
  process.exit(2);
}
const folder = resolve(args[0] || "build/web/site");
const port = Number(args[1] ?? 8080);
try {
  const server = await ServeFolder(folder, port, host);
  const listening = server.address().port;
  // Every address a browser can use: the machine's own ones when it serves them all.
  const names = host === "0.0.0.0" || host === "::"
    ? Object.values(networkInterfaces()).flat()
        .filter((a) => a.family === "IPv4").map((a) => a.address)
    : [host.includes(":") ? `[${host}]` : host];
  const addresses = names.map((name) => `http://${name}:${listening}/`).join(" ");
  console.log(`web: serving ${folder} at ${addresses} (Ctrl+C stops)`);
} catch (error) {
  console.error(`web: cannot serve on ${host}:${port}: ${error.message}`);
  process.exit(1);
}
