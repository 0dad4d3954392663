// The workbench: a program's own files in an editor, compiled in the page
// and run in the same terminal. Fetched only when a student first presses
// Edit (edit-button.js), with the editor; the compiler comes after the page
// has said how large it is, once, and is kept (compiler.js).
//
// What a student changed is kept per program (edits.js); "Back to the model
// solution" gives the files back as they were. A build that fails leaves the
// run as it was: the previous build (or the model's module) runs until a
// new one succeeds.
//
// "Copy a link to this code" packs the changed files into a link (share.js).
// Opened from such a link, the workbench shows the link's files, marked so;
// a student's own kept changes stay as they were, apart, until the student
// keeps the link's files in their place or goes back to them.
import { chosenAddress, forgetSharedCode, shareAddress } from '../common/address.js';
import { copyText } from '../common/copy.js';
import { element } from '../common/dom.js';
import { say, text } from '../common/language.js';
import { oneTap, setUsable, usable } from '../common/taps.js';
import { followWaitingPlace } from '../run/run.js';
import { createEditor } from './editor.js';
import { changedFiles, downloadChanged, forgetEdits, loadEdits, saveEdits } from './edits.js';
import { packFiles } from './share.js';
import { compilerPanel } from './compiler/compiler-panel.js';
import { buildProgram, warmUp } from './compiler/compiler.js';
import { compiledLauncher } from '../run/launch/compiled.js';
import { buildReport } from './build-report.js';
import { compareWithModel } from './compare.js';
import { addStyle } from './style.js';

function button(key, attributes = {}) {
  return element('button', { type: 'button', ...attributes }, say(key));
}

// The files as the site shows them (the sources' boxes, data-file on each):
// the model solution.
function originalsIn(section) {
  return Object.fromEntries([...section.querySelectorAll('pre[data-file]')].map((pre) => [pre.dataset.file, pre.textContent]));
}

// Chat apps cut a message past this many characters.
const chatLength = 2000;

// "Copy a link to this code", and the line where it answers: the link in a
// field (to copy by hand where the browser will not), how long it is, and
// for a link longer than a chat takes, the download instead. `changed()`:
// the changed files, { path: text }; `download()` downloads them.
function shareLine(name, changed, download) {
  const share = button('shareLink', { class: 'share-link' });
  const field = element('input', { class: 'share-address', readonly: true });
  const label = element('label', {}, say('shareAddress'), ' ', field);
  const status = element('span', { class: 'share-status', role: 'status' });
  const line = element('p', { class: 'share-line', hidden: true }, label, ' ', status);
  const downloadInstead = button('downloadChanged', { class: 'share-download' });
  downloadInstead.addEventListener('click', oneTap(download));
  share.addEventListener('click', oneTap(async () => {
    const files = changed();
    line.hidden = false;
    label.hidden = Object.keys(files).length === 0;
    if (label.hidden) return status.replaceChildren(say('shareNothing'));
    const address = shareAddress(name, chosenAddress().draw, await packFiles(files));
    field.value = address;
    if (address.length > chatLength) return status.replaceChildren(say('shareTooLong', address.length), ' ', downloadInstead);
    const copied = await copyText(address);
    return status.replaceChildren(say(copied ? 'shareCopied' : 'shareNotCopied', address.length));
  }));
  return { button: share, element: line };
}

// The mark of files that came from a link; over the student's own kept
// changes (`apart`), the choice between the two: keep() or back().
function linkNote(apart, { keep, back }) {
  const note = element('p', { class: 'shared-note' }, say('sharedFromLink'));
  if (!apart) return note;
  const keepButton = button('keepShared', { class: 'keep-shared' });
  const backButton = button('backToOwn', { class: 'back-to-own' });
  keepButton.addEventListener('click', oneTap(keep));
  backButton.addEventListener('click', oneTap(back));
  note.append(' ', say('sharedOwnApart'), ' ', keepButton, ' ', backButton);
  return note;
}

// Opens the workbench for `program` in the sources `section`, joined to the
// program page's run: `runs` is { run, runBuild(launcher) }, which runs a
// build from now on (null: the model's module again); `closed()` hears when
// the student closes it; `link`, the files a shared link brought ({ files }).
// Returns { close }.
export function openWorkbench(program, section, { run, runBuild }, { closed = () => {}, link = null } = {}) {
  addStyle();
  const { name } = program;
  const originals = originalsIn(section);
  const own = loadEdits(name);
  // Over the student's own changes, the link's files are kept nowhere (the
  // address holds them) until the student chooses; else the first change
  // makes them the student's, and the address is the program's again.
  let apart = Boolean(link && own);
  let fromLink = Boolean(link);
  const shown = link?.files ?? own ?? {};
  const files = program.sources.map((path) => ({ path, text: shown[path] ?? originals[path] ?? '' }));
  const keep = () => {
    if (apart || !saveEdits(name, editor.texts(), originals) || !fromLink) return;
    fromLink = false;
    forgetSharedCode();
  };
  const editor = createEditor({ files, label: (file) => text('codeOf', file), onChange: keep });
  const share = shareLine(name, () => Object.fromEntries(changedFiles(editor.texts(), originals)),
    () => downloadChanged(name, editor.texts(), originals));
  const parts = {
    run: button('compileAndRun', { class: 'compile-run', 'aria-disabled': 'true' }),
    back: button('backToModel'),
    download: button('downloadChanged'),
    close: button('closeEditor'),
    report: buildReport({ goTo: editor.goTo }),
    compare: compareWithModel(name, run),
    note: link && linkNote(apart, {
      keep: () => {
        apart = false;
        keep();
        parts.note.remove();
      },
      back: () => {
        editor.setTexts({ ...originals, ...own });
        apart = false;
        fromLink = false;
        forgetSharedCode();
        parts.note.remove();
        editor.setDiagnostics([]);
        parts.report.clear();
        if (run.facts.build === 'edited') runBuild(null); // the link's build is no longer what the editor holds
      },
    }),
  };
  // What the editor holds, as the compiler takes it.
  const asBuilt = () => {
    const texts = editor.texts();
    return {
      name,
      files: program.sources.map((path) => ({ path, text: texts[path] })),
      changed: program.sources.filter((path) => texts[path] !== originals[path]),
    };
  };
  // Compile and run can be pressed only while there is a compiler to build.
  const compiler = compilerPanel({
    warm: () => warmUp(asBuilt()),
    onReady: (ready) => setUsable(parts.run, ready),
  });
  const box = element('div', { class: 'workbench' }, parts.note ?? '',
    element('p', { class: 'controls workbench-bar' },
      parts.run, ' ', parts.compare.button, ' ', parts.back, ' ', parts.download, ' ', share.button, ' ', parts.close),
    share.element, compiler.element, parts.report.element, parts.compare.element, editor.element);
  section.classList.add('editing');
  section.querySelector('h2').after(box);

  let building = false;
  parts.run.addEventListener('click', oneTap(async () => {
    if (!usable(parts.run) || building) return;
    building = true;
    setUsable(parts.run, false);
    parts.report.compiling();
    const texts = editor.texts();
    const result = await buildProgram(asBuilt());
    building = false;
    setUsable(parts.run, compiler.ready);
    if (!result) {
      parts.report.clear(); // the compiler was removed meanwhile
      return;
    }
    editor.setDiagnostics(result.diagnostics.filter((d) => d.file in texts));
    parts.report.show(result);
    if (!result.wasm) return;
    runBuild(compiledLauncher(result.wasm));
  }));
  parts.back.addEventListener('click', oneTap(() => {
    editor.setTexts(originals);
    editor.setDiagnostics([]);
    if (!apart) forgetEdits(name); // the student's own, kept apart, are not the link's to forget
    parts.report.clear();
    runBuild(null);
  }));
  parts.download.addEventListener('click', oneTap(() => downloadChanged(name, editor.texts(), originals)));

  // The line where a build made here waits is marked in the editor; the
  // model's module waits in the model's lines, marked in the sources.
  const stopMarking = followWaitingPlace(run, (place) => {
    const edited = run.facts.build === 'edited';
    editor.markWaiting(edited && place ? place.file : null, edited && place ? place.line : null);
  });

  const close = () => {
    stopMarking();
    parts.compare.close();
    compiler.close();
    editor.destroy();
    box.remove();
    section.classList.remove('editing');
    closed();
  };
  parts.close.addEventListener('click', oneTap(() => {
    close();
    section.querySelector('.edit-button')?.focus();
  }));
  editor.focus();
  return { close };
}
