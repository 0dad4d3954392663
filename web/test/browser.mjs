// The site in a real browser: headless Chromium, driven by playwright-core,
// against the built site served on 127.0.0.1; the cases named, one after
// another, each in a browser context of its own.
//   node test/browser.mjs --site SITE --root REPOSITORY --shown TRANSCRIPT_SHOWN_JS CASE...
//   node test/browser.mjs --root REPOSITORY --list     (every case's name and group, a line each)
// The cases are those of the modules below, "transcripts:PROGRAM" and
// "phone-words:PROGRAM" for every program with transcripts; CMake makes a
// CTest case of each long case listed, or of a group's cases together.
import { cases as comparing } from './compare-cases.mjs';
import { cases as compiler } from './compiler-cases.mjs';
import { cases as dialogue, transcriptCases } from './dialogue-cases.mjs';
import { cases as edits } from './edit-cases.mjs';
import { cases as faults } from './fault-cases.mjs';
import { cases as keeping } from './keeping-cases.mjs';
import { cases as marks } from './mark-cases.mjs';
import { cases as page } from './page-cases.mjs';
import { runFromCommandLine } from './page-helpers.mjs';
import { cases as phone, wordCases } from './phone-cases.mjs';
import { cases as pictures } from './picture-cases.mjs';
import { cases as sharing } from './share-cases.mjs';

// Each module's short cases run together in one process (see
// web/CMakeLists.txt), and so do the programs' dialogues of every
// transcript, and on a phone, theirs.
await runFromCommandLine({}, (programs) => [
  { group: 'transcripts', cases: transcriptCases(programs) }, { group: 'phone-words', cases: wordCases(programs) },
  { group: 'dialogue', cases: dialogue }, { group: 'phone', cases: phone }, { group: 'page', cases: page },
  { group: 'faults', cases: faults }, { group: 'pictures', cases: pictures }, { group: 'marks', cases: marks },
  { group: 'keeping', cases: keeping }, { group: 'compiler', cases: compiler },
  // A shared link's cases; edit-share, which compiles, a CTest case of its
  // own as a long one.
  { group: 'share', cases: sharing },
  // The workbench's cases each load the compiler (seconds of a processor):
  // each is a CTest case of its own, so that they share the cores.
  edits, comparing,
]);
