// The last step of building the site, on the folder build.mjs made:
// - the web app manifest and its icons, so a phone can put the site on its
//   home screen;
// - every file but the pages gets its content's hash in its name, so a host
//   (and the service worker) may keep it for good; the pages' references are
//   rewritten, and each page is told the new names in window.siteFiles, for
//   the files its code asks for at run time (see page/common/files.js);
// - the service worker (from page/delivery/sw.js), with the list of every file to
//   keep and a version that changes with any file;
// - where the folder is served, a gzip and a Brotli copy beside each file
//   that compresses, for servers that send them as they are (tools/serve.mjs
//   does).
// Run again on a finished folder (as the release does after adding its
// downloads page), it keeps the names and makes the worker and the copies anew.
//   node finish.mjs SITE
import crypto from 'node:crypto';
import fs from 'node:fs';
import path from 'node:path';
import zlib from 'node:zlib';
import { fileURLToPath } from 'node:url';
import { fileMapScript, inWorkbench, isolation, workbenchFolder, isCompressedCopy, isPage, listSiteFiles } from './facts.mjs';
import { fill } from './html.mjs';
import { iconPng, themeColour } from './icons.mjs';
import { manifestTexts } from './release-texts.mjs';

const here = path.dirname(fileURLToPath(import.meta.url));

const compressible = new Set(['.html', '.js', '.mjs', '.css', '.wasm', '.json', '.webmanifest', '.svg', '.cpp', '.h', '.txt']);
// The names esbuild gives the chunks it splits off already carry their hash,
// and the scripts that import them name them so.
const hashedByBundler = /-[A-Z0-9]{8}\.m?js$/;

const sha256 = (data) => crypto.createHash('sha256').update(data).digest('hex');

// The icon every page names in its head (<link rel="icon">): without one, a
// browser asks the host for /favicon.ico, which the site does not have.
export const siteIcon = 'icons/icon-32.png';

function writeManifest(site) {
  fs.mkdirSync(path.join(site, 'icons'), { recursive: true });
  fs.writeFileSync(path.join(site, siteIcon), iconPng(32));
  const icons = [192, 512].map((size) => {
    const file = `icons/icon-${size}.png`;
    fs.writeFileSync(path.join(site, file), iconPng(size));
    return { src: file, sizes: `${size}x${size}`, type: 'image/png', purpose: 'any maskable' };
  });
  const { en, bg } = manifestTexts;
  const manifest = {
    name: `${bg.name} · ${en.name}`,
    short_name: bg.shortName,
    description: `${bg.description} · ${en.description}`,
    lang: 'bg',
    id: './',
    start_url: './',
    scope: './',
    display: 'standalone',
    background_color: '#ffffff',
    theme_color: themeColour,
    icons,
  };
  fs.writeFileSync(path.join(site, 'manifest.webmanifest'), JSON.stringify(manifest, null, 2) + '\n');
}

// The references a file makes to others, as written in it: url(...) in a
// style sheet, "src" in the manifest, src= and href= in a page.
const referencePatterns = {
  '.css': /(url\(\s*["']?)([^"')]+)/g,
  '.webmanifest': /("src"\s*:\s*")([^"]+)/g,
  '.html': /(\s(?:src|href)=["']?)([^"'\s>]+)/g,
};

function rewriteReferences(site, file, renamed) {
  const pattern = referencePatterns[path.extname(file)];
  if (!pattern) return;
  const full = path.join(site, file);
  const folder = path.posix.dirname(file);
  const text = fs.readFileSync(full, 'utf8');
  const rewritten = text.replace(pattern, (whole, before, reference) => {
    if (/^[a-z]+:|^\/\/|^#/i.test(reference)) return whole;
    const [target, rest = ''] = reference.split(/(?=[?#])/);
    const resolved = path.posix.normalize(path.posix.join(folder, target));
    if (!renamed[resolved]) return whole;
    return before + path.posix.relative(folder, renamed[resolved]) + rest;
  });
  if (rewritten !== text) fs.writeFileSync(full, rewritten);
}

// Gives every file but the pages (and the worker) its hash in its name: the
// ones others refer to first, so that a style sheet's or the manifest's hash
// is taken with its references already rewritten.
function hashNames(site) {
  const renamed = {};
  const files = listSiteFiles(site)
    .filter((f) => !isPage(f) && f !== 'sw.js' && !hashedByBundler.test(f) && !inWorkbench(f));
  const referring = (f) => f in referencePatterns ? 1 : 0;
  files.sort((a, b) => referring(a) - referring(b));
  for (const file of files) {
    rewriteReferences(site, file, renamed);
    const data = fs.readFileSync(path.join(site, file));
    const ext = path.posix.extname(file);
    const hashed = `${file.slice(0, -ext.length)}.${sha256(data).slice(0, 12)}${ext}`;
    fs.renameSync(path.join(site, file), path.join(site, hashed));
    renamed[file] = hashed;
  }
  // Each page learns the new names before any of its scripts runs.
  const names = fileMapScript(renamed);
  for (const page of listSiteFiles(site).filter(isPage)) {
    rewriteReferences(site, page, renamed);
    const full = path.join(site, page);
    const text = fs.readFileSync(full, 'utf8');
    const at = text.match(/<meta charset[^>]*>\n?/i) ?? text.match(/<head[^>]*>\n?/i);
    if (!at) throw new Error(`${page} has no <head>`);
    const end = at.index + at[0].length;
    fs.writeFileSync(full, text.slice(0, end) + names + '\n' + text.slice(end));
  }
}

function writeServiceWorker(site) {
  // The workbench's files are not the site's to keep (facts.mjs).
  const files = listSiteFiles(site).filter((f) => f !== 'sw.js' && !inWorkbench(f));
  const version = sha256(files.map((f) => `${f} ${sha256(fs.readFileSync(path.join(site, f)))}\n`).join('')).slice(0, 16);
  const pages = files.filter(isPage);
  const immutable = files.filter((f) => !isPage(f));
  const template = fs.readFileSync(path.join(here, '..', 'page', 'delivery', 'sw.js'), 'utf8');
  const worker = fill(template, {
    version: JSON.stringify(version),
    immutable: JSON.stringify(immutable),
    pages: JSON.stringify(pages),
    isolation: JSON.stringify(isolation),
    workbenchFolder: JSON.stringify(`${workbenchFolder}/`),
  }, 'sw.js');
  fs.writeFileSync(path.join(site, 'sw.js'), worker);
  return version;
}

// Brotli at its best takes about half a second for each large file, so its
// results are kept in a folder beside the site, by content, for the next build.
function precompress(site, store) {
  for (const file of fs.readdirSync(site, { recursive: true })) {
    if (isCompressedCopy(site, file)) fs.rmSync(path.join(site, file));
  }
  fs.mkdirSync(store, { recursive: true });
  const used = new Set();
  for (const file of listSiteFiles(site)) {
    if (!compressible.has(path.extname(file))) continue;
    const data = fs.readFileSync(path.join(site, file));
    const key = sha256(data);
    const kept = path.join(store, `${key}.br`);
    used.add(`${key}.br`);
    let br;
    if (fs.existsSync(kept)) br = fs.readFileSync(kept);
    else {
      br = zlib.brotliCompressSync(data, {
        params: {
          [zlib.constants.BROTLI_PARAM_QUALITY]: zlib.constants.BROTLI_MAX_QUALITY,
          [zlib.constants.BROTLI_PARAM_SIZE_HINT]: data.length,
        },
      });
      fs.writeFileSync(kept, br);
    }
    const gz = zlib.gzipSync(data, { level: 9 });
    // A copy that saves little is not worth a server's choosing.
    for (const [ext, copy] of [['.gz', gz], ['.br', br]]) {
      if (copy.length < data.length * 0.9) fs.writeFileSync(path.join(site, file + ext), copy);
    }
  }
  for (const name of fs.readdirSync(store)) if (!used.has(name)) fs.rmSync(path.join(store, name));
}

// `served`: a folder that no server sends (the one-file page's, which is
// only read to make that page) gets no compressed copies, which would cost
// Brotli's best a second time for nothing.
export function finish(site, { store = `${site}-compressed`, served = true } = {}) {
  if (!fs.existsSync(path.join(site, 'sw.js'))) {
    writeManifest(site);
    hashNames(site);
  }
  const version = writeServiceWorker(site);
  if (served) precompress(site, store);
  return version;
}

if (process.argv[1] === fileURLToPath(import.meta.url)) {
  const site = path.resolve(process.argv[2]);
  console.log(`${site}: version ${finish(site)}`);
}
