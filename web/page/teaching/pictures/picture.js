// The picture of a program's output: its reader's facts drawn by the drawing
// of their kind, with the same facts said in words for a screen reader, in
// the page's language. Loaded once the program has first waited.
import { element } from '../../common/dom.js';
import { language, say } from '../../common/language.js';
import { readerOf } from './read/readers.js';
import { wordsIn } from './words.js';
import { drawCounts, drawSets } from './draw/draw-venn.js';
import { drawPrimes } from './draw/draw-grid.js';
import { drawProduct } from './draw/draw-table.js';
import { drawTrace } from './draw/draw-tree.js';
import { drawDraw, drawSeries } from './draw/draw-line.js';

const drawings = {
  venn: (facts, reader, w) => drawSets(facts, reader.shades, w),
  counts: (facts, reader, w) => drawCounts(facts, reader.possible, w),
  grid: (facts, reader, w) => drawPrimes(facts, w),
  table: (facts, reader, w) => drawProduct(facts, w),
  tree: (facts, reader, w) => drawTrace(facts, w),
  line: (facts, reader, w) => drawDraw(facts, w),
  series: (facts, reader, w) => drawSeries(facts, w),
};

// Draws into `body` what `program` has written so far (`text`, with `typed`
// the lines handed to it; `whole` when it waits, so its last line stands);
// false when there is nothing to draw yet. A program the student has
// `edited` may write what its reader takes for other facts than it means,
// or facts the drawing cannot hold: unless the reader recognises them, the
// box says the output has changed rather than draw a picture that may lie.
export function drawPicture(body, program, { text, typed, whole, edited = false }) {
  const reader = readerOf(program);
  const facts = reader.read(text, { typed, whole });
  if (edited && !reader.recognises(facts, text)) {
    body.replaceChildren(element('p', { class: 'picture-changed' }, say('pictureOutputChanged')));
    return true;
  }
  const shown = drawings[reader.picture](facts, reader, wordsIn(language()));
  if (!shown) {
    body.replaceChildren();
    return false;
  }
  const words = element('div', { class: shown.visible ? 'picture-said' : 'picture-said visually-hidden' },
    ...shown.said.map((line) => element('p', { text: line })));
  body.replaceChildren(...(shown.drawing ? [shown.drawing] : []), words);
  return true;
}
