// The page's head, before its style and its own script: for a program named
// in the address, the start of its download and compilation, so that it
// comes while the rest of the page loads. Built into the head from the same
// modules the page reads the address and loads programs with.
import { chosenAddress } from '../common/address.js';
import { startInHead } from '../run/launch/built.js';

// Filled in when the site is built: the programs' names.
// eslint-disable-next-line no-undef
const names = PROGRAM_NAMES;
const { name } = chosenAddress();
if (names.includes(name)) {
  document.documentElement.dataset.page = 'program';
  document.title = name;
  startInHead(name);
}
