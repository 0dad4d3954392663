// A program's sources, highlighted when the site was built: one fragment of
// HTML per program, fetched when its page opens.
import { element } from './dom.js';
import { say } from './language.js';
import { siteFile } from './files.js';

export async function showSources(program, section) {
  try {
    const response = await fetch(siteFile(`sources/${program.name}.html`));
    if (!response.ok) throw new Error(`${response.status}`);
    const html = await response.text();
    const files = document.createElement('div');
    files.innerHTML = html;
    section.append(...files.childNodes);
    section.dataset.complete = '';
  } catch {
    const retry = element('button', { type: 'button' }, say('tryAgain'));
    const fault = element('div', { class: 'fault', role: 'alert' }, element('p', {}, say('sourcesFailed')), retry);
    retry.addEventListener('click', () => {
      fault.remove();
      showSources(program, section);
    });
    section.append(fault);
  }
}
