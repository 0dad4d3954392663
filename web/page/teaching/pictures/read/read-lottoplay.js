// lottoplay: the series generated, the series sorted (as printed) and the
// lucky numbers found (a number whose first three digits add up to what its
// last three do), each as the menu's choices printed them, and whether the
// sorted list and the lucky ones' count have ended. A new series replaces
// the one before.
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
      // A screen shown again speaks for itself, so far as it has gone.
      if (end < 0) delete current.sortedEnded;
      else current.sortedEnded = true;
    } else if (screen.startsWith('Извеждане')) {
      current.lucky = [...screen.matchAll(/Числото\[(\d+)\]= (\d+) е щастливо!/g)].map((m) => Number(m[2]));
      const count = screen.match(/Броят на щастливите числа е: (\d+)\s/);
      if (count) current.luckyCount = Number(count[1]);
      else delete current.luckyCount;
    }
  }
  return { series };
}

const digitSum = (digits) => [...digits].reduce((sum, d) => sum + Number(d), 0);
function isLucky(n) {
  const six = String(n).padStart(6, '0');
  return digitSum(six.slice(0, 3)) === digitSum(six.slice(3));
}

const ascending = (values) => [...values].sort((a, b) => a - b);
const isStartOf = (part, whole) => part.length <= whole.length && part.every((v, i) => v === whole[i]);

// The line runs 0..999999, the series sorted beneath it as printed and the
// lucky ones marked: so every number generated lies on the line, the sorted
// list is the series in ascending order (all of it once it has ended), and
// the lucky ones are lucky numbers of the series (all of them, as many as
// the program counted, once it has said how many).
export function recognises({ series }) {
  return series.every(({ generated, sorted, sortedEnded, lucky, luckyCount }) => {
    if (generated.some((n) => n > 999999)) return false;
    const inOrder = ascending(generated);
    if (sorted && (!isStartOf(sorted, inOrder) || (sortedEnded && sorted.length !== inOrder.length))) return false;
    if (!lucky) return true;
    const all = ascending(generated.filter(isLucky));
    const found = ascending(lucky);
    // Each found among all of them, as often as there: both sorted, a walk
    // through `all` meets each of `found` in turn.
    let at = 0;
    const among = found.every((n) => {
      while (at < all.length && all[at] < n) at++;
      return all[at++] === n;
    });
    return among && (luckyCount === undefined || (luckyCount === lucky.length && lucky.length === all.length));
  });
}
