// Where a file of the site is fetched from: the build may rename it (a hashed
// name on the site, a data: URL in the one-file page) and says so in siteFiles.
export function siteFile(path) { return window.siteFiles?.[path] ?? path; }
