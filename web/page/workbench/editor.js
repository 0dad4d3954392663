// The editor of a program's own files: one CodeMirror view per file, each
// with its own undo history, behind a row of buttons that choose the file.
// The compiler's messages are shown in the code (an underline and a mark at
// the line's number) and on the button of each file that has one; the line
// where the running program waits is marked as in the read-only sources.
// Loaded only when the student asks to edit, by import(): nothing here runs
// before createEditor is called but the definitions.
//
// Tab is left to the browser (no indentWithTab), so Tab and Shift+Tab move
// on from the code as from any field and the keyboard is never caught in it;
// Ctrl+] and Ctrl+[ indent instead, and Enter indents the new line itself.
import { Compartment, EditorState, RangeSet, StateEffect, StateField } from '@codemirror/state';
import { Decoration, EditorView, GutterMarker, gutterLineClass, keymap, lineNumbers } from '@codemirror/view';
import { defaultKeymap, history, historyKeymap } from '@codemirror/commands';
import {
  HighlightStyle, bracketMatching, defaultHighlightStyle, indentOnInput, indentUnit, syntaxHighlighting,
} from '@codemirror/language';
import { cpp } from '@codemirror/lang-cpp';
import { lintGutter, lintKeymap, setDiagnostics as diagnosticsSpec } from '@codemirror/lint';
import { element } from '../common/dom.js';
import { onLanguageChange, say, text } from '../common/language.js';
import { severity as level } from './compiler/toolchain.js';

// CodeMirror's own choice of which tokens get a colour (its default style's
// tags), in the colours of the page's read-only sources (a11y-light), made
// darker where needed: each reads at 4.5:1 or more on the editor's white
// and on the waiting line's yellow. The default's own orange (escapes,
// <iostream>), teal (types) and red fall below that.
const colours = {
  '#404740': '#8a4b00', '#708': '#7928a1', '#219': '#8a4b00', '#164': '#8a4b00', '#a11': '#116329',
  '#e40': '#953800', '#00f': '#005f80', '#30a': '#b3261e', '#085': '#8a4b00', '#167': '#8a4b00',
  '#256': '#005f80', '#00c': '#005f80', '#940': '#595959', '#f00': '#b3261e',
};
const codeColours = HighlightStyle.define(
  defaultHighlightStyle.specs.map((spec) => (spec.color ? { ...spec, color: colours[spec.color] } : spec)),
);

// A sign drawn in the lint gutter, as CodeMirror's own are (a CSS content).
const sign = (shapes) => `url('data:image/svg+xml,${encodeURIComponent(
  `<svg xmlns="http://www.w3.org/2000/svg" viewBox="0 0 40 40">${shapes}</svg>`)}')`;

// The page's light look. The text is never smaller than the page's own
// (16 px as a rule), and follows the terminal's size (--reader-size) above
// it: a phone's browser zooms into a smaller field when it is touched. The
// box scrolls within itself, as the sources' boxes do, so that marking a
// line scrolls the box and never the page.
const look = EditorView.theme({
  '&': {
    color: '#1f2328',
    backgroundColor: '#fefefe',
    border: '1px solid #d0d7de',
    maxHeight: 'min(70vh, 40rem)',
    fontSize: 'max(1em, var(--reader-size, 1em))',
  },
  '&.cm-focused': { outline: '3px solid #0969da', outlineOffset: '2px' },
  '.cm-scroller': {
    overflow: 'auto',
    fontFamily: 'var(--terminal-font)',
    lineHeight: '1.45',
  },
  '.cm-content': { caretColor: '#1f2328' },
  '.cm-gutters': { backgroundColor: '#f6f8fa', color: '#59636e', borderRight: '1px solid #d0d7de' },
  '.waiting-line': { backgroundColor: '#fff8c5', boxShadow: 'inset 4px 0 0 #9a6700' },
  '.cm-gutterElement.waiting-line-number': { color: '#1f2328', fontWeight: '700' },
  // The default underline is a hairline, lost on a projector.
  '.cm-lintRange-error, .cm-lintRange-warning': {
    backgroundImage: 'none',
    textDecoration: 'underline wavy #b3261e 2px',
    textUnderlineOffset: '3px',
  },
  '.cm-lintRange-warning': { textDecorationColor: '#8a4b00' },
  // CodeMirror's pale signs (a yellow triangle on white) are darkened to
  // stand out at 3:1, as the signs on the files' buttons do.
  '.cm-lint-marker-error': {
    content: sign('<circle cx="20" cy="20" r="17" fill="#b3261e"/><path d="M13 13L27 27M27 13L13 27" stroke="#fff" stroke-width="5"/>'),
  },
  '.cm-lint-marker-warning': {
    content: sign('<path d="M20 3L38 36H2Z" fill="#8a4b00"/><path d="M20 13V25M20 28V32" stroke="#fff" stroke-width="4"/>'),
  },
  '&.cm-focused .cm-matchingBracket': { backgroundColor: '#dafbe1', outline: '1px solid #1a7f37' },
  '&.cm-focused .cm-nonmatchingBracket': { backgroundColor: '#ffebe9', outline: '1px solid #b3261e' },
  '.cm-tooltip': { fontFamily: 'system-ui, sans-serif', maxWidth: 'min(40rem, 90vw)' },
  // The list of messages (Ctrl+Shift+M): its close button a target a thumb
  // takes, as every button of the page.
  '.cm-panel.cm-panel-lint ul': { minHeight: '2.75rem', paddingRight: '2.75rem' },
  '.cm-panel.cm-panel-lint [name=close]': { width: '2.75rem', height: '2.75rem', fontSize: '1.4em' },
}, { dark: false });

// The row of the files' buttons and the line of keys under the code, out
// of reach of CodeMirror's theme (which styles a view's inside): added to
// the page when the first editor opens. A CSS file imported here would be
// gathered by esbuild into the page's own style, and so into every first
// load. Each button is a target a thumb takes; the chosen one is joined to
// the code under it and told apart by more than its colour. A touch screen
// has none of the keys, and is not told of them.
const frame = `
.editor-files { display: flex; flex-wrap: wrap; gap: 0.25rem; }
.editor-files button {
  min-height: 2.75rem; min-width: 2.75rem; padding: 0.3rem 0.6rem; margin-bottom: -1px;
  font-family: monospace; color: #1f2328; background: #f6f8fa;
  border: 1px solid #d0d7de; border-radius: 6px 6px 0 0;
}
.editor-files button[aria-pressed="true"] {
  background: #fefefe; border-bottom-color: #fefefe; box-shadow: inset 0 3px 0 #0969da; font-weight: 700;
}
.editor-files .file-mark:not(:empty) { margin-left: 0.4em; color: #b3261e; }
.editor-files .file-mark[data-severity="warning"] { color: #8a4b00; }
@media (hover: none) and (pointer: coarse) { .editor-keys { display: none; } }
`;

function addFrameStyle() {
  if (document.querySelector('style[data-part="editor"]')) return;
  document.head.append(element('style', { 'data-part': 'editor', text: frame }));
}

// The line where the program waits, kept as its start (and so in place while
// the student edits above it): a band across the line, and its number in
// bold beside it.
const setWaiting = StateEffect.define();
const waitingLine = Decoration.line({ class: 'waiting-line' });
class WaitingNumber extends GutterMarker {
  elementClass = 'waiting-line-number';
}
const waitingNumber = new WaitingNumber();

// Line `number` of `doc`, or the nearest line it has: a message or a wait
// may name a line the student has since deleted.
const lineAt = (doc, number) => doc.line(Math.min(Math.max(Math.trunc(Number(number)) || 1, 1), doc.lines));

const waiting = StateField.define({
  create: () => null,
  update(at, transaction) {
    const { doc } = transaction.state;
    let next = at === null ? null : doc.lineAt(transaction.changes.mapPos(at)).from;
    for (const effect of transaction.effects) {
      if (effect.is(setWaiting)) next = effect.value === null ? null : lineAt(doc, effect.value).from;
    }
    return next;
  },
  provide: (field) => [
    EditorView.decorations.from(field, (at) => (at === null ? Decoration.none : Decoration.set([waitingLine.range(at)]))),
    gutterLineClass.from(field, (at) => (at === null ? RangeSet.empty : RangeSet.of([waitingNumber.range(at)]))),
  ],
});

// Brings the waiting line into the middle of its editor's box, scrolling
// that box alone (never the page), unless the student is typing there: the
// program may stop at a line while they work on another.
function bringWaitingIntoBox(view) {
  const at = view.state.field(waiting);
  if (at === null || view.hasFocus) return;
  view.requestMeasure({
    read() {
      const box = view.scrollDOM.getBoundingClientRect();
      const line = view.lineBlockAt(at);
      const top = view.documentTop + line.top;
      if (top >= box.top && top + line.height <= box.bottom) return 0;
      return top - box.top - (view.scrollDOM.clientHeight - line.height) / 2;
    },
    write(by) {
      if (by) view.scrollDOM.scrollTop += by;
    },
  });
}

// The toolchain's severities as CodeMirror's; a message without one is
// taken for an error.
const severities = { [level.error]: 'error', [level.warning]: 'warning', [level.note]: 'info' };
const severityOf = (given) => severities[given] ?? 'error';

// A compiler's message as CodeMirror marks it: from its column to the end of
// the word that starts there (clang's column is where a token starts), or
// the whole line when it gives no column; clamped to the document, which
// the student may have changed since it was compiled.
function toDiagnostic(doc, { line, column, severity, message }) {
  const at = lineAt(doc, line);
  const marked = { severity: severityOf(severity), message: String(message ?? '') };
  const start = Math.trunc(Number(column)) - 1;
  if (!(start >= 0)) return { ...marked, from: at.from, to: at.to };
  const from = at.from + Math.min(start, at.length);
  const word = /^\w+|^\S?/.exec(at.text.slice(from - at.from))[0];
  return { ...marked, from, to: from + word.length };
}

// Which of `paths` a compiler's file name means: the same path, or one that
// ends in it or that it ends in (the compiler may have been given the files
// in a folder of its own, or by their names alone).
function fileOf(paths, file) {
  if (typeof file !== 'string' || file === '') return null;
  const given = file.replace(/\\/g, '/').replace(/^\.\//, '');
  return paths.find((path) => path === given)
    ?? paths.find((path) => given.endsWith(`/${path}`) || path.endsWith(`/${given}`)) ?? null;
}

const nameOf = (path) => path.slice(path.lastIndexOf('/') + 1);

// CodeMirror's own words, in the page's language: the list of the
// compiler's messages (Ctrl+Shift+M) and what a screen reader is told.
const phrases = () => ({
  Diagnostics: text('compilerMessages'),
  'No diagnostics': text('noCompilerMessages'),
  close: text('closeMessages'),
  'Selection deleted': text('selectionDeleted'),
  'Control character': text('controlCharacter'),
});

// One file's view, in a box of its own that is hidden until the file's
// button is chosen (CodeMirror's own style would show a hidden view).
// `words`: the compartment of what changes with the page's language.
function fileView({ path, text: code }, { words, wordsFor, onChange }) {
  const box = element('div', { class: 'editor-file', hidden: true });
  const view = new EditorView({
    parent: box,
    state: EditorState.create({
      doc: code,
      extensions: [
        lineNumbers(), lintGutter(), history(), indentOnInput(), bracketMatching(), indentUnit.of('    '),
        cpp(), syntaxHighlighting(codeColours), waiting, look, EditorView.lineWrapping,
        keymap.of([...defaultKeymap, ...historyKeymap, ...lintKeymap]),
        words.of(wordsFor(path)),
        EditorView.updateListener.of((update) => {
          if (update.docChanged) onChange(path);
        }),
      ],
    }),
  });
  return { box, view };
}

// The mark on a file's button: a sign that the eye sees and words that a
// screen reader says after the file's name, for the worst of its messages.
function markFile(mark, diagnostics) {
  const worst = [level.error, level.warning].find((severity) => diagnostics.some((d) => d.severity === severity));
  mark.dataset.severity = worst ?? '';
  if (!worst) {
    mark.replaceChildren();
    return;
  }
  // The text form of each sign (U+FE0E), not a phone's coloured emoji.
  const sign = element('span', { 'aria-hidden': 'true', text: worst === level.error ? '\u2716\ufe0e' : '\u26a0\ufe0e' });
  const words = element('span', { class: 'visually-hidden' }, ' ', say(worst === level.error ? 'fileHasErrors' : 'fileHasWarnings'));
  mark.replaceChildren(sign, words);
}

let editors = 0;

// `files`: [{ path, text }], in the order of their buttons, the first shown.
// `label(path)`: the name a screen reader gives a file's code. `onChange(path)`:
// after every change of a file's text, the student's or setTexts'.
export function createEditor({ files, label = (path) => text('codeOf', path), onChange = () => {} }) {
  addFrameStyle();
  editors += 1;
  const keys = element('p', { class: 'hint editor-keys', id: `editor-keys-${editors}` }, say('editorKeys'));
  const list = element('div', { class: 'editor-files', role: 'group', 'aria-label': text('editorFiles') });
  const place = element('div', { class: 'editor-views' });
  const root = element('div', { class: 'editor' }, list, place, keys);
  const paths = files.map((file) => file.path);
  const words = new Compartment();
  // tabindex="0" says outright what contenteditable already does (the code
  // takes the keyboard's focus), which axe-core asks of a box that scrolls.
  const wordsFor = (path) => [
    EditorView.contentAttributes.of({ 'aria-label': label(path), 'aria-describedby': keys.id, tabindex: '0' }),
    EditorState.phrases.of(phrases()),
  ];
  const entries = files.map((file) => {
    const mark = element('span', { class: 'file-mark' });
    const tab = element('button', { type: 'button', 'aria-pressed': 'false' }, nameOf(file.path), mark);
    list.append(tab);
    const { box, view } = fileView(file, { words, wordsFor, onChange });
    place.append(box);
    const entry = { path: file.path, tab, mark, box, view };
    tab.addEventListener('click', () => show(file.path));
    return entry;
  });
  const entryOf = (file) => entries.find((entry) => entry.path === fileOf(paths, file));
  let shown = null;

  function show(file) {
    const chosen = entryOf(file);
    if (!chosen) return false;
    // Focus in the code that is hidden goes on to the code shown, not to
    // the page's top.
    const hadFocus = entries.some((entry) => entry !== chosen && entry.view.hasFocus);
    for (const entry of entries) {
      entry.box.hidden = entry !== chosen;
      entry.tab.setAttribute('aria-pressed', String(entry === chosen));
    }
    shown = chosen;
    chosen.view.requestMeasure();
    if (hadFocus) chosen.view.focus();
    bringWaitingIntoBox(chosen.view);
    return true;
  }

  function setDiagnostics(diagnostics) {
    for (const entry of entries) {
      const { state } = entry.view;
      const own = diagnostics.filter((d) => fileOf(paths, d.file) === entry.path).map((d) => toDiagnostic(state.doc, d));
      entry.view.dispatch(diagnosticsSpec(state, own));
      markFile(entry.mark, own);
    }
  }

  function markWaiting(file, line) {
    const chosen = file == null || line == null ? null : entryOf(file);
    for (const entry of entries) {
      const value = entry === chosen ? line : null;
      if (value !== null || entry.view.state.field(waiting) !== null) entry.view.dispatch({ effects: setWaiting.of(value) });
    }
    if (chosen && chosen === shown) bringWaitingIntoBox(chosen.view);
  }

  // Takes the student to a compiler's message: its file shown, the cursor at
  // its line and column (clamped, as the marks are, to the text as it is
  // now), in sight and with the keyboard's focus. False for a file it has not.
  function goTo(file, line, column) {
    const chosen = entryOf(file);
    if (!chosen) return false;
    show(chosen.path);
    const at = lineAt(chosen.view.state.doc, line);
    const offset = Math.min(Math.max(Math.trunc(Number(column)) - 1 || 0, 0), at.length);
    chosen.view.dispatch({ selection: { anchor: at.from + offset }, scrollIntoView: true });
    chosen.view.focus();
    return true;
  }

  // A new text for each file named (originals restored, edits kept from
  // before): a change like the student's, which Ctrl+Z undoes; the file's
  // messages and waiting line, about the text before, go.
  function setTexts(texts) {
    for (const entry of entries) {
      if (!(entry.path in texts)) continue;
      const { state } = entry.view;
      const next = String(texts[entry.path]);
      if (state.doc.toString() === next) continue;
      const cleared = diagnosticsSpec(state, []).effects;
      entry.view.dispatch({
        changes: { from: 0, to: state.doc.length, insert: next },
        effects: [...[cleared].flat(), setWaiting.of(null)],
      });
      markFile(entry.mark, []);
    }
  }

  const stopFollowing = onLanguageChange(() => {
    list.setAttribute('aria-label', text('editorFiles'));
    for (const entry of entries) entry.view.dispatch({ effects: words.reconfigure(wordsFor(entry.path)) });
  });
  show(paths[0]);

  return {
    element: root,
    texts: () => Object.fromEntries(entries.map((entry) => [entry.path, entry.view.state.doc.toString()])),
    show,
    goTo,
    setDiagnostics,
    markWaiting,
    setTexts,
    focus: () => shown?.view.focus(),
    destroy() {
      stopFollowing();
      for (const entry of entries) entry.view.destroy();
      root.remove();
    },
  };
}
