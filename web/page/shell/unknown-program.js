// An address that names no program of the site (#nosuchprogram,
// ?program=lotoplay): the list says so above itself, in the page's language,
// and where a program's name is a small slip away (a letter missing, doubled,
// swapped or wrong) offers that program.
import { element } from '../common/dom.js';
import { languages, textIn } from '../common/texts.js';

// The fewest single-letter insertions, deletions, substitutions and swaps of
// two neighbours that turn `a` into `b`.
function editDistance(a, b) {
  const d = Array.from({ length: a.length + 1 }, (_, i) => [i, ...Array(b.length).fill(0)]);
  for (let j = 1; j <= b.length; j++) d[0][j] = j;
  for (let i = 1; i <= a.length; i++) {
    for (let j = 1; j <= b.length; j++) {
      const cost = a[i - 1] === b[j - 1] ? 0 : 1;
      d[i][j] = Math.min(d[i - 1][j] + 1, d[i][j - 1] + 1, d[i - 1][j - 1] + cost);
      if (i > 1 && j > 1 && a[i - 1] === b[j - 2] && a[i - 2] === b[j - 1]) d[i][j] = Math.min(d[i][j], d[i - 2][j - 2] + 1);
    }
  }
  return d[a.length][b.length];
}

// The program the name was most likely meant to be: at most two slips away,
// and fewer than half its letters, so that a short or unrelated word is
// matched to nothing.
function closeName(name, names) {
  const typed = name.toLowerCase();
  let best = null;
  for (const candidate of names) {
    const distance = editDistance(typed, candidate);
    if (distance <= 2 && distance * 2 < candidate.length && (!best || distance < best.distance)) best = { candidate, distance };
  }
  return best?.candidate ?? null;
}

// The notice for `name`, in both languages (the style sheet shows one).
export function unknownProgramNotice(name, names) {
  const close = closeName(name, names);
  const parts = languages.map((lang) => {
    if (!close) return element('span', { class: lang, lang, text: textIn(lang, 'unknownProgram', name) });
    const [before, after] = textIn(lang, 'unknownProgramClose', name);
    return element('span', { class: lang, lang }, before, element('a', { href: `#${close}`, class: 'suggested-program' }, close), after);
  });
  return element('p', { class: 'unknown-program', role: 'alert' }, ...parts);
}
