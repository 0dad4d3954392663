// A program's changed files packed into a link's fragment, and back: the
// files' JSON ({ path: text }) in UTF-8, deflated (deflate-raw: no header of
// its own, every byte counts in a link that a chat may cut), after a CRC-32
// of that JSON, all in base64url, whose letters an address takes as they
// are. The CRC tells an altered link from one that merely inflates to
// something; inflating stops at maxUnpacked, so a small link that would
// grow to gigabytes costs no more than that.
//
// Unpacking gives { files } or { reason }, a reason being one of Bad.
import { crc32 } from './edits.js';

export const maxUnpacked = 256 * 1024;

export const Bad = Object.freeze({
  damaged: 'damaged', // cut, altered, or never a pack at all
  noProgram: 'noProgram', // the address names no program of the site
  notItsFile: 'notItsFile', // a file that is not one of the program's
  notText: 'notText', // bytes that are not UTF-8
  tooLarge: 'tooLarge', // would unpack to more than maxUnpacked
});

function toBase64url(bytes) {
  let binary = '';
  for (const byte of bytes) binary += String.fromCharCode(byte);
  return btoa(binary).replace(/\+/g, '-').replace(/\//g, '_').replace(/=+$/, '');
}

// The bytes of a base64url text, or null where it is not one (a letter
// outside the alphabet, or a length no encoding gives).
function fromBase64url(text) {
  if (!/^[A-Za-z0-9_-]*$/.test(text) || text.length % 4 === 1) return null;
  const binary = atob(text.replace(/-/g, '+').replace(/_/g, '/'));
  return Uint8Array.from(binary, (c) => c.charCodeAt(0));
}

async function streamBytes(stream) {
  return new Uint8Array(await new Response(stream).arrayBuffer());
}

// Packs raw bytes (the JSON of the files, as packFiles gives it).
export async function packBytes(bytes) {
  const deflated = await streamBytes(new Blob([bytes]).stream().pipeThrough(new CompressionStream('deflate-raw')));
  const packed = new Uint8Array(4 + deflated.length);
  new DataView(packed.buffer).setUint32(0, crc32(bytes));
  packed.set(deflated, 4);
  return toBase64url(packed);
}

// `files`: { path: text }, the changed files alone.
export const packFiles = (files) => packBytes(new TextEncoder().encode(JSON.stringify(files)));

// Feeds `source` into `writer` as fast as the inflater takes it (its
// writer ready), until the source ends or `stopped()`.
async function feed(source, writer, stopped) {
  const reader = source.getReader();
  try {
    for (;;) {
      if (stopped()) return;
      const { done, value } = await reader.read();
      if (done) return await writer.close();
      await writer.write(value);
    }
  } catch {
    // The inflater failed (and its reader says so) or was cancelled.
  } finally {
    reader.cancel().catch(() => {});
  }
}

// The inflated bytes of the deflate-raw `source` (a ReadableStream), or
// Bad.tooLarge as soon as they pass `limit`: the source is read only as the
// inflater asks for more, its rest never, and what was inflated is dropped.
// Throws where the stream is no deflate (or cut).
export async function inflateAtMost(source, limit = maxUnpacked) {
  const inflater = new DecompressionStream('deflate-raw');
  const reader = inflater.readable.getReader();
  let stopped = false;
  const fed = feed(source, inflater.writable.getWriter(), () => stopped);
  const chunks = [];
  let size = 0;
  try {
    for (;;) {
      const { done, value } = await reader.read();
      if (done) break;
      size += value.length;
      if (size > limit) {
        stopped = true;
        await reader.cancel().catch(() => {});
        return Bad.tooLarge;
      }
      chunks.push(value);
    }
  } finally {
    stopped = true;
    await fed;
  }
  const bytes = new Uint8Array(size);
  let at = 0;
  for (const chunk of chunks) {
    bytes.set(chunk, at);
    at += chunk.length;
  }
  return bytes;
}

// The files of `code` (a pack), each of which must be one of `sources`, the
// program's paths (null: the address named no program).
export async function unpackFiles(code, sources) {
  if (!sources) return { reason: Bad.noProgram };
  const packed = fromBase64url(code);
  if (!packed || packed.length < 5) return { reason: Bad.damaged };
  let bytes;
  try {
    bytes = await inflateAtMost(new Blob([packed.subarray(4)]).stream());
  } catch {
    return { reason: Bad.damaged };
  }
  if (bytes === Bad.tooLarge) return { reason: Bad.tooLarge };
  if (crc32(bytes) !== new DataView(packed.buffer).getUint32(0)) return { reason: Bad.damaged };
  let json;
  try {
    json = new TextDecoder('utf-8', { fatal: true }).decode(bytes);
  } catch {
    return { reason: Bad.notText };
  }
  let files;
  try {
    files = JSON.parse(json);
  } catch {
    return { reason: Bad.damaged };
  }
  if (!files || typeof files !== 'object' || Array.isArray(files)) return { reason: Bad.damaged };
  const entries = Object.entries(files);
  if (entries.length === 0 || entries.some(([, text]) => typeof text !== 'string')) return { reason: Bad.damaged };
  if (entries.some(([path]) => !sources.includes(path))) return { reason: Bad.notItsFile };
  return { files };
}
