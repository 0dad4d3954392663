// Classic scripts (a program's loader, the terminal's library): loaded by
// adding them to the page, or taken from the head, which starts them early.

// Loads `src`; the promise settles when it has run or has failed. A failed
// script is not remembered: asking again fetches it again.
export function loadScript(src) {
  return new Promise((resolve, reject) => {
    const script = document.createElement('script');
    script.src = src;
    script.onload = () => {
      script.remove();
      resolve();
    };
    script.onerror = () => {
      script.remove();
      reject(new Error(`could not load ${src}`));
    };
    document.head.append(script);
  });
}

// What the head's early loader started under window[key] while the page's
// script loaded, if `wanted` takes it: taken once, and never retried.
export function takeEarly(key, wanted = () => true) {
  const early = window[key];
  if (!early || !wanted(early)) return null;
  window[key] = null;
  return early;
}
