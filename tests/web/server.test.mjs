// The project's server: a malformed URL gets 400 and the server goes on; files come
// compressed to a browser that takes gzip, with an ETag from their contents and
// "no-cache", so that an unchanged file is a 304 and a changed one is sent anew; nothing
// outside the folder is served; --host chooses the address, localhost by default.
import assert from "node:assert/strict";
import { spawn } from "node:child_process";
import { mkdtemp, readFile, rm, writeFile } from "node:fs/promises";
import { request } from "node:http";
import { tmpdir } from "node:os";
import { join } from "node:path";
import { test } from "node:test";
import { gunzipSync } from "node:zlib";

import { ServeFolder } from "./static_server.mjs";
import { kRepo } from "./web_page.mjs";

// Resolves { status, headers, body } for a raw path (sent exactly as given).
function Get(port, path, headers = {}, host = "127.0.0.1") {
  return new Promise((resolve, reject) => {
    const sent = request({ host, port, path, headers }, (response) => {
      const chunks = [];
      response.on("data", (chunk) => chunks.push(chunk));
      response.on("end", () => resolve({ status: response.statusCode, headers: response.headers,
                                         body: Buffer.concat(chunks) }));
    });
    sent.on("error", reject);
    sent.end();
  });
}

async function Served(t) {
  const folder = await mkdtemp(join(tmpdir(), "bandscope-server-"));
  t.after(() => rm(folder, { recursive: true, force: true }));
  await writeFile(join(folder, "index.html"), "<!doctype html><p>" + "bandscope ".repeat(200));
  await writeFile(join(folder, "page.js"), "'use strict';");
  const server = await ServeFolder(folder);
  t.after(() => new Promise((done) => server.close(done)));
  return { folder, port: server.address().port };
}

test("a malformed URL gets 400 and the server goes on; nothing outside the folder", async (t) => {
  const { port } = await Served(t);
  for (const path of ["/%E0%A4%A", "/%", "/%00"]) {
    assert.equal((await Get(port, path)).status, path === "/%00" ? 403 : 400, path);
  }
  for (const path of ["/../../etc/passwd", "/%2e%2e/%2e%2e/etc/passwd"]) {
    assert.ok([403, 404].includes((await Get(port, path)).status), path);
  }
  const page = await Get(port, "/");
  assert.equal(page.status, 200);
  assert.equal(page.headers["content-type"], "text/html");
});

test("files come gzip-compressed with an ETag, revalidated at each visit", async (t) => {
  const { folder, port } = await Served(t);
  const plain = await Get(port, "/index.html");
  const original = await readFile(join(folder, "index.html"));
  assert.deepEqual(plain.body, original);
  assert.equal(plain.headers["content-encoding"], undefined);
  const zipped = await Get(port, "/index.html", { "Accept-Encoding": "gzip, br" });
  assert.equal(zipped.headers["content-encoding"], "gzip");
  assert.ok(zipped.body.length < original.length / 4, "not compressed");
  assert.deepEqual(gunzipSync(zipped.body), original);
  assert.equal(zipped.headers["cache-control"], "no-cache");
  const etag = zipped.headers.etag;
  assert.match(etag, /^"[\w-]+"$/);
  assert.equal((await Get(port, "/index.html", { "If-None-Match": etag })).status, 304);

  // A new build: the same name answers with the new contents and another ETag.
  await writeFile(join(folder, "index.html"), "<!doctype html><p>a new build");
  const changed = await Get(port, "/index.html", { "If-None-Match": etag });
  assert.equal(changed.status, 200);
  assert.equal(changed.body.toString(), "<!doctype html><p>a new build");
  assert.notEqual(changed.headers.etag, etag);
});

// Starts serve.mjs with args; resolves { port, line } from the address it prints.
function StartServe(t, args) {
  const child = spawn(process.execPath, [join(kRepo, "tests/web/serve.mjs"), ...args]);
  t.after(() => child.kill());
  return new Promise((resolve, reject) => {
    let out = "";
    child.stdout.on("data", (chunk) => {
      out += chunk;
      const found = out.match(/at (http:\/\/\S+:(\d+)\/)/);
      if (found) resolve({ line: out, url: found[1], port: Number(found[2]) });
    });
    child.on("exit", (code) => reject(new Error(`serve.mjs ended (${code}): ${out}`)));
  });
}

test("serve.mjs listens on localhost by default and on the address --host names", async (t) => {
  const { folder } = await Served(t);
  const local = await StartServe(t, [folder, "0"]);
  assert.match(local.url, /^http:\/\/127\.0\.0\.1:/);
  assert.equal((await Get(local.port, "/")).status, 200);
  // Every address it prints for the whole network answers.
  const everywhere = await StartServe(t, [folder, "0", "--host", "0.0.0.0"]);
  const hosts = [...everywhere.line.matchAll(/http:\/\/([\d.]+):\d+\//g)].map((m) => m[1]);
  assert.ok(hosts.length > 0, everywhere.line);
  for (const host of hosts) {
    assert.equal((await Get(everywhere.port, "/", {}, host)).status, 200, host);
  }
});
