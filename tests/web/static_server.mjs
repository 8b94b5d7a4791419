// A static file server for the site folder, as a static host serves it: each file with
// its type, gzip-compressed for a browser that takes it, and an ETag from its contents
// with "Cache-Control: no-cache", so that a browser keeps the files but asks each visit
// whether they changed (a new build is never hidden behind an old copy; an unchanged
// file costs a 304). A request the server cannot read (a malformed URL) gets 400, and
// the server goes on.
import { createHash } from "node:crypto";
import { createServer } from "node:http";
import { readFile, stat } from "node:fs/promises";
import { extname, join, normalize } from "node:path";
import { promisify } from "node:util";
import { gzip } from "node:zlib";

const kTypes = {
  ".html": "text/html", ".js": "text/javascript", ".css": "text/css",
  ".wasm": "application/wasm", ".data": "application/octet-stream", ".png": "image/png",
  ".json": "application/json", ".svg": "image/svg+xml", ".webmanifest": "application/manifest+json",
};
// Types worth compressing: everything but pictures, which are compressed already.
const Compressible = (type) => type !== "image/png";
const Gzip = promisify(gzip);

// path -> { mtimeMs, size, body, gzipped, etag }, made once per version of a file.
async function Load(cache, file) {
  const info = await stat(file);
  if (!info.isFile()) throw new Error("not a file");
  const known = cache.get(file);
  if (known && known.mtimeMs === info.mtimeMs && known.size === info.size) return known;
  const body = await readFile(file);
  const type = kTypes[extname(file)] || "application/octet-stream";
  const entry = {
    mtimeMs: info.mtimeMs, size: info.size, body, type,
    gzipped: Compressible(type) ? await Gzip(body) : null,
    etag: `"${createHash("sha256").update(body).digest("base64url").slice(0, 22)}"`,
  };
  cache.set(file, entry);
  return entry;
}

// The file a request names inside folder, or null for a malformed one (undefined when
// it names something outside the folder).
function FileOf(folder, url) {
  let path;
  try {
    path = normalize(decodeURIComponent(new URL(url, "http://x").pathname));
  } catch {
    return null;
  }
  const file = join(folder, path.endsWith("/") ? path + "index.html" : path);
  return file.startsWith(folder) && !path.includes("\0") ? file : undefined;
}

async function Answer(folder, cache, request, response) {
  const file = FileOf(folder, request.url);
  if (file === null) return response.writeHead(400).end("malformed URL");
  if (file === undefined) return response.writeHead(403).end();
  if (request.method !== "GET" && request.method !== "HEAD") return response.writeHead(405).end();
  let entry;
  try {
    entry = await Load(cache, file);
  } catch {
    return response.writeHead(404).end();
  }
  const headers = { "Content-Type": entry.type, ETag: entry.etag, "Cache-Control": "no-cache",
                    Vary: "Accept-Encoding" };
  if (request.headers["if-none-match"] === entry.etag) return response.writeHead(304, headers).end();
  const compressed = entry.gzipped && /\bgzip\b/.test(request.headers["accept-encoding"] || "");
  const body = compressed ? entry.gzipped : entry.body;
  if (compressed) headers["Content-Encoding"] = "gzip";
  headers["Content-Length"] = body.length;
  response.writeHead(200, headers);
  response.end(request.method === "HEAD" ? undefined : body);
}

// Serves folder on host:port (port 0: any free one); resolves to the server once it
// listens.
export function ServeFolder(folder, port = 0, host = "127.0.0.1") {
  const cache = new Map();
  const server = createServer((request, response) => {
    Answer(folder, cache, request, response).catch(() => {
      if (!response.headersSent) response.writeHead(500);
      response.end();
    });
  });
  // A request too broken to parse is answered too; the server goes on.
  server.on("clientError", (error, socket) => {
    if (socket.writable) socket.end("HTTP/1.1 400 Bad Request\r\nConnection: close\r\n\r\n");
  });
  return new Promise((resolve, reject) => {
    server.once("error", reject);
    server.listen(port, host, () => resolve(server));
  });
}
