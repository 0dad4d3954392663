// Where the workbench's files are: the site's compiler folder, and the cache
// of this page's own that keeps them once downloaded (apart from the site's
// cache, which the service worker replaces with every version of the site;
// the compiler changes only with its own version).
export const cacheName = 'workbench-compiler';
export const compilerFolder = 'compiler/';
export const manifestFile = `${compilerFolder}workbench.json`;

// The address whose workbench is to open again after the reload that
// isolates the page (compiler-panel.js, edit-button.js), for this tab only.
export const reopenKey = 'workbench-reopen';
