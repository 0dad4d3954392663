// A new version of the site, found by the service worker while a page of an
// older one is open (a phone's tab left open for days, a visit whose network
// was too slow): the page says so, with a button that loads the new version.
// Pages come from the network first (see sw.js), so loading the page again
// is all it takes; the old worker goes only once no old page is open.
import { element } from '../common/dom.js';
import { say } from '../common/language.js';

// Which files the worker's version holds (sw.js answers "files?").
function filesOf(worker) {
  return new Promise((resolve) => {
    const channel = new MessageChannel();
    channel.port1.onmessage = (event) => resolve(event.data);
    worker.postMessage('files?', [channel.port2]);
  });
}

let announced = false;

function announce() {
  if (announced) return;
  announced = true;
  const load = element('button', { type: 'button', class: 'new-version-load' }, say('loadNewVersion'));
  load.addEventListener('click', () => location.reload());
  document.body.append(element('div', { class: 'new-version', role: 'status' },
    element('p', {}, say('newVersion')), load));
}

// A worker installed beside the page's own: announced when this page names
// a file that the new version does not hold, so a page that is already of the
// new version (loaded from the network) says nothing.
async function consider(worker) {
  if (!worker || !navigator.serviceWorker.controller) return;
  const held = new Set(await filesOf(worker));
  if (Object.values(window.siteFiles ?? {}).some((file) => !held.has(file))) announce();
}

const hour = 60 * 60 * 1000;

// Watches `registration` for a new version: one found now or later, and
// asks the host again whenever the page comes back into view or online, and
// every hour.
export function watchForNewVersion(registration) {
  // A browser may let the page ask and answer with no registration (one that
  // keeps workers out, as a test's or a locked-down school's may): nothing
  // to watch.
  if (!registration) return;
  const installed = (worker) => {
    if (worker.state === 'installed') consider(worker);
    else worker.addEventListener('statechange', () => worker.state === 'installed' && consider(worker));
  };
  if (registration.waiting) consider(registration.waiting);
  if (registration.installing) installed(registration.installing);
  registration.addEventListener('updatefound', () => installed(registration.installing));
  const check = () => registration.update().catch(() => {});
  document.addEventListener('visibilitychange', () => document.visibilityState === 'visible' && check());
  window.addEventListener('online', check);
  setInterval(check, hour);
}
