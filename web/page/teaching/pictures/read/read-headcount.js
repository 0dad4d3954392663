// headcount: the four counts typed (U, A, B, APB) and the D the program found,
// pass by pass. The program never writes the counts back, so they are taken
// from the lines typed, in the order its prompts took them: a prompt followed
// by an error took one word and dropped the rest of its line; a prompt
// followed by the next one took one word as its value; the yes/no question
// took one word. A prompt with nothing after it yet has taken nothing.
export const picture = 'counts';

const events = /Wywedete stojnost za (U|A|B|APB)= |Greshka[^\n]*|Broj elementi w dopylnenieto D=(-?\d+)\r?\n|She wywevdate li drugi danni<y\/n>: /g;

// The words typed, each with the number of its line.
function wordsOf(typed) {
  return typed.split('\n').flatMap((line, at) => (line.match(/\S+/g) ?? []).map((word) => ({ word, line: at })));
}

export function read(text, { typed = '' } = {}) {
  const words = wordsOf(typed);
  const found = [...text.matchAll(events)];
  const passes = [];
  let counts = {};
  for (let i = 0; i < found.length; i++) {
    const [event, prompt, d] = found[i];
    if (d !== undefined) {
      const { U, A, B, APB } = counts;
      if ([U, A, B, APB].every((n) => n !== undefined)) passes.push({ U, A, B, APB, D: Number(d) });
      counts = {};
      continue;
    }
    const asks = prompt !== undefined || event.startsWith('She');
    const after = found[i + 1];
    if (!asks || !after) continue;
    const taken = words.shift();
    if (!taken) break;
    if (after[0].startsWith('Greshka')) {
      while (words.length > 0 && words[0].line === taken.line) words.shift();
    } else if (prompt !== undefined) {
      counts[prompt] = Number(taken.word);
    }
  }
  return { passes };
}

// The regions drawn (A−APB, APB, B−APB and D outside) split U only where
// D = U − (A + B − APB): a D worked out otherwise, or counts the program took
// other than as typed, would be drawn as a split the program never made.
export function recognises({ passes }) {
  return passes.every(({ U, A, B, APB, D }) => D === U - (A + B - APB));
}

// Counts that no two sets could have: the picture says so instead.
export function possible({ U, A, B, APB, D }) {
  return [U, A, B, APB, D].every((n) => n >= 0) && APB <= A && APB <= B && A <= U && B <= U;
}
