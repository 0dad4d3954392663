// What a build said, where the student looks: a sentence in the page's
// language (it compiled; it has errors, marked in the code, and the previous
// build still runs; a name that is used but never defined), and under it the
// compiler's own messages as it wrote them.
import { element } from '../common/dom.js';
import { say } from '../common/language.js';
import { severity } from './compiler/toolchain.js';

export function buildReport() {
  const sentence = element('p', { class: 'build-said' });
  const log = element('pre', { class: 'build-log', tabindex: '0', hidden: true });
  const box = element('div', { class: 'build-report', role: 'alert' }, sentence, log);
  const show = (words, messages = '') => {
    sentence.replaceChildren(...words);
    log.textContent = messages;
    log.hidden = messages === '';
    box.dataset.state = '';
  };
  return {
    element: box,
    compiling() {
      show([say('compiling')]);
      box.dataset.state = 'compiling';
    },
    // `result`: { wasm, diagnostics, log } from the compiler.
    show({ wasm, diagnostics, log: messages }) {
      const missing = [...new Set(diagnostics.filter((d) => d.missing).map((d) => d.missing))];
      const warned = diagnostics.some((d) => d.severity === severity.warning);
      if (wasm) show([say(warned ? 'builtWithWarnings' : 'built')], warned ? messages : '');
      else if (missing.length > 0) show([say('linkFailed', missing.join(', '))], messages);
      else show([say('compileFailed')], messages);
      box.dataset.state = wasm ? 'built' : 'failed';
    },
    clear() {
      show([]);
    },
  };
}
