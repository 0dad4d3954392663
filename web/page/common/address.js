// What a page's address asks for: a program, and for a program that draws
// from the clock a draw, the second its clock starts at, so that everyone
// who opens the same link and types the same answers sees the same numbers.
// Two forms, both with the draw optional:
//   #anyof&draw=1765000000              (the form the page offers)
//   ?program=anyof&draw=1765000000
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
  return { name, draw };
}

// The link that opens `name` with its clock at `second`, on this page.
export function drawAddress(name, second) {
  const page = location.href.replace(/[?#].*$/, '');
  return `${page}#${name}&draw=${second}`;
}
