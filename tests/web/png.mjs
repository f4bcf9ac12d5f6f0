// Reads the PNGs the game writes (8-bit grey, RGB or RGBA, with or without palette, not
// interlaced) and tells how far two pictures of the same size lie apart.
import { deflateSync, inflateSync } from 'node:zlib';

const SIGNATURE = Buffer.from([0x89, 0x50, 0x4e, 0x47, 0x0d, 0x0a, 0x1a, 0x0a]);
const CHANNELS = { 0: 1, 2: 3, 3: 1, 4: 2, 6: 4 };

/// { width, height, rgba: Buffer of width*height*4 }; throws naming `what` on a file it cannot read.
export function decodePng(bytes, what = 'the picture') {
  if (bytes.length < 8 || !bytes.subarray(0, 8).equals(SIGNATURE)) throw new Error(`${what} is not a PNG`);
  let at = 8;
  let header = null;
  let palette = null;
  let transparency = null;
  const data = [];
  while (at + 8 <= bytes.length) {
    const length = bytes.readUInt32BE(at);
    const type = bytes.toString('latin1', at + 4, at + 8);
    const body = bytes.subarray(at + 8, at + 8 + length);
    if (body.length !== length) throw new Error(`${what}: its ${type} chunk is cut short`);
    if (type === 'IHDR') {
      header = { width: body.readUInt32BE(0), height: body.readUInt32BE(4), depth: body[8], colour: body[9], interlace: body[12] };
    } else if (type === 'PLTE') palette = body;
    else if (type === 'tRNS') transparency = body;
    else if (type === 'IDAT') data.push(body);
    else if (type === 'IEND') break;
    at += 12 + length;
  }
  if (!header) throw new Error(`${what}: no IHDR chunk`);
  const { width, height, depth, colour, interlace } = header;
  const channels = CHANNELS[colour];
  if (depth !== 8 || !channels || interlace !== 0) {
    throw new Error(`${what}: depth ${depth}, colour type ${colour}, interlace ${interlace} is not read here`);
  }
  const raw = inflateSync(Buffer.concat(data));
  const stride = width * channels;
  if (raw.length < height * (stride + 1)) throw new Error(`${what}: its pixel data is cut short`);
  const rows = Buffer.alloc(height * stride);
  for (let y = 0; y < height; y++) {
    const filter = raw[y * (stride + 1)];
    const src = raw.subarray(y * (stride + 1) + 1, (y + 1) * (stride + 1));
    const out = rows.subarray(y * stride, (y + 1) * stride);
    const up = y > 0 ? rows.subarray((y - 1) * stride, y * stride) : null;
    for (let i = 0; i < stride; i++) {
      const a = i >= channels ? out[i - channels] : 0;
      const b = up ? up[i] : 0;
      const c = up && i >= channels ? up[i - channels] : 0;
      let v = src[i];
      if (filter === 1) v += a;
      else if (filter === 2) v += b;
      else if (filter === 3) v += (a + b) >> 1;
      else if (filter === 4) {
        const p = a + b - c;
        const pa = Math.abs(p - a), pb = Math.abs(p - b), pc = Math.abs(p - c);
        v += pa <= pb && pa <= pc ? a : pb <= pc ? b : c;
      } else if (filter !== 0) throw new Error(`${what}: row ${y} has filter ${filter}`);
      out[i] = v & 0xff;
    }
  }
  const rgba = Buffer.alloc(width * height * 4);
  for (let p = 0; p < width * height; p++) {
    const s = p * channels;
    let r, g, b, alpha = 255;
    if (colour === 3) {
      const index = rows[s];
      if (!palette || index * 3 + 2 >= palette.length) throw new Error(`${what}: a palette index lies outside its palette`);
      [r, g, b] = [palette[index * 3], palette[index * 3 + 1], palette[index * 3 + 2]];
      if (transparency && index < transparency.length) alpha = transparency[index];
    } else if (colour === 0 || colour === 4) {
      r = g = b = rows[s];
      if (colour === 4) alpha = rows[s + 1];
    } else {
      [r, g, b] = [rows[s], rows[s + 1], rows[s + 2]];
      if (colour === 6) alpha = rows[s + 3];
    }
    rgba.set([r, g, b, alpha], p * 4);
  }
  return { width, height, rgba };
}

// CRC-32 of PNG chunks (the polynomial of zlib's).
const CRC_TABLE = Array.from({ length: 256 }, (_, n) => {
  let c = n;
  for (let k = 0; k < 8; k++) c = c & 1 ? 0xedb88320 ^ (c >>> 1) : c >>> 1;
  return c >>> 0;
});
function crc32(bytes) {
  let c = 0xffffffff;
  for (const byte of bytes) c = CRC_TABLE[(c ^ byte) & 0xff] ^ (c >>> 8);
  return (c ^ 0xffffffff) >>> 0;
}
function chunk(type, body) {
  const out = Buffer.alloc(12 + body.length);
  out.writeUInt32BE(body.length, 0);
  out.write(type, 4, 'latin1');
  body.copy(out, 8);
  out.writeUInt32BE(crc32(out.subarray(4, 8 + body.length)), 8 + body.length);
  return out;
}

/// An RGBA picture as PNG bytes (to look at what a comparison saw).
export function encodePng({ width, height, rgba }) {
  const header = Buffer.alloc(13);
  header.writeUInt32BE(width, 0);
  header.writeUInt32BE(height, 4);
  header.set([8, 6, 0, 0, 0], 8);
  const raw = Buffer.alloc(height * (width * 4 + 1));
  for (let y = 0; y < height; y++) rgba.copy(raw, y * (width * 4 + 1) + 1, y * width * 4, (y + 1) * width * 4);
  return Buffer.concat([SIGNATURE, chunk('IHDR', header), chunk('IDAT', deflateSync(raw)), chunk('IEND', Buffer.alloc(0))]);
}

/// Where two pictures of one size differ: the pixels over `threshold` in red over a faded copy of a.
export function differencePicture(a, b, threshold = 48) {
  const rgba = Buffer.alloc(a.width * a.height * 4);
  for (let p = 0; p < rgba.length; p += 4) {
    let most = 0;
    for (let c = 0; c < 3; c++) most = Math.max(most, Math.abs(a.rgba[p + c] - b.rgba[p + c]));
    const grey = (a.rgba[p] + a.rgba[p + 1] + a.rgba[p + 2]) / 12 + 160;
    if (most > threshold) rgba.set([255, 0, 0, 255], p);
    else rgba.set([grey, grey, grey, 255], p);
  }
  return { width: a.width, height: a.height, rgba };
}

/// How far b lies from a, three ways (alpha left out: both sides draw an opaque frame):
///  meanDifference  the mean absolute difference per colour channel, 0-255;
///  farShare        the share of pixels (0-1) whose largest channel difference is above threshold;
///  unmatchedShare  the share of pixels of a that no pixel of b within `reach` pixels matches to
///                  within threshold: an edge drawn a pixel aside is matched, a missing or
///                  different thing is not.
export function compareImages(a, b, { threshold = 48, reach = 1 } = {}) {
  if (a.width !== b.width || a.height !== b.height) {
    throw new Error(`the pictures differ in size: ${a.width}x${a.height} and ${b.width}x${b.height}`);
  }
  const { width, height } = a;
  const A = a.rgba, B = b.rgba;
  const apart = (p, q) => Math.max(Math.abs(A[p] - B[q]), Math.abs(A[p + 1] - B[q + 1]), Math.abs(A[p + 2] - B[q + 2]));
  let sum = 0, far = 0, unmatched = 0;
  for (let y = 0; y < height; y++) {
    for (let x = 0; x < width; x++) {
      const p = (y * width + x) * 4;
      sum += Math.abs(A[p] - B[p]) + Math.abs(A[p + 1] - B[p + 1]) + Math.abs(A[p + 2] - B[p + 2]);
      if (apart(p, p) <= threshold) continue;
      far++;
      let matched = false;
      for (let dy = -reach; dy <= reach && !matched; dy++) {
        for (let dx = -reach; dx <= reach && !matched; dx++) {
          const xx = x + dx, yy = y + dy;
          if (xx >= 0 && yy >= 0 && xx < width && yy < height) matched = apart(p, (yy * width + xx) * 4) <= threshold;
        }
      }
      if (!matched) unmatched++;
    }
  }
  const pixels = width * height;
  return { meanDifference: sum / (pixels * 3), farShare: far / pixels, unmatchedShare: unmatched / pixels };
}
