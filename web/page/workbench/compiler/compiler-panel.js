// What the workbench says of its compiler, and the student's say over it: how
// large it is before anything is fetched, the download's progress, that it is
// ready and kept (and a way to remove it), or why it cannot be had here, each
// failure with a way to try again.
import { element } from '../../common/dom.js';
import { say } from '../../common/language.js';
import { oneTap } from '../../common/taps.js';
import { canRun, compilerManifest, compilerSize, loadCompiler, removeCompiler } from './compiler.js';
import { reason } from './compiler-messages.js';
import { reopenKey } from './places.js';

const megabytes = (bytes) => (bytes / 1e6).toFixed(bytes < 1e7 ? 1 : 0);

// The memory a device needs for the compiler, in gigabytes, as
// navigator.deviceMemory tells it (rounded down by the browser): below this
// the tab would be ended for want of memory rather than compile.
const memoryNeeded = 2;

// What the student is told of each reason a load failed; any other is told
// as the worker said it.
const failureKeys = new Map(Object.values(reason).map((r) => [r, `compilerFailed_${r}`]));
const failureWords = ({ reason: why, message }) =>
  say(failureKeys.get(why) ?? failureKeys.get(reason.other), String(message ?? ''));

// The download's progress, shown in `bar`, and in words in `status` by
// tenths, so that a screen reader is not told of every piece that comes.
function progressIn(status, bar) {
  let said = -1;
  return (done, total) => {
    bar.max = total;
    bar.value = done;
    const tenth = Math.floor((10 * done) / total);
    if (tenth !== said) {
      said = tenth;
      status.replaceChildren(say('compilerDownloading', megabytes(done), megabytes(total)));
    }
  };
}

// `warm()`: called once the compiler is loaded, to have it build once; the
// compiler is said to be ready when the promise it returns settles.
// `onReady(usable)`: hears whether the compiler can build now: true once it
// is ready, false as soon as it is removed, loaded again or lost.
export function compilerPanel({ warm, onReady }) {
  const status = element('p', { class: 'compiler-said' });
  const actions = element('p', { class: 'controls compiler-actions' });
  const bar = element('progress', { class: 'compiler-progress', max: 1, value: 0, hidden: true });
  const box = element('div', { class: 'compiler', role: 'status' }, status, bar, actions);
  let closed = false;
  let manifest = null;
  let usable = false;
  // Each load, and each removal, is a new attempt: what an older one
  // resolves to comes too late to be said.
  let attempt = 0;

  const setReady = (ready) => {
    usable = ready;
    if (!closed) onReady(ready);
  };
  const show = (words, ...buttons) => {
    if (closed) return;
    status.replaceChildren(...words);
    actions.replaceChildren(...buttons.flatMap((b, i) => (i ? [' ', b] : [b])));
    bar.hidden = true;
  };
  const action = (key, act, ...values) => {
    const node = element('button', { type: 'button' }, say(key, ...values));
    node.addEventListener('click', oneTap(act));
    return node;
  };
  // A failure ends the attempt: a warm-up that its end let go must not
  // call the compiler ready after.
  const failed = (failure) => {
    attempt += 1;
    setReady(false);
    show([failureWords(failure)], action('tryAgain', load));
  };

  const load = () => {
    const mine = ++attempt;
    setReady(false);
    show([say('compilerPreparing')]);
    bar.hidden = false;
    bar.removeAttribute('value'); // unknown until the first bytes
    const shown = progressIn(status, bar);
    const progress = (done, total) => {
      if (!closed && mine === attempt) shown(done, total);
    };
    const lost = (failure) => {
      if (mine === attempt) failed(failure);
    };
    loadCompiler(manifest, { progress, lost }).then(
      async () => {
        if (mine !== attempt) return;
        // Ready once its first build is made (warm() makes it): only then
        // is a build as quick as it will be.
        bar.hidden = true;
        status.replaceChildren(say('compilerPreparing'));
        await warm();
        if (mine !== attempt) return;
        show([say('compilerReady')], action('removeCompiler', remove));
        setReady(true);
      },
      (failure) => {
        if (mine === attempt) failed(failure);
      },
    );
  };
  const remove = () => {
    attempt += 1;
    setReady(false);
    removeCompiler().then(() => {
      show([say('compilerRemoved')]);
      check();
    });
  };

  const offer = async () => {
    const size = await compilerSize(manifest);
    if (size.kept) return load();
    const room = await navigator.storage?.estimate?.().catch(() => null);
    if (room && room.quota - room.usage < size.total * 1.2) {
      return show([say('compilerFailed_room')], action('tryAgain', check));
    }
    if (navigator.deviceMemory !== undefined && navigator.deviceMemory < memoryNeeded) {
      return show([say('deviceTooSmall', memoryNeeded)]);
    }
    show([say('compilerSize', megabytes(size.total))], action('downloadCompiler', load, megabytes(size.total)));
  };

  // Whether this page can compile and run at all; then what is kept.
  const check = async () => {
    if (!canRun()) {
      // A page that its service worker holds is isolated once loaded again
      // through it; without one (an address that is not a secure origin),
      // it never can be here.
      if (navigator.serviceWorker?.controller) {
        return show([say('workbenchReload')], action('reload', () => {
          sessionStorage.setItem(reopenKey, location.hash);
          location.reload();
        }));
      }
      return show([say('workbenchNotHere')]);
    }
    manifest = await compilerManifest().catch(() => null);
    if (!manifest) return show([say('compilerFailed_network')], action('tryAgain', check));
    return offer();
  };
  check();
  return {
    element: box,
    // Whether the compiler can build now (as onReady last said).
    get ready() {
      return usable;
    },
    close() {
      closed = true;
    },
  };
}
