// Asks the browser to keep the whole site (see sw.js), so that every
// program opens and runs later without a network. Only a while after the page
// has loaded: fetching and storing the site's few megabytes must not compete
// with the first prompt, even on a slow phone.
// Not from a file:// address (the one-file page), where service workers do
// not exist, nor where the build did not finish the site (it makes the worker
// and window.siteFiles together).
import { watchForNewVersion } from './new-version.js';

function register() {
  navigator.serviceWorker.register('sw.js').then(watchForNewVersion, (error) => {
    // The page works without it, only not offline.
    console.warn('The site cannot be kept for use offline:', error);
  });
}

const afterLoad = 3000; // ms

if ('serviceWorker' in navigator && location.protocol !== 'file:' && window.siteFiles) {
  const later = () => setTimeout(register, afterLoad);
  if (document.readyState === 'complete') later();
  else window.addEventListener('load', later, { once: true });
}
