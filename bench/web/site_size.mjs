// What a visitor downloads: every file of the site folder and its folders (named by
// their path in the site), as it is and gzip-compressed with Node's zlib at its
// default level (6), as a static host compresses it.
import { readdirSync, readFileSync } from "node:fs";
import { join } from "node:path";
import { gzipSync } from "node:zlib";

export function SiteSizes(folder) {
  return readdirSync(folder, { recursive: true, withFileTypes: true })
    .filter((entry) => entry.isFile())
    .map((entry) => join(entry.path, entry.name).slice(folder.length).replace(/^\/+/, ""))
    .sort()
    .map((name) => {
      const bytes = readFileSync(join(folder, name));
      return { name, bytes: bytes.length, gzip: gzipSync(bytes).length };
    });
}
