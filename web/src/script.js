// Loads a classic script (a program's loader, the terminal's library) by
// adding it to the page; the promise settles when it has run or has failed.
// A failed script is not remembered: asking again fetches it again.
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
