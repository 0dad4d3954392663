// The workbench: a program's own files in an editor, compiled in the page
// and run in the same terminal. Fetched only when a student first presses
// Edit (edit-button.js), with the editor; the compiler comes after the page
// has said how large it is, once, and is kept (compiler.js).
//
// What a student changed is kept per program (edits.js); "Back to the model
// solution" gives the files back as they were. A build that fails leaves the
// run as it was: the previous build (or the model's module) runs until a
// new one succeeds.
import { element } from '../common/dom.js';
import { say, text } from '../common/language.js';
import { oneTap, setUsable, usable } from '../common/taps.js';
import { followWaitingPlace } from '../run/run.js';
import { createEditor } from './editor.js';
import { downloadChanged, forgetEdits, loadEdits, saveEdits } from './edits.js';
import { compilerPanel } from './compiler/compiler-panel.js';
import { buildProgram, warmUp } from './compiler/compiler.js';
import { compiledLauncher } from '../run/launch/compiled.js';
import { buildReport } from './build-report.js';
import { addStyle } from './style.js';

function button(key, attributes = {}) {
  return element('button', { type: 'button', ...attributes }, say(key));
}

// The files as the site shows them (the sources' boxes, data-file on each):
// the model solution.
function originalsIn(section) {
  return Object.fromEntries([...section.querySelectorAll('pre[data-file]')].map((pre) => [pre.dataset.file, pre.textContent]));
}

// Opens the workbench for `program` in the sources `section`, joined to the
// program page's run: `runs` is { run, runBuild(launcher) }, which runs a
// build from now on (null: the model's module again); `closed()` hears when
// the student closes it. Returns { close }.
export function openWorkbench(program, section, { run, runBuild }, { closed = () => {} } = {}) {
  addStyle();
  const { name } = program;
  const originals = originalsIn(section);
  const kept = loadEdits(name) ?? {};
  const files = program.sources.map((path) => ({ path, text: kept[path] ?? originals[path] ?? '' }));
  const editor = createEditor({
    files,
    label: (file) => text('codeOf', file),
    onChange: () => saveEdits(name, editor.texts(), originals),
  });
  const parts = {
    run: button('compileAndRun', { class: 'compile-run', 'aria-disabled': 'true' }),
    back: button('backToModel'),
    download: button('downloadChanged'),
    close: button('closeEditor'),
    report: buildReport({ goTo: editor.goTo }),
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
  const box = element('div', { class: 'workbench' },
    element('p', { class: 'controls workbench-bar' }, parts.run, ' ', parts.back, ' ', parts.download, ' ', parts.close),
    compiler.element, parts.report.element, editor.element);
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
    forgetEdits(name);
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
