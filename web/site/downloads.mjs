// The released site's downloads page: the packages of the same version, each
// with its size and SHA-256 sum and two lines on how it is started, and a
// link to it from every page of the site. Run by the release on its copy of
// the finished site, once the packages are made; the site is then finished
// again (a new service worker version, new compressed copies).
//   node downloads.mjs --site SITE --version VERSION --package FILE...
// (The packages are named one by one: CPack moves the newest one into the
// release's folder only after its scripts have run.)
import crypto from 'node:crypto';
import fs from 'node:fs';
import path from 'node:path';
import { parseArgs } from 'node:util';
import { fileURLToPath } from 'node:url';
import { isPage, listSiteFiles } from './facts.mjs';
import { finish } from './finish.mjs';
import { escape } from './html.mjs';
import { inBoth, languageChoiceScript, languageSwitch, languageSwitchScript, otherLanguageHidden, textsOf } from './languages.mjs';
import { downloadTexts, languages } from '../page/texts.js';

// The packages a user may want, in the order most of them want them; what
// the page says of each is in page/texts.js under the same kind.
const packages = (version) => [
  { file: `setexercises-${version}-windows-x64.zip`, kind: 'windows' },
  { file: `setexercises_${version}_amd64.deb`, kind: 'debian' },
  { file: `setexercises-${version}-linux-x86_64.tar.gz`, kind: 'linux' },
  { file: `setexercises-${version}-web.html`, kind: 'oneFile' },
];

// One of the page's texts in both languages, { en, bg }: an entry of
// downloadTexts, or what `pick` takes from it.
const said = (pick) => Object.fromEntries(languages.map((lang) => [lang, pick(downloadTexts[lang])]));

function size(bytes) {
  if (bytes >= 1024 * 1024) return `${(bytes / 1024 / 1024).toFixed(1)} MB`;
  return `${Math.round(bytes / 1024)} KB`;
}

function downloadsPage(files, version) {
  const where = Object.fromEntries(files.map((file) => [path.basename(file), file]));
  const shown = escape(version);
  const rows = packages(version)
    .filter((p) => where[p.file])
    .map((p) => {
      const data = fs.readFileSync(where[p.file]);
      const sum = crypto.createHash('sha256').update(data).digest('hex');
      return `<tr>
<td><a href="${escape(p.file)}" download>${escape(p.file)}</a><br>${inBoth(said((t) => t[p.kind].what))}</td>
<td class="size">${size(data.length)}</td>
<td>${inBoth(said((t) => t[p.kind].start(version).join('<br>\n')))}</td>
<td><code class="sum">${sum}</code></td>
</tr>`;
    });
  const titles = said((t) => t.title(shown));
  const columns = [0, 1, 2, 3].map((i) => `<th>${inBoth(said((t) => t.columns[i]))}</th>`);
  return `<!doctype html>
<html lang="en">
<head>
<meta charset="utf-8">
<meta name="viewport" content="width=device-width, initial-scale=1">
<meta name="description" content="${downloadTexts.en.description(shown)}">
<title>${titles.en}</title>
<script>
${languageChoiceScript(titles)}
</script>
<style>
body { margin: 0 auto; padding: 1rem 1.5rem 3rem; max-width: 80rem; font-family: system-ui, sans-serif; line-height: 1.4; color: #1f2328; background: #fafafa; }
${otherLanguageHidden}
header { display: flex; justify-content: flex-end; }
header button { font-size: 1rem; padding: 0.3rem 0.9rem; }
h1 { font-size: 1.5rem; }
table { border-collapse: collapse; }
th, td { text-align: left; padding: 0.5rem 0.9rem 0.5rem 0; border-bottom: 1px solid #d0d7de; vertical-align: top; }
td.size { white-space: nowrap; }
code.sum { font-size: 0.8rem; word-break: break-all; }
</style>
</head>
<body>
<header>${languageSwitch()}</header>
<main>
<p><a href="./">${inBoth(textsOf('allPrograms'))}</a></p>
<h1>${inBoth(titles)}</h1>
${inBoth(said((t) => t.intro), 'p')}
<table>
<thead><tr>${columns.join('')}</tr></thead>
<tbody>
${rows.join('\n')}
</tbody>
</table>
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
    },
  });
  const site = path.resolve(options.site);
  fs.writeFileSync(path.join(site, 'downloads.html'), downloadsPage(options.package, options.version));
  linkPages(site);
  finish(site);
}
