// The kit: what a program compiled in the page is built with, besides the
// student's own files (the console's headers, the precompiled standard
// headers, the console layer and every program's files compiled when the
// site was built), in one file the page fetches at once. Its form, as
// gzip-compressed on the site and here after it is unpacked:
//   [length of the description, 4 bytes, little-endian]
//   [the description, JSON: { files: [{ name, size }], ...more }]
//   [the files' bytes, one after another, in the description's order]
// Written by the site's build (site/workbench.mjs), read by the page.

const encoder = new TextEncoder();
const decoder = new TextDecoder();

// The files of an unpacked kit, by name: views into `bytes`.
export function readKit(bytes) {
  if (bytes.length < 4) throw new Error('the kit is cut short');
  const view = new DataView(bytes.buffer, bytes.byteOffset, bytes.byteLength);
  const length = view.getUint32(0, true);
  if (4 + length > bytes.length) throw new Error('the kit is cut short');
  const { files } = JSON.parse(decoder.decode(bytes.subarray(4, 4 + length)));
  const found = {};
  let at = 4 + length;
  for (const { name, size } of files) {
    if (at + size > bytes.length) throw new Error(`the kit is cut short in ${name}`);
    found[name] = bytes.subarray(at, at + size);
    at += size;
  }
  if (at !== bytes.length) throw new Error('the kit holds more than it names');
  return found;
}

// The unpacked kit of `files` ({ name: bytes }, in the order given), with
// `more` said in its description.
export function writeKit(files, more = {}) {
  const entries = Object.entries(files);
  const description = encoder.encode(JSON.stringify({ ...more, files: entries.map(([name, b]) => ({ name, size: b.length })) }));
  const total = 4 + description.length + entries.reduce((n, [, b]) => n + b.length, 0);
  const kit = new Uint8Array(total);
  new DataView(kit.buffer).setUint32(0, description.length, true);
  kit.set(description, 4);
  let at = 4 + description.length;
  for (const [, b] of entries) {
    kit.set(b, at);
    at += b.length;
  }
  return kit;
}
