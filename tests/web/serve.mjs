// Serves a folder on localhost: node serve.mjs FOLDER [PORT]
import { resolve } from "node:path";
import { ServeFolder } from "./static_server.mjs";

const folder = resolve(process.argv[2] || "build/web/site");
const server = await ServeFolder(folder, Number(process.argv[3] || 8080));
console.log(`web: serving ${folder} at http://127.0.0.1:${server.address().port}/ (Ctrl+C stops)`);
