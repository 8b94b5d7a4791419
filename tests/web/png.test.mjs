// The PNG reader the browser tests compare screens with: every row filter, the channel
// counts it reads, and the files it refuses.
import assert from "node:assert/strict";
import { test } from "node:test";
import { deflateSync, inflateSync } from "node:zlib";

import { DecodePng } from "./png.mjs";

function Chunk(type, body) {
  const length = Buffer.alloc(4);
  length.writeUInt32BE(body.length);
  // The CRC is left 0: the reader does not check it.
  return Buffer.concat([length, Buffer.from(type, "latin1"), body, Buffer.alloc(4)]);
}

function PaethOf(a, b, c) {
  const p = a + b - c;
  const [pa, pb, pc] = [Math.abs(p - a), Math.abs(p - b), Math.abs(p - c)];
  return pa <= pb && pa <= pc ? a : pb <= pc ? b : c;
}

// A PNG of the pixels with row y filtered by filters[y % filters.length], as an encoder
// would: each byte less its predictor from the raw bytes left, above and above left.
function EncodePng({ width, height, colourType, channels, pixels, depth = 8 }, filters) {
  const rowBytes = width * channels;
  const rows = [];
  for (let y = 0; y < height; ++y) {
    const type = filters[y % filters.length];
    const row = Buffer.alloc(rowBytes + 1);
    row[0] = type;
    for (let i = 0; i < rowBytes; ++i) {
      const at = y * rowBytes + i;
      const a = i >= channels ? pixels[at - channels] : 0;
      const b = y > 0 ? pixels[at - rowBytes] : 0;
      const c = y > 0 && i >= channels ? pixels[at - rowBytes - channels] : 0;
      const predictor = [0, a, b, (a + b) >> 1, PaethOf(a, b, c)][type];
      row[i + 1] = (pixels[at] - predictor) & 0xff;
    }
    rows.push(row);
  }
  const header = Buffer.alloc(13);
  header.writeUInt32BE(width, 0);
  header.writeUInt32BE(height, 4);
  header[8] = depth;
  header[9] = colourType;
  return Buffer.concat([
    Buffer.from([0x89, 0x50, 0x4e, 0x47, 0x0d, 0x0a, 0x1a, 0x0a]), Chunk("IHDR", header),
    Chunk("IDAT", deflateSync(Buffer.concat(rows))), Chunk("IEND", Buffer.alloc(0)),
  ]);
}

// Bytes that make every predictor matter: steep changes, wrap-around, both ends.
function Picture(width, height, colourType, channels) {
  const pixels = Buffer.alloc(width * height * channels);
  for (let i = 0; i < pixels.length; ++i) pixels[i] = (i * 97 + (i >> 3) * 251) & 0xff;
  return { width, height, colourType, channels, pixels };
}

const kFilterCases = [[0], [1], [2], [3], [4], [4, 0, 3, 1, 2]];

for (const filters of kFilterCases) {
  for (const [colourType, channels] of [[0, 1], [2, 3], [6, 4]]) {
    test(`rows with filters ${filters} of colour type ${colourType} read back`, () => {
      const picture = Picture(7, 6, colourType, channels);
      const png = DecodePng(EncodePng(picture, filters));
      assert.deepEqual(png, { width: 7, height: 6, channels, pixels: picture.pixels });
    });
  }
}

test("the data of several IDAT chunks is joined", () => {
  const picture = Picture(5, 4, 2, 3);
  const whole = EncodePng(picture, [4, 1]);
  // Split the one IDAT chunk (after the signature and IHDR) in two.
  const idatAt = 8 + 25;
  const length = whole.readUInt32BE(idatAt);
  const data = whole.subarray(idatAt + 8, idatAt + 8 + length);
  const split = Buffer.concat([
    whole.subarray(0, idatAt), Chunk("IDAT", data.subarray(0, 3)),
    Chunk("IDAT", data.subarray(3)), whole.subarray(idatAt + 12 + length),
  ]);
  assert.deepEqual(DecodePng(split).pixels, picture.pixels);
});

test("what the reader does not read is refused", () => {
  assert.throws(() => DecodePng(Buffer.from("not a picture at all")), /not a PNG/);
  assert.throws(() => DecodePng(EncodePng({ ...Picture(2, 2, 2, 3), depth: 16 }, [0])), /depth 16/);
  assert.throws(() => DecodePng(EncodePng(Picture(2, 2, 3, 1), [0])), /colour type 3/);
  const badFilter = EncodePng(Picture(2, 2, 0, 1), [0]);
  assert.throws(() => DecodePng(EncodeWithRowType(badFilter, 5)), /filter type 5/);
});

// The PNG with the filter byte of its first row replaced.
function EncodeWithRowType(png, type) {
  const idatAt = 8 + 25;
  const length = png.readUInt32BE(idatAt);
  const rows = inflateSync(png.subarray(idatAt + 8, idatAt + 8 + length));
  rows[0] = type;
  return Buffer.concat([png.subarray(0, idatAt), Chunk("IDAT", deflateSync(rows)),
                        png.subarray(idatAt + 12 + length)]);
}
