// Every word the page itself says, in its two languages. The build writes the
// static ones into the HTML (both, one hidden by the style sheet); the script
// takes the rest from here. A text with something to fill in is a function.
// What the programs write is theirs and never passes through this table.
export const languages = ['en', 'bg'];

const texts = {
  en: {
    siteTitle: 'Sets and arrays: ten console exercises',
    siteDescription:
      'Ten small C++ console programs on sets and arrays, run in the browser with their sources beside them.',
    intro:
      'Ten small console programs, each the model solution of a classroom exercise. ' +
      'Choose one to hold its dialogue in a terminal, as at a console, and read its C++ sources.',
    columnProgram: 'program',
    columnExercise: 'the exercise',
    columnTalks: 'talks in',
    talksEnglish: 'English',
    talksCyrillic: 'Bulgarian, in Cyrillic',
    talksLatin: 'Bulgarian, in Latin letters',
    otherLanguage: 'Български', // the language switch, on the English page
    allPrograms: '\u2190 All programs',
    loading: 'Loading the program\u2026',
    noScript: 'The exercises run in the page itself, so it needs JavaScript.',
    runAgain: 'Run again',
    stop: 'Stop',
    backToList: 'Back to the list',
    hintKeys: 'Ctrl-D on an empty line ends the input. Tab and Shift+Tab leave the terminal.',
    hintPhone: 'Type each answer in the field under the terminal; Enter hands it to the program.',
    sources: 'The sources',
    sourcesFailed: 'The sources could not be downloaded.',
    answer: 'Your answer',
    enter: 'Enter',
    continue: 'Continue',
    endOfInput: 'End of input',
    smaller: 'Smaller text',
    larger: 'Larger text',
    fullScreen: 'Full screen',
    leaveFullScreen: 'Leave full screen',
    terminalInput: 'Terminal: type the answer and press Enter',
    outputLog: 'What the program wrote',
    picture: 'The result as a picture',
    downloadFailed: (name) => `${name} could not be downloaded. Check the connection and try again.`,
    tryAgain: 'Try again',
    ended: (name) => ` ${name} has ended. Press Enter to run it again, or Esc to go back to the list. `,
    endedPhone: (name) => ` ${name} has ended. Enter in the answer field runs it again. `,
    stopped: (name) => ` ${name} was stopped. Press Enter to run it again, or Esc to go back to the list. `,
    stoppedPhone: (name) => ` ${name} was stopped. Enter in the answer field runs it again. `,
    failed: (name, error) => ` ${name} stopped with an error: ${error} `,
    newVersion: 'A new version of these exercises is ready.',
    loadNewVersion: 'Load the new version',
    timedWait: 'The program is running\u2026',
    unknownProgram: (name) => `There is no program \u201c${name}\u201d.`,
    unknownProgramClose: (name) => [`There is no program \u201c${name}\u201d \u2014 perhaps `, '?'],
    saveRun: 'Save the dialogue',
    copyRun: 'Copy the dialogue',
    copied: 'Copied.',
    notCopied: 'The browser did not allow copying.',
    drawLink: 'The link to this draw (the same numbers for everyone who types the same answers):',
    copyDrawLink: 'Copy the link',
    waitingAt: (file, line) => `${file}, line ${line}`,
    waitingAtLabel: 'The program waits at',
    tableTooWide: (columns) =>
      `This table does not fit in ${columns} columns, so its rows wrap. Turned sideways, the phone fits 80.`,
  },
  bg: {
    siteTitle: 'Множества и масиви: десет конзолни упражнения',
    siteDescription:
      'Десет малки конзолни програми на C++ за множества и масиви, които работят в браузъра, ' +
      'с изходния си код до тях.',
    intro:
      'Десет малки конзолни програми, всяка от тях примерно решение на упражнение от часа. ' +
      'Изберете една, за да водите диалога ѝ в терминал, както в конзола, и да прочетете ' +
      'изходния ѝ код на C++.',
    columnProgram: 'програма',
    columnExercise: 'упражнението',
    columnTalks: 'говори на',
    talksEnglish: 'английски',
    talksCyrillic: 'български, на кирилица',
    talksLatin: 'български, на латиница',
    otherLanguage: 'English', // the language switch, on the Bulgarian page
    allPrograms: '\u2190 Всички програми',
    loading: 'Програмата се зарежда\u2026',
    noScript: 'Упражненията работят в самата страница, затова тя има нужда от JavaScript.',
    runAgain: 'Стартирай отново',
    stop: 'Спри',
    backToList: 'Обратно към списъка',
    hintKeys: 'Ctrl-D на празен ред завършва входа. Tab и Shift+Tab излизат от терминала.',
    hintPhone: 'Пишете всеки отговор в полето под терминала; Enter го предава на програмата.',
    sources: 'Изходният код',
    sourcesFailed: 'Изходният код не можа да се изтегли.',
    answer: 'Вашият отговор',
    enter: 'Въведи',
    continue: 'Продължи',
    endOfInput: 'Край на входа',
    smaller: 'По-малък текст',
    larger: 'По-голям текст',
    fullScreen: 'Цял екран',
    leaveFullScreen: 'Изход от цял екран',
    terminalInput: 'Терминал: напишете отговора и натиснете Enter',
    outputLog: 'Какво написа програмата',
    picture: 'Резултатът като картина',
    downloadFailed: (name) =>
      `Програмата ${name} не можа да се изтегли. Проверете връзката и опитайте отново.`,
    tryAgain: 'Опитай отново',
    ended: (name) =>
      ` Програмата ${name} приключи. Натиснете Enter, за да я стартирате отново, ` +
      'или Esc, за да се върнете към списъка. ',
    endedPhone: (name) => ` Програмата ${name} приключи. Enter в полето за отговор я стартира отново. `,
    stopped: (name) =>
      ` Програмата ${name} е спряна. Натиснете Enter, за да я стартирате отново, ` +
      'или Esc, за да се върнете към списъка. ',
    stoppedPhone: (name) => ` Програмата ${name} е спряна. Enter в полето за отговор я стартира отново. `,
    failed: (name, error) => ` Програмата ${name} спря с грешка: ${error} `,
    newVersion: 'Готова е нова версия на упражненията.',
    loadNewVersion: 'Зареди новата версия',
    timedWait: 'Програмата работи\u2026',
    unknownProgram: (name) => `Няма програма \u201e${name}\u201c.`,
    unknownProgramClose: (name) => [`Няма програма \u201e${name}\u201c \u2014 може би `, '?'],
    saveRun: 'Запази диалога',
    copyRun: 'Копирай диалога',
    copied: 'Копирано.',
    notCopied: 'Браузърът не позволи копиране.',
    drawLink: 'Връзка към това теглене (същите числа за всеки, който въведе същите отговори):',
    copyDrawLink: 'Копирай връзката',
    waitingAt: (file, line) => `${file}, ред ${line}`,
    waitingAtLabel: 'Програмата чака на',
    tableTooWide: (columns) =>
      `Таблицата не се побира в ${columns} колони и редовете ѝ се пренасят. Завъртете телефона: настрани се побират 80.`,
  },
};

// The text of `key` in `language`, with its blanks filled in.
export function textIn(language, key, ...values) {
  const entry = texts[language][key];
  if (entry === undefined) throw new Error(`no text ${key}`);
  return typeof entry === 'function' ? entry(...values) : entry;
}
