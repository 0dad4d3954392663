// The site's icons, drawn when the site is built: two overlapping sets (a
// Venn diagram) on the terminal's dark ground, as PNG files of any size. The
// whole square is painted and the drawing keeps to its middle, so a phone may
// cut it to a circle or a rounded square ("maskable").
import zlib from 'node:zlib';

const ground = [30, 30, 30];
const sets = [
  { x: 0.4, y: 0.5, r: 0.2, colour: [58, 150, 221] },
  { x: 0.6, y: 0.5, r: 0.2, colour: [22, 198, 12] },
];
const opacity = 0.7;

// The colour at a point of the unit square: the ground, each set that holds
// the point laid over it, half see-through, so their common part shows.
function colourAt(x, y) {
  let colour = ground;
  for (const set of sets) {
    if ((x - set.x) ** 2 + (y - set.y) ** 2 <= set.r ** 2)
      colour = colour.map((c, i) => c + (set.colour[i] - c) * opacity);
  }
  return colour;
}

const crcTable = Array.from({ length: 256 }, (_, n) => {
  let c = n;
  for (let k = 0; k < 8; k++) c = c & 1 ? 0xedb88320 ^ (c >>> 1) : c >>> 1;
  return c >>> 0;
});

function crc32(bytes) {
  let c = 0xffffffff;
  for (const b of bytes) c = crcTable[(c ^ b) & 0xff] ^ (c >>> 8);
  return (c ^ 0xffffffff) >>> 0;
}

function chunk(type, data) {
  const head = Buffer.alloc(8);
  head.writeUInt32BE(data.length, 0);
  head.write(type, 4, 'latin1');
  const crc = Buffer.alloc(4);
  crc.writeUInt32BE(crc32(Buffer.concat([head.subarray(4), data])), 0);
  return Buffer.concat([head, data, crc]);
}

// A size x size PNG (8-bit RGB), each pixel the mean of 4 x 4 samples so the
// circles' edges are smooth.
export function iconPng(size) {
  const samples = 4;
  const rows = Buffer.alloc(size * (1 + size * 3));
  for (let y = 0; y < size; y++) {
    const row = y * (1 + size * 3);
    rows[row] = 0; // no filter
    for (let x = 0; x < size; x++) {
      const sum = [0, 0, 0];
      for (let sy = 0; sy < samples; sy++) {
        for (let sx = 0; sx < samples; sx++) {
          const c = colourAt((x + (sx + 0.5) / samples) / size, (y + (sy + 0.5) / samples) / size);
          for (let i = 0; i < 3; i++) sum[i] += c[i];
        }
      }
      for (let i = 0; i < 3; i++) rows[row + 1 + x * 3 + i] = Math.round(sum[i] / samples ** 2);
    }
  }
  const header = Buffer.alloc(13);
  header.writeUInt32BE(size, 0);
  header.writeUInt32BE(size, 4);
  header.set([8, 2, 0, 0, 0], 8); // 8 bits, RGB, deflate, no filter, no interlace
  return Buffer.concat([
    Buffer.from([0x89, 0x50, 0x4e, 0x47, 0x0d, 0x0a, 0x1a, 0x0a]),
    chunk('IHDR', header),
    chunk('IDAT', zlib.deflateSync(rows, { level: 9 })),
    chunk('IEND', Buffer.alloc(0)),
  ]);
}

export const themeColour = `#${ground.map((c) => c.toString(16).padStart(2, '0')).join('')}`;
