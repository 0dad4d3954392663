// The script that starts every page of the site, before its first paint: the
// page's language is the remembered choice, else the first of the browser's
// languages that is Bulgarian or English (English if none is); <html lang>
// says it (the style sheet shows the words of that language) and the title
// follows. Written into the head of each page by whatever writes the page.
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
