// The site's two languages as its pages are written: every word stands in
// both, and <html lang> says which one shows.
// - The script that starts every page, before its first paint: the page's
//   language is the remembered choice, else the first of the browser's
//   languages that is Bulgarian or English (English if none is); the title
//   follows.
// - The switch at the top of every page, which shows the other language's
//   name in that language.
import { languages, textIn } from '../page/common/texts.js';
import { escape } from './html.mjs';

// HTML in both languages, each in a `tag` of its own, of which the style
// sheet shows the one of <html lang>. `html`: { en, bg }.
export const inBoth = (html, tag = 'span') =>
  languages.map((lang) => `<${tag} class="${lang}" lang="${lang}">${html[lang]}</${tag}>`).join('');

// A text of the page's (see page/common/texts.js) in each language: { en, bg }.
export const textsOf = (key) => Object.fromEntries(languages.map((lang) => [lang, textIn(lang, key)]));

// The rule that hides the other language, for a page without the site's
// style sheet.
export const otherLanguageHidden = 'html[lang="bg"] .en, html[lang="en"] .bg { display: none !important; }';

//   titles: { en, bg }, the page's title in each language
export function languageChoiceScript(titles) {
  return `(function () {
  var titles = ${JSON.stringify(titles)};
  var chosen = null;
  try { chosen = localStorage.getItem('language'); } catch (e) {}
  if (!titles[chosen]) {
    chosen = 'en';
    var wanted = navigator.languages || [navigator.language];
    for (var i = 0; i < wanted.length; i++) {
      var primary = String(wanted[i]).toLowerCase().split('-')[0];
      if (titles[primary]) { chosen = primary; break; }
    }
  }
  document.documentElement.lang = chosen;
  document.title = titles[chosen];
})();`;
}

// The switch's button: on the English page the Bulgarian name, and back.
export function languageSwitch() {
  const other = textsOf('otherLanguage');
  return `<button type="button" id="language"><span class="en" lang="bg">${escape(other.en)}</span>` +
    `<span class="bg" lang="en">${escape(other.bg)}</span></button>`;
}

// What the switch does on a page without the site's script (whose own switch
// also tells the terminal's page): the other language, kept for every page.
export function languageSwitchScript(titles) {
  return `// The switch: the other language, kept for every page of the site.
document.getElementById('language').addEventListener('click', function () {
  var lang = document.documentElement.lang === 'bg' ? 'en' : 'bg';
  document.documentElement.lang = lang;
  document.title = ${JSON.stringify(titles)}[lang];
  try { localStorage.setItem('language', lang); } catch (e) {}
});`;
}
