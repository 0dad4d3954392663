// The workbench's look, added to the page when it first opens: its code
// comes only then, and so does its style (the page's own style is in the
// page, for its first paint, and carries none of this).
const css = `
.sources.editing > h3, .sources.editing > pre, .sources.editing > .edit-offer { display: none; }
.workbench { margin: 0.5rem 0 1rem; }
.workbench button { min-height: 44px; min-width: 44px; }
.workbench .compile-run { font-weight: bold; }
.compiler, .build-report { margin: 0.5rem 0; }
.compiler-progress { width: 100%; height: 1rem; }
.build-report[data-state="failed"] .build-said { color: #a40000; font-weight: bold; }
.build-log { background: #fefefe; border: 1px solid #d0d7de; padding: 0.5rem; margin: 0.3rem 0;
  white-space: pre-wrap; overflow-wrap: anywhere; max-height: 16em; overflow-y: auto; font-size: 0.85rem; }
.build-log:focus-visible { outline: 3px solid #0b57d0; outline-offset: 2px; }
/* The comparison: side by side where there is room, one under the other on
   a phone; a differing line carries a sign and a rule, not a colour alone. */
.compare { margin: 0.5rem 0; }
.compare-said { font-weight: bold; }
.compare-sides { display: grid; grid-template-columns: 1fr 1fr; gap: 0.5rem; }
.compare-side { min-width: 0; }
.compare-side h3 { font-size: 1rem; margin: 0.3rem 0; }
.compare-lines { list-style: none; margin: 0; padding: 0.3rem; border: 1px solid #d0d7de; background: #fefefe;
  max-height: 24em; overflow: auto; font-size: 0.85rem; }
.compare-lines li { white-space: pre-wrap; overflow-wrap: anywhere; padding-left: 1.4em; text-indent: -1.4em; }
.compare-lines li::before { content: ""; display: inline-block; width: 1.4em; }
.compare-lines li.differs::before { display: none; }
.compare-sign { display: inline-block; width: 1.4em; text-indent: 0; font-weight: bold; }
.compare-lines li.differs { background: #fff4ce; border-left: 3px solid #8a5a00; }
.compare-lines li.differs code { text-decoration: underline; }
@media (max-width: 40rem) { .compare-sides { grid-template-columns: 1fr; } }
`;

let added = false;

export function addStyle() {
  if (added) return;
  added = true;
  const style = document.createElement('style');
  style.dataset.part = 'workbench';
  style.textContent = css;
  document.head.append(style);
}
