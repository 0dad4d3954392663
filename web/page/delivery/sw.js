// The service worker that keeps the whole site for use without a network.
// The build fills in the two lists and the version (a hash of every file), so
// each build of other content is a new worker with a cache of its own.
//
// No version ever mixes with another:
// - every file but the pages has its content's hash in its name, so whatever
//   cache holds it, it is the right one: these are answered from the caches
//   first, without asking the network;
// - a page (index.html) comes from the network when there is one, so a visit
//   with a network shows the newest version, whose files have names of their
//   own; without a network it comes from this worker's cache, with the files
//   of the same version beside it. What the network answers replaces the
//   kept page when every file it names is this version's (a host that
//   changed the page and nothing else): the next visit without a network
//   shows that. A page of a newer version is not kept here: its own worker
//   keeps it, with its files.
// A new worker waits (no skipWaiting) until no page of the old one is open,
// and only then deletes the old cache: an open page of the old version keeps
// every file it may still ask for.
const version = {{version}};
const immutable = {{immutable}};
const pages = {{pages}};
const isolation = {{isolation}};
const prefix = 'setexercises-';
const cacheName = prefix + version;
// A network that takes longer than this to answer for a page is as good as
// none (a school's Wi-Fi at its worst): the kept page is shown instead.
const patience = 4000;

self.addEventListener('install', (event) => {
  event.waitUntil(
    caches.open(cacheName).then((cache) =>
      cache.addAll([
        // The pages are asked for anew, past the browser's own cache.
        ...pages.map((page) => new Request(page, { cache: 'no-cache' })),
        ...immutable,
      ]),
    ),
  );
});

self.addEventListener('activate', (event) => {
  event.waitUntil(
    caches
      .keys()
      .then((names) =>
        Promise.all(names.filter((n) => n.startsWith(prefix) && n !== cacheName).map((n) => caches.delete(n))),
      )
      .then(() => self.clients.claim()),
  );
});

// The page a navigation shows, as this worker's cache holds it: the address
// of a folder means its index.html, and ?program=NAME is the same page.
function keptAddress(request) {
  const url = new URL(request.url);
  url.search = '';
  url.hash = '';
  if (url.pathname.endsWith('/')) url.pathname += 'index.html';
  return url.href;
}

function keptPage(request) {
  return caches.open(cacheName).then((cache) => cache.match(keptAddress(request)));
}

// The names of the files a page's code asks for (its window.siteFiles).
function namedFiles(html) {
  const found = /<script>window\.siteFiles=(\{.*?\});<\/script>/.exec(html);
  return found ? Object.values(JSON.parse(found[1])) : null;
}

async function keepIfOurs(request, response) {
  const named = namedFiles(await response.clone().text());
  const ours = new Set(immutable);
  if (!named || !named.every((file) => ours.has(file))) return;
  const cache = await caches.open(cacheName);
  await cache.put(keptAddress(request), response);
}

function fromNetworkFirst(event) {
  const request = event.request;
  const network = fetch(request);
  const late = new Promise((resolve) => setTimeout(resolve, patience));
  return Promise.race([network.catch(() => null), late.then(() => null)]).then(async (response) => {
    if (response && response.ok) {
      event.waitUntil(keepIfOurs(request, response.clone()).catch(() => {}));
      return response;
    }
    const kept = await keptPage(request);
    if (kept) return kept;
    // Nothing kept: the network's answer, however late or bad.
    return response ?? network;
  });
}

// The workbench's files (the compiler, its kit, their description) are
// kept by the page in a cache of its own, not by this worker; the
// description changes with every version of the site, so they are asked of
// the network first, and what the page kept answers without one.
const workbenchFolder = new URL({{workbenchFolder}}, self.registration.scope).pathname;
function fromNetworkFirstKept(request) {
  return fetch(request).catch(() => caches.match(request).then((kept) => kept ?? Response.error()));
}

// Every answer isolates the page (see the isolation headers in the site's
// facts.mjs), whatever the host sent: a host that does not send the headers
// still gets a page that may compile and run a program in a worker, from the
// second visit on. What is kept (the workbench's compiler included, which
// the page keeps in a cache of its own) is answered before the network.
function isolated(response) {
  if (!response || response.type === 'opaque' || response.type === 'error' || response.status === 0) return response;
  const headers = new Headers(response.headers);
  for (const [name, value] of Object.entries(isolation)) headers.set(name, value);
  // The body is the decoded one; the lengths and encoding the host sent are
  // not its own.
  headers.delete('content-encoding');
  headers.delete('content-length');
  return new Response(response.body, { status: response.status, statusText: response.statusText, headers });
}

self.addEventListener('fetch', (event) => {
  const request = event.request;
  if (request.method !== 'GET' || new URL(request.url).origin !== location.origin) return;
  if (request.mode === 'navigate') {
    event.respondWith(fromNetworkFirst(event).then(isolated));
    return;
  }
  if (new URL(request.url).pathname.startsWith(workbenchFolder)) {
    event.respondWith(fromNetworkFirstKept(request).then(isolated));
    return;
  }
  event.respondWith(caches.match(request).then((kept) => kept ?? fetch(request)).then(isolated));
});

// A page asks which files this worker's version holds, to tell whether it is
// of an older version than the worker (see page/new-version.js).
self.addEventListener('message', (event) => {
  if (event.data === 'files?') event.ports[0]?.postMessage(immutable);
});
