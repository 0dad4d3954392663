// What a page's address asks for: a program, and for a program that draws
// from the clock a draw, the second its clock starts at, so that everyone
// who opens the same link and types the same answers sees the same numbers.
// Two forms, both with the draw optional:
//   #anyof&draw=1765000000              (the form the page offers)
//   ?program=anyof&draw=1765000000
// A link that shares edited code carries it last, packed (workbench/share.js),
// in the fragment alone, which the browser never sends to the host:
//   #anyof&draw=1765000000&code=PACK
// A malformed address (a lone %) names no program; a draw that is not a
// whole number of seconds is no draw.
const maxDraw = 8.64e12; // the latest second a Date can stand for

function hashParts() {
  let hash = '';
  try {
    hash = decodeURIComponent(location.hash.slice(1));
  } catch {
    return { name: '', params: new URLSearchParams() };
  }
  const at = hash.indexOf('&');
  return at < 0
    ? { name: hash, params: new URLSearchParams() }
    : { name: hash.slice(0, at), params: new URLSearchParams(hash.slice(at + 1)) };
}

function readDraw(value) {
  if (value === null || !/^\d{1,13}$/.test(value)) return null;
  const second = Number(value);
  return second <= maxDraw ? second : null;
}

export function chosenAddress() {
  const hash = hashParts();
  const query = new URLSearchParams(location.search);
  const name = hash.name || query.get('program') || '';
  const draw = readDraw(hash.params.get('draw') ?? query.get('draw'));
  return { name, draw, code: hash.params.get('code') };
}

const thisPage = () => location.href.replace(/[?#].*$/, '');

// The link that opens `name` with its clock at `second`, on this page.
export function drawAddress(name, second) {
  return `${thisPage()}#${name}&draw=${second}`;
}

// The link that opens `name` (with its clock at `draw`, if not null) with
// the files packed in `code`.
export function shareAddress(name, draw, code) {
  return `${thisPage()}#${name}${draw === null ? '' : `&draw=${draw}`}&code=${code}`;
}

// The address without the shared code, in place of the one with it (no new
// entry in the history, no hashchange): a reload then opens the student's
// own edits, not the link's files again.
export function forgetSharedCode() {
  const { name, draw } = chosenAddress();
  history.replaceState(history.state, '', `#${name}${draw === null ? '' : `&draw=${draw}`}`);
}
