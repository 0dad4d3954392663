// The released site's downloads page: the packages of the same version, each
// with its size and SHA-256 sum and two lines on how it is started, and a
// link to it from every page of the site. Run by the release on its copy of
// the finished site, once the packages are made; the site is then finished
// again (a new service worker version, new compressed copies).
//   node downloads.mjs --site SITE --version VERSION --package FILE... [--later NAME...]
// (The packages are named one by one: CPack moves the newest one into the
// release's folder only after its scripts have run. --later names the files
// the release makes after this page: they are offered without a size or a
// sum, which cannot be known yet.)
import crypto from 'node:crypto';
import fs from 'node:fs';
import path from 'node:path';
import { parseArgs } from 'node:util';
import { fileURLToPath } from 'node:url';
import { isPage, listSiteFiles, readFileMap } from './facts.mjs';
import { finish, siteIcon } from './finish.mjs';
import { escape } from './html.mjs';
import { inBoth, languageChoiceScript, languageSwitch, languageSwitchScript, otherLanguageHidden, textsOf } from './languages.mjs';
import { languages } from '../page/common/texts.js';
import { downloadTexts } from './release-texts.mjs';

// Every file of the release, in the order most users want them; what the
// page says of each is in site/release-texts.mjs under its kind. A file of no kind
// here fails the page: a new package must be described before it is offered.
const kinds = (version) => [
  { file: `setexercises-${version}-windows-x64.zip`, kind: 'windows' },
  { file: `setexercises_${version}_amd64.deb`, kind: 'debian' },
  { file: `setexercises-${version}-linux-x86_64.tar.gz`, kind: 'linux' },
  { file: `setexercises-${version}-web.html`, kind: 'oneFile' },
  { file: `setexercises-${version}-web.tar.gz`, kind: 'webSite' },
  { file: 'SHA256SUMS', kind: 'sums' },
];

// One of the page's texts in both languages, { en, bg }: an entry of
// downloadTexts, or what `pick` takes from it.
const said = (pick) => Object.fromEntries(languages.map((lang) => [lang, pick(downloadTexts[lang])]));

// A size as each language writes it, in decimal units (1 MB = 1,000,000
// bytes): "2.5 MB", "2,5 МБ".
export function sizeIn(lang, bytes) {
  const units = downloadTexts[lang].units;
  const [amount, unit, digits] =
    bytes >= 1e6 ? [bytes / 1e6, units.mega, 1] : bytes >= 1e3 ? [bytes / 1e3, units.kilo, 0] : [bytes, units.bytes, 0];
  return `${amount.toFixed(digits).replace('.', downloadTexts[lang].decimalPoint)}\u00a0${unit}`;
}

// files: the paths of the files made before this page; later: the names of
// those made after it (the site's own archive, which holds this page, and
// the sums, which cover that archive), offered without a size or a sum.
function downloadsPage(files, later, version, icon) {
  const where = Object.fromEntries(files.map((file) => [path.basename(file), file]));
  const known = kinds(version);
  for (const name of [...Object.keys(where), ...later]) {
    if (!known.some((k) => k.file === name)) throw new Error(`downloads: no description for ${name}`);
  }
  const shown = escape(version);
  const term = (i) => `<dt>${inBoth(said((t) => t.columns[i]))}</dt>`;
  const entries = known
    .filter((k) => where[k.file] || later.includes(k.file))
    .map((k) => {
      const facts = [];
      const data = where[k.file] && fs.readFileSync(where[k.file]);
      if (data) {
        facts.push(`${term(1)}<dd class="size">${inBoth(Object.fromEntries(languages.map((l) => [l, sizeIn(l, data.length)])))}</dd>`);
      }
      facts.push(`${term(2)}<dd>${inBoth(said((t) => t[k.kind].start(version).join('<br>\n')))}</dd>`);
      if (data) facts.push(`${term(3)}<dd><code class="sum">${crypto.createHash('sha256').update(data).digest('hex')}</code></dd>`);
      return `<section class="package" aria-labelledby="${escape(k.kind)}">
<h2 id="${escape(k.kind)}"><a href="${escape(k.file)}" download>${escape(k.file)}</a></h2>
<p>${inBoth(said((t) => t[k.kind].what))}</p>
<dl>
${facts.join('\n')}
</dl>
</section>`;
    });
  const titles = said((t) => t.title(shown));
  return `<!doctype html>
<html lang="en">
<head>
<meta charset="utf-8">
<meta name="viewport" content="width=device-width, initial-scale=1">
<meta name="description" content="${downloadTexts.en.description(shown)}">
<title>${titles.en}</title>
<link rel="icon" href="${escape(icon)}">
<script>
${languageChoiceScript(titles)}
</script>
<style>
body { margin: 0 auto; padding: 1rem 1.5rem 3rem; max-width: 60rem; font-family: system-ui, sans-serif; line-height: 1.4; color: #1f2328; background: #fafafa; }
${otherLanguageHidden}
header { display: flex; justify-content: flex-end; }
header button { font: inherit; padding: 0.3rem 0.9rem; min-height: 2.75rem; min-width: 2.75rem; }
.back a { display: inline-flex; align-items: center; min-height: 2.75rem; }
:focus-visible { outline: 3px solid #0969da; outline-offset: 2px; }
h1 { font-size: 1.5rem; }
code { overflow-wrap: anywhere; }
.package { border-top: 1px solid #d0d7de; padding: 0.5rem 0 0.8rem; }
.package h2 { font-size: 1.1rem; margin: 0.3rem 0; font-family: monospace; overflow-wrap: anywhere; }
.package h2 a { display: inline-flex; align-items: center; min-height: 2.75rem; }
.package p { margin: 0 0 0.5rem; }
.package dl { display: grid; grid-template-columns: max-content minmax(0, 1fr); gap: 0.3rem 1rem; margin: 0; }
.package dt { color: #59636e; }
.package dd { margin: 0; min-width: 0; }
code.sum { font-size: 0.85rem; word-break: break-all; }
@media (max-width: 700px) {
  body { padding: 0.5rem 0.75rem 2rem; }
  .package dl { grid-template-columns: minmax(0, 1fr); gap: 0.1rem; }
  .package dd { margin-bottom: 0.4rem; }
}
</style>
</head>
<body>
<header>${languageSwitch()}</header>
<main>
<p class="back"><a href="./">${inBoth(textsOf('allPrograms'))}</a></p>
<h1>${inBoth(titles)}</h1>
${inBoth(said((t) => t.intro), 'p')}
${entries.join('\n')}
</main>
<script>
${languageSwitchScript(titles)}
</script>
</body>
</html>
`;
}

// A line at the end of each page of the site that leads to the downloads.
function linkPages(site) {
  const link = `<footer class="downloads">${inBoth(said((t) => t.link), 'p')}</footer>\n`;
  for (const page of listSiteFiles(site).filter((f) => isPage(f) && f !== 'downloads.html')) {
    const full = path.join(site, page);
    const text = fs.readFileSync(full, 'utf8');
    if (text.includes('href="downloads.html"')) continue;
    if (!text.includes('</body>')) throw new Error(`${page} has no </body>`);
    fs.writeFileSync(full, text.replace('</body>', () => link + '</body>'));
  }
}

if (process.argv[1] === fileURLToPath(import.meta.url)) {
  const { values: options } = parseArgs({
    options: {
      site: { type: 'string' },
      version: { type: 'string' },
      package: { type: 'string', multiple: true, default: [] },
      later: { type: 'string', multiple: true, default: [] },
    },
  });
  const site = path.resolve(options.site);
  // The site's icon, by the hashed name the finished site gave it.
  const icon = readFileMap(fs.readFileSync(path.join(site, 'index.html'), 'utf8'))?.map[siteIcon] ?? siteIcon;
  fs.writeFileSync(path.join(site, 'downloads.html'), downloadsPage(options.package, options.later, options.version, icon));
  linkPages(site);
  finish(site);
}
