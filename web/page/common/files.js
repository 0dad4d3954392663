// Every file the page fetches or injects while it runs is named through here:
// a finished site may map a plain name to another (a hashed name, or the
// content itself), and what it does not map is fetched as it is.
export function siteFile(path) {
  return window.siteFiles?.[path] ?? path;
}

// The list is this page with no program named: its own path, not "./", which
// for a page opened from a file (the one-file page) is the folder around it.
export const listAddress = () => location.pathname;
