// The whole web edition in one HTML file, which runs opened from a disk
// (file://, a double-click) with no server and no network: every file the
// page refers to, and every file its code asks for at run time, becomes a
// data: URL inside it. Made from the finished site (see finish.mjs), whose
// window.siteFiles already names every file the code asks for.
//   node onefile.mjs --site SITE --out FILE.html [--page PAGE.html]
// (PAGE: the site's page to start from, index.html unless the build makes
// one for this whose script is a single bundle without split-off chunks)
import fs from 'node:fs';
import path from 'node:path';
import { parseArgs } from 'node:util';
import { fileURLToPath } from 'node:url';
import { fileMapScript, isPage, listSiteFiles, readFileMap, typeOf } from './facts.mjs';

const dataUrl = (site, file) => `data:${typeOf(file)};base64,${fs.readFileSync(path.join(site, file)).toString('base64')}`;

function oneFile(site, page = 'index.html') {
  let html = fs.readFileSync(path.join(site, page), 'utf8');
  const named = readFileMap(html);
  if (!named) throw new Error(`${page} is not from a finished site: it has no window.siteFiles`);
  const renamed = named.map;
  // What the service worker and a phone's home screen need has no use here.
  const unused = (file) => isPage(file) || file === 'sw.js' || /\.webmanifest$|^icons\//.test(file);
  const original = Object.fromEntries(Object.entries(renamed).map(([from, to]) => [to, from]));
  html = html.replace(/<link rel="manifest"[^>]*>\n?/, '');
  // The page's own script and style sheet, and whatever else it names (its
  // icon too, which a page opened from a disk has nowhere else to take).
  const referenced = new Set();
  html = html.replace(/(\s(?:src|href)=")([^"]+)"/g, (whole, before, reference) => {
    const file = reference.split(/[?#]/)[0];
    const isFile = fs.statSync(path.join(site, file), { throwIfNoEntry: false })?.isFile();
    if (/^[a-z]+:/i.test(reference) || !isFile || isPage(file) || file === 'sw.js') return whole;
    referenced.add(file);
    return `${before}${dataUrl(site, file)}"`;
  });
  // The rest, for the code to ask for by name.
  const inlined = {};
  for (const file of listSiteFiles(site).filter((f) => !unused(f) && !referenced.has(f)))
    inlined[original[file] ?? file] = dataUrl(site, file);
  return html.replace(named.script, () => fileMapScript(inlined));
}

if (process.argv[1] === fileURLToPath(import.meta.url)) {
  const { values: options } = parseArgs({
    options: { site: { type: 'string' }, out: { type: 'string' }, page: { type: 'string', default: 'index.html' } },
  });
  fs.writeFileSync(options.out, oneFile(path.resolve(options.site), options.page));
}
