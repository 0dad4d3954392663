// What the console commands do in the page. The program has told them apart
// and checked their values (console/commands.cpp, called by console/page.cpp)
// and hands them over as values; here they take effect: "cls" clears the
// terminal and its scrollback, "title" names the page and the heading above
// the terminal, "color" recolours the whole terminal with the Windows
// console's palette, "mode" gives it the columns asked for.
export function commandEffects(screen, heading) {
  const effects = {
    clear: () => screen.clear(),
    title(text) {
      heading.textContent = text;
      // The program's name stands in the page's heading already.
      heading.classList.toggle('console-title-plain', text === heading.dataset.name);
      document.title = text;
    },
    colour: (background, foreground) => screen.setColours(background, foreground),
    columns: (count) => screen.setColumns(count),
  };
  return (name, ...values) => effects[name](...values);
}
