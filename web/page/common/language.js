// The page's language: chosen before the first paint by the script in the
// page's head (the remembered choice, else the first of the browser's
// languages that is Bulgarian or English), kept in <html lang>, and switched
// by the button on every page. Words that stand in the page carry both
// languages and the style sheet hides the other; words needed as one string
// (the terminal's, the window's title) are read when they are used.
import { languages, textIn } from './texts.js';
import { element } from './dom.js';

const root = document.documentElement;
const listeners = new Set();

export function language() {
  return languages.includes(root.lang) ? root.lang : 'en';
}

export function text(key, ...values) {
  return textIn(language(), key, ...values);
}

// A text in both languages ({ en, bg }), as two elements of which the page
// shows one.
export function both(texts) {
  const fragment = document.createDocumentFragment();
  for (const lang of languages) fragment.append(element('span', { class: lang, lang, text: texts[lang] }));
  return fragment;
}

// One of the page's texts in both languages.
export function say(key, ...values) {
  return both(Object.fromEntries(languages.map((lang) => [lang, textIn(lang, key, ...values)])));
}

export function onLanguageChange(listener) {
  listeners.add(listener);
  return () => listeners.delete(listener);
}

export function setLanguage(lang) {
  if (!languages.includes(lang) || lang === language()) return;
  root.lang = lang;
  try {
    localStorage.setItem('language', lang);
  } catch {
    // Storage refused (a private window): the choice lasts for this page.
  }
  for (const listener of listeners) listener(lang);
}
