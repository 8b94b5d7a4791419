// The whole folder as one zip file (fflate), for handing in and backup: "Download
// folder" packs every file of the folder, "Upload folder" unpacks a zip file into it,
// replacing files of the same names. What a zip file holds is not trusted: entries in
// folders are put in under their own names, names the folder cannot hold are left out
// and named, and what the entries unpack to is bounded before any is unpacked.
"use strict";

(() => {
  const page = window.bandscopePage;
  // As much as the program's saves may take in the browser's storage.
  const kMaxUnpackedBytes = 256 * 1024 * 1024;

  const download = document.createElement("button");
  download.id = "download-folder";
  download.type = "button";
  download.textContent = "Download folder";
  const upload = document.createElement("button");
  upload.id = "upload-folder";
  upload.type = "button";
  upload.textContent = "Upload folder";
  const chooser = document.createElement("input");
  chooser.id = "upload-folder-file";
  chooser.type = "file";
  chooser.accept = ".zip,application/zip";
  chooser.hidden = true;
  document.getElementById("hand-in").append(download, upload, chooser);

  download.addEventListener("click", () => {
    const entries = {};
    for (const name of bandscopeStorage.names()) {
      entries[name] = FS.readFile(kWorkFolder + "/" + name);
    }
    DownloadBlob(new Blob([fflate.zipSync(entries)], { type: "application/zip" }),
                 "bandscope-folder.zip");
  });

  upload.addEventListener("click", () => chooser.click());

  // Unpacks the zip file's entries into the folder; resolves to what the status says.
  async function Unpack(file) {
    const skipped = [];
    let total = 0;
    const wanted = (entry) => {
      if (entry.name.endsWith("/")) return false;  // a folder of its own
      const name = entry.name.split("/").pop();
      if (!page.isFolderFileName(name)) {
        skipped.push(entry.name);
        return false;
      }
      total += entry.originalSize;
      if (total > kMaxUnpackedBytes) throw new Error(`it unpacks to more than ${kMaxUnpackedBytes} bytes`);
      return true;
    };
    const entries = fflate.unzipSync(new Uint8Array(await file.arrayBuffer()), { filter: wanted });
    const names = Object.keys(entries).map((path) => path.split("/").pop());
    Object.keys(entries).forEach((path, i) => FS.writeFile(kWorkFolder + "/" + names[i], entries[path]));
    let text = `unpacked ${names.length} files from ${file.name}`;
    if (skipped.length > 0) text += `; left out, as no file of the folder can be named so: ${skipped.join(", ")}`;
    return text;
  }

  chooser.addEventListener("change", async () => {
    const file = chooser.files[0];
    chooser.value = "";
    if (!file) return;
    try {
      page.status(await Unpack(file));
    } catch (error) {
      page.status(`cannot unpack ${file.name}: ${error.message || error}`);
    }
    page.filesChanged();
  });
})();
