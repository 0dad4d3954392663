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
import { finish, siteFiles } from './finish.mjs';

// The packages a user may want, in the order most of them want them.
const kinds = (version) => [
  {
    file: `setexercises-${version}-windows-x64.zip`,
    what: 'Windows (64-bit): the ten programs',
    start: [
      'Unpack the whole zip into a folder of its own, then double-click a program, for example anyof.exe.',
      'Nothing is installed; each program ends with a pause, so its window stays open until a key.',
    ],
  },
  {
    file: `setexercises_${version}_amd64.deb`,
    what: 'Debian and Ubuntu (64-bit): a package',
    start: [
      `Install it with <code>sudo apt install ./setexercises_${version}_amd64.deb</code>,`,
      'then type a program\u2019s name in a terminal, for example <code>anyof</code> (<code>man anyof</code> tells more).',
    ],
  },
  {
    file: `setexercises-${version}-linux-x86_64.tar.gz`,
    what: 'Any Linux (64-bit): an archive',
    start: [
      `Unpack it anywhere: <code>tar -xzf setexercises-${version}-linux-x86_64.tar.gz</code>,`,
      `then start a program in a terminal: <code>setexercises-${version}-linux-x86_64/bin/anyof</code>.`,
    ],
  },
  {
    file: `setexercises-${version}-web.html`,
    what: 'This web page in one file, for a USB stick or an e-mail',
    start: [
      'Save it anywhere and open it with a double-click: it runs in the browser.',
      'It needs no server and no network, and holds all ten programs and their sources.',
    ],
  },
];

const escape = (text) => text.replace(/&/g, '&amp;').replace(/</g, '&lt;').replace(/>/g, '&gt;');

function size(bytes) {
  if (bytes >= 1024 * 1024) return `${(bytes / 1024 / 1024).toFixed(1)} MB`;
  return `${Math.round(bytes / 1024)} KB`;
}

export function downloadsPage(packages, version) {
  const where = Object.fromEntries(packages.map((file) => [path.basename(file), file]));
  const rows = kinds(version)
    .filter((k) => where[k.file])
    .map((k) => {
      const data = fs.readFileSync(where[k.file]);
      const sum = crypto.createHash('sha256').update(data).digest('hex');
      return `<tr>
<td><a href="${escape(k.file)}" download>${escape(k.file)}</a><br>${escape(k.what)}</td>
<td class="size">${size(data.length)}</td>
<td>${k.start.join('<br>\n')}</td>
<td><code class="sum">${sum}</code></td>
</tr>`;
    });
  return `<!doctype html>
<html lang="en">
<head>
<meta charset="utf-8">
<meta name="viewport" content="width=device-width, initial-scale=1">
<meta name="description" content="The ten console exercises, version ${escape(version)}, for Windows, Linux and as one web page.">
<title>Download the exercises, version ${escape(version)}</title>
<style>
body { margin: 0 auto; padding: 1rem 1.5rem 3rem; max-width: 80rem; font-family: system-ui, sans-serif; line-height: 1.4; color: #1f2328; background: #fafafa; }
h1 { font-size: 1.5rem; }
table { border-collapse: collapse; }
th, td { text-align: left; padding: 0.5rem 0.9rem 0.5rem 0; border-bottom: 1px solid #d0d7de; vertical-align: top; }
td.size { white-space: nowrap; }
code.sum { font-size: 0.8rem; word-break: break-all; }
</style>
</head>
<body>
<main>
<p><a href="./">\u2190 All programs</a></p>
<h1>Download the exercises, version ${escape(version)}</h1>
<p>The same ten programs, to run without this site. Check a download against its SHA-256 sum
with <code>sha256sum FILE</code> (Linux) or <code>certutil -hashfile FILE SHA256</code> (Windows).</p>
<table>
<thead><tr><th>file</th><th>size</th><th>how to start it</th><th>SHA-256</th></tr></thead>
<tbody>
${rows.join('\n')}
</tbody>
</table>
</main>
</body>
</html>
`;
}

// A line at the end of each page of the site that leads to the downloads.
export function linkPages(site) {
  const link = '<footer class="downloads"><p><a href="downloads.html">Download the programs</a> for Windows or Linux, or this site as one file.</p></footer>\n';
  for (const page of siteFiles(site).filter((f) => f.endsWith('.html') && f !== 'downloads.html')) {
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
