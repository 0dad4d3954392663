// The compiler's messages that beginners meet most, each said again in one
// plain sentence in both of the page's languages, naming what the message
// names (the variable, the function, the token it wanted). Clang's own words
// stay beside the sentence in the report: the sentence is a way in, not a
// replacement. Nothing here touches the page, so that the tests can hold
// every row against the real compiler in Node.js.
import { severity } from './compiler/toolchain.js';
//
// A row: `id`; `message`, a pattern of clang's message (its groups are the
// names the sentence uses); `note`, when the row needs one of the notes that
// follow the message (its groups are added to the names; a row whose note
// is missing is passed over); `noteLine`, when the line of a note matching
// it is worth naming (a previous definition, an opening brace); and `en`
// and `bg`, the sentence from the names. The first row that fits is taken,
// so a narrower row stands before a wider one with the same start.

// How many arguments a function takes and a call gives: the names [the
// function (none through a pointer), how many it takes ("single", "at
// least 2"), how many the call gives ("no", "2")].
const countOf = (words) => ({ single: '1', no: '0' }[words] ?? words);
const argumentCount = {
  en: ([name, wants, given]) =>
    `${name ? `The function ${name}` : 'This function'} takes ${countOf(wants)} argument(s), but the call gives ${countOf(given)}.`,
  bg: ([name, wants, given]) =>
    `${name ? `Функцията ${name}` : 'Тази функция'} приема ${countOf(wants).replace('at least', 'поне').replace('at most', 'най-много')} ` +
    `аргумент(а), а извикването дава ${countOf(given)}.`,
};

const rows = [
  {
    id: 'missingSemicolon',
    message: /^expected ';'/,
    en: () => 'A semicolon ; is missing: the statement before this place must end with ;.',
    bg: () => 'Липсва точка и запетая ;: операторът преди това място трябва да завършва с ;.',
  },
  {
    id: 'missingBrace',
    message: /^expected '\}'$/,
    noteLine: /^to match this '\{'$/,
    en: ([line]) => `A closing brace } is missing: the { ${line ? `on line ${line} ` : ''}is never closed.`,
    bg: ([line]) => `Липсва затваряща фигурна скоба }: отворената { ${line ? `на ред ${line} ` : ''}не е затворена.`,
  },
  {
    id: 'extraBrace',
    message: /^extraneous closing brace \('\}'\)$/,
    en: () => 'This } is one too many: it closes no {. Count the braces above it.',
    bg: () => 'Тази } е излишна: тя не затваря никоя {. Пребройте скобите над нея.',
  },
  {
    id: 'expectedToken',
    message: /^expected '(.+?)'/,
    en: ([token]) => `The compiler expected ‘${token}’ here: something is missing or in the wrong order.`,
    bg: ([token]) => `Компилаторът очаква „${token}“ тук: нещо липсва или е в грешен ред.`,
  },
  {
    id: 'withoutStd',
    message: /^(?:use of undeclared identifier|unknown type name) '(\w+)'; did you mean 'std::\1'\?$/,
    en: ([name]) => `${name} is not declared here; the standard library has std::${name}: if you meant it, write std::${name}.`,
    bg: ([name]) => `${name} не е декларирано тук; стандартната библиотека има std::${name}: ако него имате предвид, пишете std::${name}.`,
  },
  {
    id: 'notInStd',
    message: /^no (?:member|template) named '(\w+)' in namespace 'std'/,
    en: ([name]) => `std::${name} is not known here: add the #include of the header that declares it.`,
    bg: ([name]) => `std::${name} не е известно тук: добавете #include на заглавния файл, който го декларира.`,
  },
  {
    id: 'misspelt',
    message: /^(?:use of undeclared identifier|unknown type name) '(\w+)'; did you mean '([\w:]+)'\?$/,
    en: ([name, meant]) => `There is no ${name}; perhaps you meant ${meant}, which is declared.`,
    bg: ([name, meant]) => `Няма ${name}; може би имате предвид ${meant}, което е декларирано.`,
  },
  {
    id: 'undeclared',
    message: /^use of undeclared identifier '(\w+)'$/,
    en: ([name]) => `${name} is used but never declared: declare it before this line, or check its spelling.`,
    bg: ([name]) => `${name} се използва, но не е декларирано: декларирайте го преди този ред или проверете как е написано.`,
  },
  {
    id: 'unknownType',
    message: /^unknown type name '(\w+)'$/,
    en: ([name]) => `${name} is not a type the compiler knows: check its spelling, or declare it (or its #include) above.`,
    bg: ([name]) => `${name} не е тип, който компилаторът познава: проверете как е написан или го декларирайте (или #include) по-горе.`,
  },
  {
    id: 'expectedExpression',
    message: /^expected expression$/,
    en: () => 'A value is missing here: a number, a name or a calculation must stand in this place.',
    bg: () => 'Тук липсва стойност: на това място трябва да стои число, име или израз.',
  },
  {
    // A call with the wrong number of arguments: clang says no function
    // fits, and its note says how many the function takes.
    id: 'argumentCount',
    message: /^no matching (?:member )?function for call to '(\w+)'$/,
    note: /requires (single|\d+|at least \d+|at most \d+) arguments?(?: '\w+')?, but (no|\d+)(?: arguments?)? (?:was|were) provided/,
    ...argumentCount,
  },
  {
    // The same, through a pointer to a function, which has no name: the
    // first group, which never matches, stands for it.
    id: 'argumentCount',
    message: /^(?:(\w+) )?too (?:many|few) arguments to function call, expected (single|at least \d+|at most \d+|\d+)(?: argument '\w+')?, have (\d+)/,
    ...argumentCount,
  },
  {
    id: 'noMatchingFunction',
    message: /^no matching (?:member )?function for call to '(\w+)'$/,
    en: ([name]) => `No function ${name} takes arguments of these types: compare the call with how ${name} is declared.`,
    bg: ([name]) => `Никоя функция ${name} не приема аргументи от тези типове: сравнете извикването с декларацията на ${name}.`,
  },
  {
    id: 'assignConst',
    message: /^cannot assign to variable '(\w+)' with const-qualified type/,
    en: ([name]) => `${name} is const: its value is given once, where it is declared, and cannot be changed.`,
    bg: ([name]) => `${name} е const: стойността му се задава веднъж, при декларацията, и не може да се променя.`,
  },
  {
    id: 'assignArray',
    message: /^array type '(.+)' is not assignable$/,
    en: ([type]) => `An array (${type}) cannot be assigned with = as a whole: copy it element by element, in a loop.`,
    bg: ([type]) => `Масив (${type}) не може да се присвои цял с =: копирайте го елемент по елемент, в цикъл.`,
  },
  {
    id: 'redefinition',
    message: /^redefinition of '(\w+)'/,
    noteLine: /^previous definition is here$/,
    en: ([name, line]) => `${name} is defined twice${line ? `: it is already defined on line ${line}` : ''}. Give one of them another name.`,
    bg: ([name, line]) => `${name} е дефинирано два пъти${line ? `: вече е дефинирано на ред ${line}` : ''}. Дайте на едното друго име.`,
  },
  {
    id: 'missingReturn',
    message: /^non-void function does not return a value/,
    en: () => 'The function promises a value but can reach its end without a return: add return with a value.',
    bg: () => 'Функцията обещава стойност, но може да стигне до края си без return: добавете return със стойност.',
  },
  {
    id: 'assignmentAsCondition',
    message: /^using the result of an assignment as a condition without parentheses$/,
    en: () => 'This condition has = , which assigns a value: to compare, write ==.',
    bg: () => 'В това условие има = , което присвоява стойност: за сравнение пишете ==.',
  },
  {
    id: 'uninitialized',
    message: /^variable '(\w+)' is (?:uninitialized when used here|used uninitialized whenever)/,
    en: ([name]) => `${name} is used before it is given a value (always, or on some path): give it one where it is declared.`,
    bg: ([name]) => `${name} се използва, преди да получи стойност (винаги или в някой случай): задайте я при декларацията.`,
  },
  {
    id: 'arrayBounds',
    message: /^array index (-?\d+) is (?:past the end|before the beginning) of the array(?: \(that has type '(.+?)'\))?/,
    en: ([index, type]) =>
      `Index ${index} is outside the array${type ? ` (${type})` : ''}: an array of n elements has the indexes 0 to n-1.`,
    bg: ([index, type]) =>
      `Индекс ${index} е извън масива${type ? ` (${type})` : ''}: масив от n елемента има индекси от 0 до n-1.`,
  },
  {
    id: 'signCompare',
    message: /^comparison of integers of different signs: '(.+?)' and '(.+?)'/,
    en: ([one, other]) =>
      `A number with a sign (${one}) is compared with one without (${other}): a negative value would turn into a huge one. Use one type for both.`,
    bg: ([one, other]) =>
      `Число със знак (${one}) се сравнява с число без знак (${other}): отрицателна стойност би станала огромна. Използвайте един тип за двете.`,
  },
  {
    id: 'unused',
    message: /^(?:unused (?:variable|parameter) '(\w+)'|variable '(\w+)' set but not used)$/,
    en: ([name, set]) => `${name ?? set} is declared but never used: remove it, or use it where it was meant to be.`,
    bg: ([name, set]) => `${name ?? set} е декларирано, но не се използва: премахнете го или го използвайте, където трябва.`,
  },
  {
    id: 'losesPart',
    message: /^implicit conversion from '(.+?)' to '(.+?)' changes value from (\S+) to (\S+)$/,
    en: ([from, to, before, after]) => `The ${from} value ${before} becomes ${after} when kept as ${to}: part of the number is lost.`,
    bg: ([from, to, before, after]) => `Стойността ${before} (${from}) става ${after}, когато се пази като ${to}: част от числото се губи.`,
  },
  {
    id: 'narrowing',
    message: /^(?:type|non-constant-expression cannot be narrowed from type) '(.+?)' (?:cannot be narrowed )?to '(.+?)'/,
    en: ([from, to]) => `A ${from} value cannot be put in ${to} inside { }: part of the number would be lost. Convert it on purpose, or change the type.`,
    bg: ([from, to]) => `Стойност от тип ${from} не може да се сложи в ${to} в { }: част от числото би се загубила. Преобразувайте я изрично или сменете типа.`,
  },
  {
    id: 'undefinedFunction',
    message: /^undefined symbol: (.+)$/,
    en: ([name]) => `${name} is declared and used, but its body is written nowhere: write it, or check that its name and parameters match.`,
    bg: ([name]) => `${name} е декларирано и използвано, но тялото му не е написано никъде: напишете го или проверете името и параметрите.`,
  },
];

// What a message not in the table is told.
const general = {
  id: 'general',
  en: () => 'The compiler did not accept this line; its own words below say why.',
  bg: () => 'Компилаторът не приема този ред; собствените му думи по-долу казват защо.',
};

// `diagnostic`: { message, ... } from the toolchain; `notes`, the notes that
// follow it. { id, names, en, bg }: the row taken, the names it captured and
// its sentence in each language.
export function explain(diagnostic, notes = []) {
  // Without the name of a warning's flag, which clang adds at the end.
  const message = diagnostic.message.replace(/ \[-W[^\]]*\]$/, '');
  for (const row of rows) {
    const match = row.message.exec(message);
    if (!match) continue;
    const names = match.slice(1);
    if (row.note) {
      const noted = notes.map((n) => row.note.exec(n.message)).find(Boolean);
      if (!noted) continue;
      names.push(...noted.slice(1));
    }
    if (row.noteLine) names.push(notes.find((n) => row.noteLine.test(n.message))?.line);
    return { id: row.id, names, en: row.en(names), bg: row.bg(names) };
  }
  return { id: general.id, names: [], en: general.en(), bg: general.bg() };
}

// The toolchain's diagnostics as the report lists them: each error and
// warning with the notes that follow it ({ diagnostic, notes }), in order.
export function entriesOf(diagnostics) {
  const entries = [];
  for (const diagnostic of diagnostics) {
    if (diagnostic.severity === severity.note) entries.at(-1)?.notes.push(diagnostic);
    else entries.push({ diagnostic, notes: [] });
  }
  return entries;
}
