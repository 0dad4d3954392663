// What a student changed in a program's files, kept in the browser's
// storage under the program's name (edits:NAME, a JSON object of path to
// text) so that a reload or the next lesson finds it, and downloaded for
// taking home. Only the files that differ from the site's are kept: a file
// put back as it was is no longer an edit. Storage may refuse (a private
// window, a full quota): the edits then last as long as the page, and
// nothing here throws.
import { element } from '../common/dom.js';

const keyOf = (name) => `edits:${name}`;

// Texts compared as the editor holds them: CodeMirror gives back "\n" for
// a line's end however the file had it, which is no edit.
const lines = (text) => String(text).replace(/\r\n?/g, '\n');
const same = (a, b) => a === b || (a !== undefined && b !== undefined && lines(a) === lines(b));

export function changedFiles(texts, originals) {
  return Object.entries(texts).filter(([path, text]) => !same(text, originals[path]));
}

// The kept edits of program `name` ({ path: text }), or null: none, or what
// is stored is not an object of texts (written by something else).
export function loadEdits(name) {
  try {
    const kept = JSON.parse(localStorage.getItem(keyOf(name)));
    if (!kept || typeof kept !== 'object' || Array.isArray(kept)) return null;
    const files = Object.entries(kept).filter(([, text]) => typeof text === 'string');
    return files.length > 0 ? Object.fromEntries(files) : null;
  } catch {
    return null;
  }
}

// Keeps the files of `texts` that differ from `originals`, or forgets the
// program's edits when none do. Returns whether the storage took it.
export function saveEdits(name, texts, originals) {
  const changed = changedFiles(texts, originals);
  try {
    if (changed.length === 0) localStorage.removeItem(keyOf(name));
    else localStorage.setItem(keyOf(name), JSON.stringify(Object.fromEntries(changed)));
    return true;
  } catch {
    return false;
  }
}

export function forgetEdits(name) {
  try {
    localStorage.removeItem(keyOf(name));
    return true;
  } catch {
    return false;
  }
}

function download(blob, fileName) {
  const link = element('a', { href: URL.createObjectURL(blob), download: fileName });
  document.body.append(link);
  link.click();
  link.remove();
  setTimeout(() => URL.revokeObjectURL(link.href), 60000);
}

let crcTable = null;
// The zip's CRC-32, and a shared link's (share.js).
export function crc32(bytes) {
  crcTable ??= Array.from({ length: 256 }, (_, n) => {
    let c = n;
    for (let k = 0; k < 8; k += 1) c = c & 1 ? 0xedb88320 ^ (c >>> 1) : c >>> 1;
    return c >>> 0;
  });
  let crc = 0xffffffff;
  for (const byte of bytes) crc = crcTable[(crc ^ byte) & 0xff] ^ (crc >>> 8);
  return (crc ^ 0xffffffff) >>> 0;
}

// Little-endian fields ([size in bytes, value]), then `name`.
function record(fields, name = new Uint8Array(0)) {
  const bytes = new Uint8Array(fields.reduce((sum, [size]) => sum + size, 0) + name.length);
  const view = new DataView(bytes.buffer);
  let at = 0;
  for (const [size, value] of fields) {
    if (size === 2) view.setUint16(at, value, true);
    else view.setUint32(at, value, true);
    at += size;
  }
  bytes.set(name, at);
  return bytes;
}

// A zip of `files` ([{ path, bytes }]), stored as they are (a few kilobytes
// of source gain nothing worth a compressor's code): each file's local
// header and bytes, then the central directory and its end. Names in UTF-8
// (flag 0x800), dated `date` in the DOS form.
function zip(files, date = new Date()) {
  const time = (date.getHours() << 11) | (date.getMinutes() << 5) | (date.getSeconds() >> 1);
  const day = ((date.getFullYear() - 1980) << 9) | ((date.getMonth() + 1) << 5) | date.getDate();
  const parts = [];
  const central = [];
  let offset = 0;
  for (const { path, bytes } of files) {
    const name = new TextEncoder().encode(path);
    const described = [[2, 20], [2, 0x800], [2, 0], [2, time], [2, day], [4, crc32(bytes)],
      [4, bytes.length], [4, bytes.length], [2, name.length], [2, 0]];
    const local = record([[4, 0x04034b50], ...described], name);
    central.push(record([[4, 0x02014b50], [2, 20], ...described, [2, 0], [2, 0], [2, 0], [4, 0], [4, offset]], name));
    parts.push(local, bytes);
    offset += local.length + bytes.length;
  }
  const size = central.reduce((sum, entry) => sum + entry.length, 0);
  const end = record([[4, 0x06054b50], [2, 0], [2, 0], [2, files.length], [2, files.length], [4, size], [4, offset], [2, 0]]);
  return new Blob([...parts, ...central, end], { type: 'application/zip' });
}

// Downloads what the student changed: one file as itself, several as a zip
// that keeps their folders, which unpacks into files a compiler at home
// takes as they are (a text of them all would have to be cut apart by
// hand). Returns whether there was anything to download.
export function downloadChanged(name, texts, originals) {
  const changed = changedFiles(texts, originals);
  if (changed.length === 0) return false;
  if (changed.length === 1) {
    const [[path, text]] = changed;
    download(new Blob([text], { type: 'text/plain;charset=utf-8' }), path.slice(path.lastIndexOf('/') + 1));
  } else {
    const encoder = new TextEncoder();
    download(zip(changed.map(([path, text]) => ({ path, bytes: encoder.encode(text) }))), `${name}.zip`);
  }
  return true;
}
