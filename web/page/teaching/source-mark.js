// The line of the program's own code where it waits, marked in its sources:
// the line carries aria-current and is scrolled into view inside the
// sources' own boxes once they are in sight (never the page, the terminal or
// the keyboard's focus),
// and a short note under the terminal names it, a link to it, for where the
// sources stand under the terminal. Loaded with the sources, after the first
// prompt; handed what it follows by sources.js.
const nameOf = (file) => file.slice(file.lastIndexOf('/') + 1);

// Brings `line` to the middle of each box around it that scrolls, up to and
// with `outer`.
function scrollWithin(line, outer) {
  for (let box = line.parentElement; box; box = box.parentElement) {
    const style = getComputedStyle(box);
    if (/(auto|scroll)/.test(style.overflowY) && box.scrollHeight > box.clientHeight) {
      const lineBox = line.getBoundingClientRect();
      const boxBox = box.getBoundingClientRect();
      box.scrollTop += lineBox.top - boxBox.top - (box.clientHeight - lineBox.height) / 2;
    }
    if (box === outer) break;
  }
}

// Calls the newest `bring()` given to it once `section` is in the window's
// sight (at once, in the frame after, where it is): sources out of sight,
// under the terminal on a phone, are not laid out for their mark while the
// prompt is answered, but when they come into sight. Returns
// later(bring) and stop().
function whenInSight(section) {
  let pending = null;
  let seen = false;
  const observer = new IntersectionObserver(([entry]) => {
    seen = entry.isIntersecting;
    if (seen && pending) {
      const bring = pending;
      pending = null;
      bring();
    }
  });
  observer.observe(section);
  return {
    later(bring) {
      if (seen) requestAnimationFrame(bring);
      else pending = bring;
    },
    stop: () => observer.disconnect(),
  };
}

// `onWaitingPlace(listener)`: the run's waiting place now and at every
// change (sources.js); `say`: language.js's.
export function markWaits(section, { onWaitingPlace, say }) {
  let marked = null;
  let stop = null;
  const inSight = whenInSight(section);
  const show = (place) => {
    if (!section.isConnected) {
      stop?.();
      inSight.stop();
      return;
    }
    marked?.removeAttribute('aria-current');
    marked = null;
    const note = document.querySelector('.waiting-note');
    const pre = place && [...section.querySelectorAll('pre[data-file]')].find((p) => p.dataset.file === place.file);
    const line = pre?.querySelector(`.line[data-line="${place.line}"]`);
    if (!line) {
      note?.replaceChildren();
      return;
    }
    line.setAttribute('aria-current', 'location');
    marked = line;
    inSight.later(() => {
      if (marked === line) scrollWithin(line, section);
    });
    if (!note) return;
    const link = document.createElement('a');
    link.href = `#${line.id}`;
    const label = document.createElement('span');
    label.className = 'visually-hidden';
    label.append(say('waitingAtLabel'), ' ');
    link.append(label, say('waitingAt', nameOf(place.file), place.line));
    // The address keeps naming the program: the link moves the page itself.
    link.addEventListener('click', (event) => {
      event.preventDefault();
      line.scrollIntoView({ block: 'center' });
      scrollWithin(line, section);
      pre.focus({ preventScroll: true });
    });
    note.replaceChildren(link);
  };
  stop = onWaitingPlace(show);
}
