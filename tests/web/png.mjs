// Reads a PNG of 8 bits a channel (grey, RGB or RGBA, not interlaced) back into its
// pixels, with Node's zlib only: the native snapshots and the page's downloads are
// compared pixel for pixel. Writes one too, for the pictures the tests upload.
import { crc32, deflateSync, inflateSync } from "node:zlib";

const kSignature = Buffer.from([0x89, 0x50, 0x4e, 0x47, 0x0d, 0x0a, 0x1a, 0x0a]);
const kChannelsOfColourType = { 0: 1, 2: 3, 6: 4 };

function Paeth(left, up, upLeft) {
  const estimate = left + up - upLeft;
  const toLeft = Math.abs(estimate - left);
  const toUp = Math.abs(estimate - up);
  const toUpLeft = Math.abs(estimate - upLeft);
  if (toLeft <= toUp && toLeft <= toUpLeft) return left;
  return toUp <= toUpLeft ? up : upLeft;
}

function Predictor(type, left, up, upLeft) {
  switch (type) {
    case 0: return 0;
    case 1: return left;
    case 2: return up;
    case 3: return (left + up) >> 1;
    case 4: return Paeth(left, up, upLeft);
    default: throw new Error(`PNG filter type ${type}`);
  }
}

// Undoes the filter of each row (types 0 to 4): the rows' bytes without the filter bytes.
function Unfilter(filtered, height, rowBytes, pixelBytes) {
  const pixels = Buffer.alloc(height * rowBytes);
  for (let y = 0; y < height; ++y) {
    const type = filtered[y * (rowBytes + 1)];
    const source = y * (rowBytes + 1) + 1;
    const row = y * rowBytes;
    for (let i = 0; i < rowBytes; ++i) {
      const left = i >= pixelBytes ? pixels[row + i - pixelBytes] : 0;
      const up = y > 0 ? pixels[row - rowBytes + i] : 0;
      const upLeft = y > 0 && i >= pixelBytes ? pixels[row - rowBytes + i - pixelBytes] : 0;
      pixels[row + i] = (filtered[source + i] + Predictor(type, left, up, upLeft)) & 0xff;
    }
  }
  return pixels;
}

// Resolves the bytes of a PNG file to { width, height, channels, pixels }.
export function DecodePng(bytes) {
  if (!bytes.subarray(0, 8).equals(kSignature)) throw new Error("not a PNG file");
  let header = null;
  const data = [];
  for (let at = 8; at < bytes.length;) {
    const length = bytes.readUInt32BE(at);
    const type = bytes.toString("latin1", at + 4, at + 8);
    const body = bytes.subarray(at + 8, at + 8 + length);
    if (type === "IHDR") {
      header = { width: body.readUInt32BE(0), height: body.readUInt32BE(4), depth: body[8],
                 colourType: body[9], interlace: body[12] };
    } else if (type === "IDAT") {
      data.push(body);
    } else if (type === "IEND") {
      break;
    }
    at += 12 + length;
  }
  if (!header) throw new Error("PNG without IHDR");
  const channels = kChannelsOfColourType[header.colourType];
  if (header.depth !== 8 || !channels || header.interlace !== 0) {
    throw new Error(`PNG of depth ${header.depth}, colour type ${header.colourType}, ` +
                    `interlace ${header.interlace}: not read here`);
  }
  const rowBytes = header.width * channels;
  const pixels = Unfilter(inflateSync(Buffer.concat(data)), header.height, rowBytes, channels);
  return { width: header.width, height: header.height, channels, pixels };
}

function Chunk(type, body) {
  const chunk = Buffer.alloc(12 + body.length);
  chunk.writeUInt32BE(body.length, 0);
  chunk.write(type, 4, "latin1");
  body.copy(chunk, 8);
  chunk.writeUInt32BE(crc32(chunk.subarray(4, 8 + body.length)), 8 + body.length);
  return chunk;
}

// A PNG file of width x height pixels of 8 bits, grey (channels 1) or RGB (3), each row
// given by row(y, out) filling out with width x channels bytes.
export function EncodePng(width, height, channels, row) {
  const rowBytes = width * channels;
  const raw = Buffer.alloc((rowBytes + 1) * height);
  for (let y = 0; y < height; ++y) row(y, raw.subarray(y * (rowBytes + 1) + 1, (y + 1) * (rowBytes + 1)));
  const header = Buffer.alloc(13);
  header.writeUInt32BE(width, 0);
  header.writeUInt32BE(height, 4);
  header[8] = 8;
  header[9] = channels === 1 ? 0 : 2;
  return Buffer.concat([kSignature, Chunk("IHDR", header), Chunk("IDAT", deflateSync(raw)),
                        Chunk("IEND", Buffer.alloc(0))]);
}
