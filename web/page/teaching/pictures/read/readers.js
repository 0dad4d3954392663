// Each program's reader: what its output says, as facts a picture is drawn
// from. A reader is a function of the output so far (and of the lines typed,
// for the program that never writes them back), so the picture of a cut run
// is the picture of what stands in its terminal.
import * as anyof from './read-anyof.js';
import * as bothof from './read-bothof.js';
import * as onlyof from './read-onlyof.js';
import * as lackof from './read-lackof.js';
import * as headcount from './read-headcount.js';
import * as primemarks from './read-primemarks.js';
import * as spanfind from './read-spanfind.js';
import * as uniquedraw from './read-uniquedraw.js';
import * as wordpairs from './read-wordpairs.js';
import * as lottoplay from './read-lottoplay.js';

const readers = { anyof, bothof, onlyof, lackof, headcount, primemarks, spanfind, uniquedraw, wordpairs, lottoplay };

export function readerOf(program) {
  if (!Object.hasOwn(readers, program)) throw new Error(`no picture reader for ${program}`);
  return readers[program];
}
