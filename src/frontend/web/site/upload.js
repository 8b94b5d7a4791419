// Files put into the working folder from the files panel: images, LUTs and palettes
// copied in under their own names, and PNG or JPEG pictures, which the core makes into
// one band of 8 bits under a name of at most 8 characters. A picture's name that is
// taken gets a free one unless "replace" is chosen; a name holding / \ or .. is refused;
// a picture too large for the page is refused by its size, read from its header before
// anything is decoded, and the core reads a picture's rows a strip at a time.
"use strict";

(() => {
  const page = window.bandscopePage;
  // A decoded picture takes 4 bytes a pixel in the browser (not in the program).
  const kMaxPicturePixels = 100e6;
  const kHeaderBytes = 512 * 1024;
  const kNameLength = 8;
  const note = document.getElementById("upload-note");
  const replace = document.getElementById("replace");
  const rowsCanvas = document.createElement("canvas");

  // The width and height a PNG or JPEG file's header gives, or null.
  async function PictureSize(file) {
    const bytes = new Uint8Array(await file.slice(0, kHeaderBytes).arrayBuffer());
    const view = new DataView(bytes.buffer);
    if (bytes.length >= 24 && view.getUint32(0) === 0x89504e47 && view.getUint32(12) === 0x49484452) {
      return { width: view.getUint32(16), height: view.getUint32(20) };
    }
    if (bytes.length < 4 || view.getUint16(0) !== 0xffd8) return null;
    for (let i = 2; i + 9 < bytes.length;) {
      if (bytes[i] !== 0xff) return null;
      const marker = bytes[i + 1];
      if (marker === 0xff) { ++i; continue; }
      if ((marker >= 0xd0 && marker <= 0xd9) || marker === 0x01) { i += 2; continue; }
      // Start of frame: every one but DHT (C4), JPG (C8) and DAC (CC).
      if (marker >= 0xc0 && marker <= 0xcf && ![0xc4, 0xc8, 0xcc].includes(marker)) {
        return { width: view.getUint16(i + 7), height: view.getUint16(i + 5) };
      }
      i += 2 + view.getUint16(i + 2);
    }
    return null;
  }

  // A picture's name in the folder: its file name without the extension, in upper case,
  // every other character than a letter, a digit, _ or - made _, cut to 8 characters.
  const ShortName = (fileName) => fileName.replace(/\.[^.]*$/, "").toUpperCase()
    .replace(/[^A-Z0-9_-]/g, "_").slice(0, kNameLength) || "PICTURE";

  const Exists = (name) => FS.analyzePath(`${kWorkFolder}/${name}`).exists;
  const Taken = (base, claimed) => claimed.has(base) || Exists(`${base}.HDR`) ||
                                   Exists(`${base}.DAT`);

  // The name itself, or the first of NAME-1, NAME-2, ... (cut to 8) that no image has.
  function FreeName(base, claimed) {
    if (!Taken(base, claimed)) return base;
    for (let n = 1; ; ++n) {
      const ending = `-${n}`;
      const name = base.slice(0, kNameLength - ending.length) + ending;
      if (!Taken(name, claimed)) return name;
    }
  }

  // Refuses names that could leave the folder or name a folder.
  const Unsafe = (name) => /[/\\]/.test(name) || name.includes("..");

  async function Upload(files) {
    const said = [];
    const claimed = new Set(page.pictures.map((picture) => picture.name));
    for (const file of files) {
      try {
        if (Unsafe(file.name)) {
          said.push(`not uploaded: "${file.name}": a name with / \\ or .. cannot be in the folder`);
        } else if (/\.(png|jpe?g)$/i.test(file.name)) {
          await QueuePicture(file, claimed, said);
        } else {
          FS.writeFile(`${kWorkFolder}/${file.name}`, new Uint8Array(await file.arrayBuffer()));
        }
      } catch (error) {
        said.push(`cannot read ${file.name}`);
      }
    }
    note.textContent = said.join("; ");
    if (said.length > 0) page.status(said.join("; "));
  }

  async function QueuePicture(file, claimed, said) {
    const size = await PictureSize(file);
    if (!size) return said.push(`cannot read the picture ${file.name}`);
    const pixels = size.width * size.height;
    if (pixels > kMaxPicturePixels) {
      return said.push(`not imported: ${file.name} is ${size.width} x ${size.height} pixels ` +
                       `(${Math.round(pixels / 1e6)} megapixels); the page takes pictures of up ` +
                       `to ${kMaxPicturePixels / 1e6} megapixels: make it smaller first`);
    }
    const wanted = ShortName(file.name);
    const name = replace.checked ? wanted : FreeName(wanted, claimed);
    claimed.add(name);
    const bitmap = await createImageBitmap(file);
    const renamed = name === wanted ? "" : `${file.name} is ${name}, as ${wanted} is taken`;
    page.pictures.push({ name, width: bitmap.width, height: bitmap.height, bitmap, renamed });
    Post({ kind: kEventPicture });
  }

  // Rows firstRow .. firstRow + rows - 1 of the picture the core imports, as RGBA bytes.
  page.pictureRows = (firstRow, rows) => {
    const { bitmap, width } = page.pictures[0];
    if (rowsCanvas.width !== width || rowsCanvas.height < rows) {
      rowsCanvas.width = width;
      rowsCanvas.height = rows;
    }
    const drawing = rowsCanvas.getContext("2d", { willReadFrequently: true });
    drawing.clearRect(0, 0, width, rows);
    drawing.drawImage(bitmap, 0, firstRow, width, rows, 0, 0, width, rows);
    return drawing.getImageData(0, 0, width, rows).data;
  };

  page.peekPicture = () => page.pictures[0] || null;
  // The picture imported: its memory goes, and the status the core gave says its name.
  page.takePicture = () => {
    const picture = page.pictures.shift();
    picture.bitmap.close();
    rowsCanvas.width = rowsCanvas.height = 0;
    if (picture.renamed) {
      const status = document.getElementById("status");
      page.status(`${status.textContent} (${picture.renamed})`);
    }
  };

  document.getElementById("upload").addEventListener("change", async (event) => {
    await Upload([...event.target.files]);
    event.target.value = "";
    Persist();
    screen.focus();
  });
})();
