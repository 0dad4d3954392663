// A shared link's pack in Node, without a browser: the changed files packed
// and unpacked as the page does it, and every kind of bad link told by its
// reason; a pack that would grow past the limit stops being read there.
//   node test/pack-cases.mjs --root REPOSITORY CASE...
//   node test/pack-cases.mjs --root REPOSITORY --list
import assert from 'node:assert/strict';
import { runFromCommandLine } from './page-helpers.mjs';
import { crc32 } from '../page/workbench/edits.js';
import { Bad, inflateAtMost, maxUnpacked, packBytes, packFiles, unpackFiles } from '../page/workbench/share.js';

const cases = {};
const sources = ['setalgebra/anyof.cpp', 'setalgebra/setalgebra.h', 'setalgebra/setalgebra.cpp'];
const encode = (text) => new TextEncoder().encode(text);

// Cyrillic and the characters a URL or JSON treats apart come back as they
// were, with only the files given: the link is written in base64url alone.
cases['pack-round-trip'] = async () => {
  const files = {
    'setalgebra/anyof.cpp': '// Съставете програма\nstd::cout << "Множеството е празно\\n"; // 100% & #x\r\n',
    'setalgebra/setalgebra.h': 'constexpr int Max = 30; \u{1F600}\n',
  };
  const code = await packFiles(files);
  assert.match(code, /^[A-Za-z0-9_-]+$/, 'the pack is base64url');
  assert.deepEqual(await unpackFiles(code, sources), { files });
};

// The raw bytes of a pack whose CRC is right for `bytes`: what an altered
// pack cannot be, so that the reasons after it are reached.
const deflated = async (bytes) => new Uint8Array(await new Response(
  new Blob([bytes]).stream().pipeThrough(new CompressionStream('deflate-raw'))).arrayBuffer());

// Every kind of bad link, with the reason the page gives for it.
cases['pack-bad-links'] = async () => {
  const good = await packFiles({ 'setalgebra/anyof.cpp': 'int main() { return 0; }\n' });
  // One letter of the deflated part changed: it may still inflate, to
  // something else, which the CRC tells.
  const altered = [...good].map((c, i) => (i === 10 ? (c === 'A' ? 'B' : 'A') : c)).join('');
  const wrongCrc = new Uint8Array([0, 0, 0, 0, ...(await deflated(encode('{"setalgebra/anyof.cpp":"x"}')))]);
  const table = [
    ['cut short', good.slice(0, good.length - 6), null, Bad.damaged],
    ['a letter altered', altered, null, Bad.damaged],
    ['a letter no base64url has', `${good.slice(0, 8)}+${good.slice(9)}`, null, Bad.damaged],
    ['empty', '', null, Bad.damaged],
    ['a right deflate under a wrong CRC', Buffer.from(wrongCrc).toString('base64url'), null, Bad.damaged],
    ['no program', good, 'none', Bad.noProgram],
    ['a file not the program\'s', await packFiles({ 'setalgebra/lackof.cpp': 'x' }), null, Bad.notItsFile],
    ['a path climbing out', await packFiles({ '../setalgebra/anyof.cpp': 'x' }), null, Bad.notItsFile],
    ['not UTF-8', await packBytes(new Uint8Array([0x7b, 0x22, 0xff, 0xfe, 0x22, 0x7d])), null, Bad.notText],
    ['JSON of no files', await packFiles([]), null, Bad.damaged],
    ['a file that is no text', await packBytes(encode('{"setalgebra/anyof.cpp":7}')), null, Bad.damaged],
    ['too large', await packFiles({ 'setalgebra/anyof.cpp': ' '.repeat(maxUnpacked) }), null, Bad.tooLarge],
  ];
  for (const [what, code, program, reason] of table) {
    assert.deepEqual(await unpackFiles(code, program === 'none' ? null : sources), { reason }, what);
  }
  // Just under the limit is no bad link.
  const largest = { 'setalgebra/anyof.cpp': ' '.repeat(maxUnpacked - 40) };
  assert.deepEqual(await unpackFiles(await packFiles(largest), sources), { files: largest }, 'a pack just under the limit');
  assert.equal(crc32(encode('123456789')), 0xcbf43926, 'the CRC-32 of the check string');
};

// A pack of 256 MB of zeros (256 KB deflated), fed in chunks of 1 KB: past
// the limit, the rest of it is never read (the inflater's own queue may
// take a few kilobytes ahead).
cases['pack-limit-stops-early'] = async () => {
  const bomb = await deflated(new Uint8Array(256 << 20));
  const chunk = 1024;
  let read = 0;
  const source = new ReadableStream({
    pull(controller) {
      if (read >= bomb.length) return controller.close();
      controller.enqueue(bomb.slice(read, read + chunk));
      read += chunk;
      return undefined;
    },
  }, { highWaterMark: 0 });
  assert.equal(await inflateAtMost(source), Bad.tooLarge);
  assert.ok(read < bomb.length / 4, `read ${read} of the pack's ${bomb.length} bytes to find it too large`);
};

await runFromCommandLine({}, () => [{ group: 'pack', cases }]);
