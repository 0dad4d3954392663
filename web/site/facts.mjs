// What every script that builds, packs or serves the site agrees on about its
// files: which there are, which are pages, which names carry a hash, what type
// each is, and the map of plain names to hashed ones that each page carries.
import fs from 'node:fs';
import path from 'node:path';

// The headers that isolate the site's pages from other sites' windows and
// resources, as the workbench needs: only such a page may share memory with
// a worker, where a program compiled in the page waits for its input (see
// page/workbench/). Every file of the site is its own, so nothing it loads is
// refused. The server sends them (tools/serve.mjs), and the service worker
// adds them to what it answers, for a host that does not send them.
export const isolation = {
  'cross-origin-opener-policy': 'same-origin',
  'cross-origin-embedder-policy': 'require-corp',
};

// The compressed copies beside a file (FILE.gz, FILE.br): such a name with
// FILE itself beside it. A compressed file that stands alone (the
// workbench's compiler, which the page unpacks itself) is a file of the site.
export const compressedKinds = ['.gz', '.br'];
export function isCompressedCopy(site, file) {
  const ext = path.extname(file);
  return compressedKinds.includes(ext) && fs.existsSync(path.join(site, file.slice(0, -ext.length)));
}
// A name that carries its content's hash (programs/anyof.1223caa785b1.js).
export const hashedName = /\.[0-9a-f]{12}\.\w+$/;

// The pages stand at the top; an .html file further in (a program's
// highlighted sources) is a piece of a page, named by hash like any asset.
export const isPage = (file) => file.endsWith('.html') && !file.includes('/');

// The workbench's folder: the compiler and what it links with, fetched only
// when a student first asks to edit a program, and kept by the page in a
// cache of its own (page/workbench/compiler/). Its names carry the compiler's version
// or their content's hash already; the service worker does not keep them
// with the site.
export const workbenchFolder = 'compiler';
export const inWorkbench = (file) => file.startsWith(`${workbenchFolder}/`);

// Every file under the folder, as paths relative to it with forward slashes,
// the compressed copies left out.
export function listSiteFiles(site) {
  const walk = (folder) =>
    fs.readdirSync(path.join(site, folder), { withFileTypes: true }).flatMap((entry) => {
      const relative = folder ? `${folder}/${entry.name}` : entry.name;
      return entry.isDirectory() ? walk(relative) : [relative];
    });
  return walk('')
    .filter((f) => !isCompressedCopy(site, f))
    .sort();
}

// The type of each kind of file, as a server sends it and as a data: URL
// names it. A script or a style sheet needs no charset: it is read as UTF-8,
// the encoding of the page that loads it.
const types = {
  '.html': 'text/html;charset=utf-8',
  '.js': 'text/javascript',
  '.css': 'text/css',
  '.wasm': 'application/wasm',
  '.cpp': 'text/plain;charset=utf-8',
  '.h': 'text/plain;charset=utf-8',
  '.json': 'application/json',
  '.webmanifest': 'application/manifest+json',
  '.png': 'image/png',
  '.svg': 'image/svg+xml',
};
export const typeOf = (file) => types[path.extname(file)] ?? 'application/octet-stream';

// The map of plain names to what the page's code fetches instead (a hashed
// name, or a data: URL in the one-file page), as the script at the top of a
// page's head sets it: window.siteFiles, read through page/common/files.js.
export function fileMapScript(map) {
  return `<script>window.siteFiles=${JSON.stringify(map).replace(/</g, '\\u003c')};</script>`;
}

// A page's map and the script that holds it, or null for a page that has none
// (a site that was never finished).
export function readFileMap(html) {
  const found = /<script>window\.siteFiles=(\{.*?\});<\/script>/.exec(html);
  return found && { map: JSON.parse(found[1]), script: found[0] };
}
