// The build may rename the site's files (hashed names; data: URLs in the one-file page): window.siteFiles maps them.
export function siteFile(path) { return window.siteFiles?.[path] ?? path; }
