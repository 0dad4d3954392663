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
import { finish, isPage, siteFiles } from './finish.mjs';
import { languageChoiceScript } from './language-choice.mjs';
import { languages, textIn } from '../page/texts.js';

// The packages a user may want, in the order most of them want them, and
// what the page says of each in its two languages.
const kinds = (version) => [
  {
    file: `setexercises-${version}-windows-x64.zip`,
    what: {
      en: 'Windows (64-bit): the ten programs',
      bg: 'Windows (64-битов): десетте програми',
    },
    start: {
      en: [
        'Unpack the whole zip into a folder of its own, then double-click a program, for example anyof.exe.',
        'Nothing is installed; each program ends with a pause, so its window stays open until a key.',
      ],
      bg: [
        'Разархивирайте целия zip в отделна папка и щракнете два пъти върху програма, например anyof.exe.',
        'Нищо не се инсталира; всяка програма завършва с пауза, така че прозорецът ѝ остава отворен до натискане на клавиш.',
      ],
    },
  },
  {
    file: `setexercises_${version}_amd64.deb`,
    what: {
      en: 'Debian and Ubuntu (64-bit): a package',
      bg: 'Debian и Ubuntu (64-битов): пакет',
    },
    start: {
      en: [
        `Install it with <code>sudo apt install ./setexercises_${version}_amd64.deb</code>,`,
        'then type a program\u2019s name in a terminal, for example <code>anyof</code> (<code>man anyof</code> tells more).',
      ],
      bg: [
        `Инсталирайте го с <code>sudo apt install ./setexercises_${version}_amd64.deb</code>,`,
        'после напишете името на програма в терминал, например <code>anyof</code> (<code>man anyof</code> казва повече).',
      ],
    },
  },
  {
    file: `setexercises-${version}-linux-x86_64.tar.gz`,
    what: {
      en: 'Any Linux (64-bit): an archive',
      bg: 'Всеки Linux (64-битов): архив',
    },
    start: {
      en: [
        `Unpack it anywhere: <code>tar -xzf setexercises-${version}-linux-x86_64.tar.gz</code>,`,
        `then start a program in a terminal: <code>setexercises-${version}-linux-x86_64/bin/anyof</code>.`,
      ],
      bg: [
        `Разархивирайте го където и да е: <code>tar -xzf setexercises-${version}-linux-x86_64.tar.gz</code>,`,
        `после стартирайте програма в терминал: <code>setexercises-${version}-linux-x86_64/bin/anyof</code>.`,
      ],
    },
  },
  {
    file: `setexercises-${version}-web.html`,
    what: {
      en: 'This web page in one file, for a USB stick or an e-mail',
      bg: 'Тази уеб страница в един файл, за флашка или имейл',
    },
    start: {
      en: [
        'Save it anywhere and open it with a double-click: it runs in the browser.',
        'It needs no server and no network, and holds all ten programs and their sources.',
      ],
      bg: [
        'Запазете го където и да е и го отворете с двойно щракване: работи в браузъра.',
        'Не му трябват сървър и мрежа, и съдържа всичките десет програми и кода им.',
      ],
    },
  },
];

// The page's own words; the version is filled in.
const words = (version) => ({
  title: {
    en: `Download the exercises, version ${version}`,
    bg: `Изтеглете упражненията, версия ${version}`,
  },
  description: {
    en: `The ten console exercises, version ${version}, for Windows, Linux and as one web page.`,
    bg: `Десетте конзолни упражнения, версия ${version}, за Windows, Linux и като една уеб страница.`,
  },
  intro: {
    en: 'The same ten programs, to run without this site. Check a download against its SHA-256 sum ' +
      'with <code>sha256sum FILE</code> (Linux) or <code>certutil -hashfile FILE SHA256</code> (Windows).',
    bg: 'Същите десет програми, за работа без този сайт. Проверете изтегления файл по сумата му SHA-256 ' +
      'с <code>sha256sum ФАЙЛ</code> (Linux) или <code>certutil -hashfile ФАЙЛ SHA256</code> (Windows).',
  },
  columns: {
    en: ['file', 'size', 'how to start it', 'SHA-256'],
    bg: ['файл', 'размер', 'как се стартира', 'SHA-256'],
  },
  link: {
    en: '<a href="downloads.html">Download the programs</a> for Windows or Linux, or this site as one file.',
    bg: '<a href="downloads.html">Изтеглете програмите</a> за Windows или Linux, или този сайт като един файл.',
  },
});

// HTML in both languages, of which the page shows the one of <html lang>
// (the same classes as the rest of the site).
const both = (tag, html) =>
  languages.map((lang) => `<${tag} class="${lang}" lang="${lang}">${html[lang]}</${tag}>`).join('');

const escape = (text) => text.replace(/&/g, '&amp;').replace(/</g, '&lt;').replace(/>/g, '&gt;');

function size(bytes) {
  if (bytes >= 1024 * 1024) return `${(bytes / 1024 / 1024).toFixed(1)} MB`;
  return `${Math.round(bytes / 1024)} KB`;
}

export function downloadsPage(packages, version) {
  const where = Object.fromEntries(packages.map((file) => [path.basename(file), file]));
  const said = words(escape(version));
  const rows = kinds(version)
    .filter((k) => where[k.file])
    .map((k) => {
      const data = fs.readFileSync(where[k.file]);
      const sum = crypto.createHash('sha256').update(data).digest('hex');
      const start = Object.fromEntries(languages.map((lang) => [lang, k.start[lang].join('<br>\n')]));
      return `<tr>
<td><a href="${escape(k.file)}" download>${escape(k.file)}</a><br>${both('span', k.what)}</td>
<td class="size">${size(data.length)}</td>
<td>${both('span', start)}</td>
<td><code class="sum">${sum}</code></td>
</tr>`;
    });
  const titles = Object.fromEntries(languages.map((lang) => [lang, said.title[lang]]));
  const columns = [0, 1, 2, 3].map((i) =>
    `<th>${both('span', Object.fromEntries(languages.map((lang) => [lang, said.columns[lang][i]])))}</th>`);
  // The switch shows the other language's name, in that language.
  const other = { en: textIn('en', 'otherLanguage'), bg: textIn('bg', 'otherLanguage') };
  return `<!doctype html>
<html lang="en">
<head>
<meta charset="utf-8">
<meta name="viewport" content="width=device-width, initial-scale=1">
<meta name="description" content="${said.description.en}">
<title>${said.title.en}</title>
<script>
${languageChoiceScript(titles)}
</script>
<style>
body { margin: 0 auto; padding: 1rem 1.5rem 3rem; max-width: 80rem; font-family: system-ui, sans-serif; line-height: 1.4; color: #1f2328; background: #fafafa; }
html[lang="bg"] .en, html[lang="en"] .bg { display: none !important; }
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
<header><button type="button" id="language"><span class="en" lang="bg">${other.en}</span><span class="bg" lang="en">${other.bg}</span></button></header>
<main>
<p><a href="./">${both('span', { en: textIn('en', 'allPrograms'), bg: textIn('bg', 'allPrograms') })}</a></p>
<h1>${both('span', said.title)}</h1>
${both('p', said.intro)}
<table>
<thead><tr>${columns.join('')}</tr></thead>
<tbody>
${rows.join('\n')}
</tbody>
</table>
</main>
<script>
// The switch: the other language, kept for every page of the site.
document.getElementById('language').addEventListener('click', function () {
  var lang = document.documentElement.lang === 'bg' ? 'en' : 'bg';
  document.documentElement.lang = lang;
  document.title = ${JSON.stringify(titles)}[lang];
  try { localStorage.setItem('language', lang); } catch (e) {}
});
</script>
</body>
</html>
`;
}

// A line at the end of each page of the site that leads to the downloads.
export function linkPages(site) {
  const link = `<footer class="downloads">${both('p', words('').link)}</footer>\n`;
  for (const page of siteFiles(site).filter((f) => isPage(f) && f !== 'downloads.html')) {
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
