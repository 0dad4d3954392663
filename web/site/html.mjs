// Writing the site's HTML: text made safe for it, and templates filled in.

// Text as HTML, safe both between tags and inside an attribute's quotes.
export const escape = (text) =>
  text.replace(/[&<>"]/g, (c) => ({ '&': '&amp;', '<': '&lt;', '>': '&gt;', '"': '&quot;' })[c]);

// A template with each {{name}} replaced by values[name], as it is (HTML or
// a script's literal, already made safe by whoever gives it). A placeholder
// left without a value, or a value without its placeholder, is a mistake of
// the build, so it fails the build rather than reach a page.
export function fill(template, values, what = 'template') {
  const used = new Set();
  const filled = template.replace(/\{\{(\w+)\}\}/g, (_, name) => {
    if (!Object.hasOwn(values, name)) throw new Error(`${what}: nothing to fill {{${name}}} with`);
    used.add(name);
    return values[name];
  });
  for (const name of Object.keys(values)) {
    if (!used.has(name)) throw new Error(`${what}: no placeholder {{${name}}}`);
  }
  return filled;
}
