// lottoplay: the series generated, the series sorted (as printed) and the
// lucky numbers found (a number whose first three digits add up to what its
// last three do), each as the menu's choices printed them. A new series
// replaces the one before.
export const picture = 'series';

// Whole items only: an item is followed by what the program writes after it.
const generatedItem = /Число \[\s*(\d+)\]= (\d+)(?=\s)/g;
const sortedItem = /(?<=^|\s)(\d{1,6})(?=\s)/g;

export function read(text, { whole = false } = {}) {
  const body = whole ? text + '\n' : text;
  const series = [];
  // The screens the menu's choices draw, each after its title line.
  const screens = body.split(/(?=Генерираните лотарийни числа са:|Сортираните във възходящ ред лотарийни числа са:|Извеждане на щастливите лотарийни числа)/);
  for (const screen of screens) {
    if (screen.startsWith('Генерираните')) {
      series.push({ generated: [...screen.matchAll(generatedItem)].map((m) => Number(m[2])) });
      continue;
    }
    const current = series.at(-1);
    if (!current) continue;
    if (screen.startsWith('Сортираните')) {
      // Up to the blank line after the list, its line break kept: the last
      // number is whole once that line break stands after it.
      const list = screen.slice(screen.indexOf(':') + 1);
      const end = list.search(/\n\s*\n|Меню/);
      const numbers = end < 0 ? list : list.slice(0, end + 1);
      current.sorted = [...numbers.matchAll(sortedItem)].map((m) => Number(m[1]));
    } else if (screen.startsWith('Извеждане')) {
      current.lucky = [...screen.matchAll(/Числото\[(\d+)\]= (\d+) е щастливо!/g)].map((m) => Number(m[2]));
      const count = screen.match(/Броят на щастливите числа е: (\d+)\s/);
      if (count) current.luckyCount = Number(count[1]);
    }
  }
  return { series };
}
