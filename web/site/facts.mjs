// What every script that builds, packs or serves the site agrees on about its
// files: which there are, which are pages, which names carry a hash, what type
// each is, and the map of plain names to hashed ones that each page carries.
import fs from 'node:fs';
import path from 'node:path';

// The compressed copies beside a file (FILE.gz, FILE.br).
export const compressedKinds = ['.gz', '.br'];
// A name that carries its content's hash (programs/anyof.1223caa785b1.js).
export const hashedName = /\.[0-9a-f]{12}\.\w+$/;

// The pages stand at the top; an .html file further in (a program's
// highlighted sources) is a piece of a page, named by hash like any asset.
export const isPage = (file) => file.endsWith('.html') && !file.includes('/');

// Every file under the folder, as paths relative to it with forward slashes,
// the compressed copies left out.
export function listSiteFiles(site) {
  const walk = (folder) =>
    fs.readdirSync(path.join(site, folder), { withFileTypes: true }).flatMap((entry) => {
      const relative = folder ? `${folder}/${entry.name}` : entry.name;
      return entry.isDirectory() ? walk(relative) : [relative];
    });
  return walk('')
    .filter((f) => !compressedKinds.includes(path.extname(f)))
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
