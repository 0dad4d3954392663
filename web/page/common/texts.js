// Every word the page itself says, in its two languages. The build writes the
// static ones into the HTML (both, one hidden by the style sheet); the script
// takes the rest from here. A text with something to fill in is a function.
// What the programs write is theirs and never passes through this table.
export const languages = ['en', 'bg'];

// A line of a program's dialogue, quoted, in a sentence: one there is none
// of, and one of spaces alone, which quotes would leave unheard, said in
// words.
const lineSaid = (line, { none, empty, open, close }) =>
  line === null ? none : line.trim() === '' ? empty : `${open}${line}${close}`;
const lineEn = { none: 'nothing more', empty: 'an empty line', open: '\u201c', close: '\u201d' };
const lineBg = { none: 'нищо повече', empty: 'празен ред', open: '\u201e', close: '\u201c' };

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
    pictureOutputChanged: 'The output has changed, so no picture is drawn.',
    downloadFailed: (name) => `${name} could not be downloaded. Check the connection and try again.`,
    workerStopped: 'the worker it ran in stopped',
    startFailed: (name, error) =>
      `${name}, as compiled here, could not be started${error ? ` (${error})` : ''}. Try again, or compile it again.`,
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
    // The workbench: the program's files edited, compiled in the page, run.
    edit: 'Edit and run the code',
    editOnTheSite:
      'Editing the code and running it is done on the site itself (./run web, or the site on a web host), ' +
      'not in this one-file page: the compiler is too large to come with it.',
    compileAndRun: 'Compile and run',
    backToModel: 'Back to the model solution',
    downloadChanged: 'Download the changed files',
    closeEditor: 'Close the editor',
    // The edited build's dialogue beside the model solution's (compare.js).
    compareWithModel: 'Compare with the model solution',
    compareRunning: 'Running the model solution with the same clock and the same answers\u2026',
    compareYours: 'Your build',
    compareModel: 'The model solution',
    compareDiffers: 'differs: ',
    compareSame: (lines) => `The same dialogue: all ${lines} lines are as the model solution\u2019s.`,
    compareFirstDiffers: (line, yours, model, count) =>
      `The first difference is on line ${line}: your build wrote ${lineSaid(yours, lineEn)}, ` +
      `the model solution ${lineSaid(model, lineEn)}. ` +
      `${count === 1 ? 'That line alone differs' : `${count} lines differ in all`}, marked \u2260.`,
    compareFailed: 'The model solution could not be started here: its program could not be downloaded.',
    // A link that carries the changed files (share.js), and what opening one
    // says.
    shareLink: 'Copy a link to this code',
    shareAddress: 'The link to this code',
    shareNothing: 'Nothing is changed yet: the program\u2019s own page is the link to its code.',
    shareCopied: (length) => `Copied: a link of ${length} characters. It holds the changed files themselves.`,
    shareNotCopied: (length) =>
      `The browser did not allow copying the link (${length} characters): select it in the field and copy it.`,
    shareTooLong: (length) =>
      `This link is ${length} characters long, and chat apps cut messages after 2,000: send the changed files instead.`,
    sharedFromLink: 'These files came from a link. The model solution runs until you compile them.',
    sharedOwnApart:
      'Your own changes to this program are kept apart, as they were; changes made to the link\u2019s files ' +
      'are kept only once you keep the files as yours.',
    keepShared: 'Keep the link\u2019s files in place of my changes',
    backToOwn: 'Back to my own changes',
    sharedLink_damaged:
      'This link\u2019s code is damaged (cut short or altered), so the model solution is shown. ' +
      'Ask for the whole link again. Your own changes are as they were.',
    sharedLink_noProgram: 'The code this link carries is for that program, so none was opened.',
    sharedLink_notItsFile:
      'This link carries a file that is not one of this program\u2019s, so the model solution is shown. ' +
      'Your own changes are as they were.',
    sharedLink_notText:
      'This link\u2019s code is not text (UTF-8), so the model solution is shown. Your own changes are as they were.',
    sharedLink_tooLarge: (kb) =>
      `This link\u2019s code would unpack to more than ${kb} KB, far more than a program here, ` +
      'so the model solution is shown. Your own changes are as they were.',
    compilerSize: (mb) =>
      `To compile in the page, this browser downloads the compiler once: ${mb} MB. ` +
      'It is then kept here, also for use without a network.',
    downloadCompiler: (mb) => `Download the compiler (${mb} MB)`,
    compilerPreparing: 'Preparing the compiler\u2026',
    compilerDownloading: (done, total) => `Downloading the compiler: ${done} of ${total} MB\u2026`,
    compilerReady: 'The compiler is ready. It is kept in this browser, also for use without a network.',
    removeCompiler: 'Remove the compiler',
    compilerRemoved: 'The compiler was removed from this browser.',
    compilerFailed_network: 'The compiler could not be downloaded. Check the connection and try again.',
    compilerFailed_missing: (file) =>
      `The site did not send a file of the compiler (${file}). Try again later; the model solutions still run here.`,
    compilerFailed_memory:
      'The compiler ran out of memory in this tab. Close other tabs or programs and try again.',
    compilerFailed_room: 'This browser has no room left to keep the compiler. Free some space and try again.',
    compilerFailed_other: (what) => `The compiler could not be started in this browser: ${what}`,
    deviceTooSmall: (gb) =>
      `This device does not have the memory the compiler needs (${gb} GB). The model solutions still run here.`,
    workbenchReload: 'To run a compiled program, the page must be loaded again once.',
    reload: 'Load the page again',
    workbenchNotHere:
      'Programs compiled in the page can run only on a site served over HTTPS or by ./run web.',
    compiling: 'Compiling\u2026',
    built: 'Compiled. The changed program runs in the terminal.',
    builtWithWarnings: 'Compiled with warnings, marked in the code. The changed program runs in the terminal.',
    compileFailed: 'The compiler found errors, marked in the code. The previous build still runs.',
    linkFailed: (names) =>
      `The program does not link: ${names} is used but never defined. The previous build still runs.`,
    tooMuchOutput: (mb) => `it wrote more than ${mb} MB, so the page stopped it`,
    // Each of the compiler's messages in the build's report.
    messageError: 'Error:',
    messageWarning: 'Warning:',
    messageAt: (file, line) => `${file}, line ${line}:`,
    compilerWords: 'The compiler\u2019s own words',
    // The editor of a program's files, and the names it gives CodeMirror's
    // own words (its "phrases").
    editorFiles: 'The program\u2019s files',
    codeOf: (file) => `Code of ${file}`,
    fileHasErrors: 'has errors',
    fileHasWarnings: 'has warnings',
    editorKeys:
      'Tab and Shift+Tab leave the code; Ctrl+] and Ctrl+[ indent. Ctrl+Z undoes, Ctrl+Y redoes. ' +
      'F8 goes to the next message of the compiler, Ctrl+Shift+M lists them.',
    compilerMessages: 'The compiler\u2019s messages',
    noCompilerMessages: 'No messages',
    closeMessages: 'close',
    selectionDeleted: 'Selection deleted',
    controlCharacter: 'Control character',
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
    pictureOutputChanged: 'Изходът е променен, затова картина не се рисува.',
    downloadFailed: (name) =>
      `Програмата ${name} не можа да се изтегли. Проверете връзката и опитайте отново.`,
    workerStopped: 'фоновата нишка, в която работеше, спря',
    startFailed: (name, error) =>
      `Програмата ${name}, компилирана тук, не можа да се стартира${error ? ` (${error})` : ''}. ` +
      'Опитайте отново или я компилирайте пак.',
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
    edit: 'Промени и пусни кода',
    editOnTheSite:
      'Кодът се променя и пуска в самия сайт (./run web или сайтът на уеб сървър), ' +
      'а не в тази страница от един файл: компилаторът е твърде голям, за да е в нея.',
    compileAndRun: 'Компилирай и пусни',
    backToModel: 'Обратно към образцовото решение',
    downloadChanged: 'Изтегли променените файлове',
    closeEditor: 'Затвори редактора',
    compareWithModel: 'Сравни с образцовото решение',
    compareRunning: 'Образцовото решение се пуска със същия часовник и същите отговори\u2026',
    compareYours: 'Вашата програма',
    compareModel: 'Образцовото решение',
    compareDiffers: 'различен: ',
    compareSame: (lines) => `Същият диалог: всичките ${lines} реда са като тези на образцовото решение.`,
    compareFirstDiffers: (line, yours, model, count) =>
      `Първата разлика е на ред ${line}: вашата програма е написала ${lineSaid(yours, lineBg)}, ` +
      `образцовото решение ${lineSaid(model, lineBg)}. ` +
      (count === 1 ? 'Само този ред е различен, отбелязан с \u2260.' : `Различни са ${count} реда, отбелязани с \u2260.`),
    compareFailed: 'Образцовото решение не можа да се пусне тук: програмата му не можа да се изтегли.',
    shareLink: 'Копирай връзка към този код',
    shareAddress: 'Връзката към този код',
    shareNothing: 'Още нищо не е променено: връзката към кода е самата страница на програмата.',
    shareCopied: (length) => `Копирано: връзка от ${length} знака. В нея са самите променени файлове.`,
    shareNotCopied: (length) =>
      `Браузърът не позволи връзката да се копира (${length} знака): изберете я в полето и я копирайте.`,
    shareTooLong: (length) =>
      `Тази връзка е дълга ${length} знака, а чатовете режат съобщенията след 2000: изпратете променените файлове.`,
    sharedFromLink: 'Тези файлове дойдоха от връзка. Образцовото решение работи, докато не ги компилирате.',
    sharedOwnApart:
      'Вашите собствени промени в тази програма са запазени настрана, каквито бяха; промените във файловете ' +
      'от връзката се пазят едва щом ги запазите като свои.',
    keepShared: 'Запази файловете от връзката вместо моите промени',
    backToOwn: 'Обратно към моите промени',
    sharedLink_damaged:
      'Кодът в тази връзка е повреден (отрязан или променен), затова е показано образцовото решение. ' +
      'Поискайте цялата връзка отново. Вашите промени са каквито бяха.',
    sharedLink_noProgram: 'Кодът в тази връзка е за тази програма, затова не беше отворен.',
    sharedLink_notItsFile:
      'Тази връзка носи файл, който не е от файловете на програмата, затова е показано образцовото решение. ' +
      'Вашите промени са каквито бяха.',
    sharedLink_notText:
      'Кодът в тази връзка не е текст (UTF-8), затова е показано образцовото решение. Вашите промени са каквито бяха.',
    sharedLink_tooLarge: (kb) =>
      `Кодът в тази връзка би се разпаковал до повече от ${kb} KB, много повече от която и да е програма тук, ` +
      'затова е показано образцовото решение. Вашите промени са каквито бяха.',
    compilerSize: (mb) =>
      `За да компилира в страницата, браузърът изтегля компилатора веднъж: ${mb} MB. ` +
      'После той се пази тук, и за работа без мрежа.',
    downloadCompiler: (mb) => `Изтегли компилатора (${mb} MB)`,
    compilerPreparing: 'Компилаторът се подготвя\u2026',
    compilerDownloading: (done, total) => `Компилаторът се изтегля: ${done} от ${total} MB\u2026`,
    compilerReady: 'Компилаторът е готов. Пази се в този браузър, и за работа без мрежа.',
    removeCompiler: 'Премахни компилатора',
    compilerRemoved: 'Компилаторът е премахнат от този браузър.',
    compilerFailed_network: 'Компилаторът не можа да се изтегли. Проверете връзката и опитайте отново.',
    compilerFailed_missing: (file) =>
      `Сайтът не изпрати файл на компилатора (${file}). Опитайте отново по-късно; образцовите решения работят и тук.`,
    compilerFailed_memory:
      'Паметта в този раздел не стигна на компилатора. Затворете други раздели или програми и опитайте отново.',
    compilerFailed_room: 'В браузъра няма място за компилатора. Освободете място и опитайте отново.',
    compilerFailed_other: (what) => `Компилаторът не можа да се стартира в този браузър: ${what}`,
    deviceTooSmall: (gb) =>
      `Това устройство няма паметта, нужна на компилатора (${gb} GB). Образцовите решения работят и тук.`,
    workbenchReload: 'За да се пусне компилирана програма, страницата трябва да се зареди още веднъж.',
    reload: 'Зареди страницата отново',
    workbenchNotHere:
      'Компилирани в страницата програми се пускат само в сайт през HTTPS или през ./run web.',
    compiling: 'Компилира се\u2026',
    built: 'Компилирано. Променената програма работи в терминала.',
    builtWithWarnings: 'Компилирано с предупреждения, отбелязани в кода. Променената програма работи в терминала.',
    compileFailed: 'Компилаторът намери грешки, отбелязани в кода. Предишната версия още работи.',
    linkFailed: (names) =>
      `Програмата не се свързва: ${names} се използва, но никъде не е дефинирано. Предишната версия още работи.`,
    tooMuchOutput: (mb) => `изведе повече от ${mb} MB, затова страницата я спря`,
    messageError: 'Грешка:',
    messageWarning: 'Предупреждение:',
    messageAt: (file, line) => `${file}, ред ${line}:`,
    compilerWords: 'Собствените думи на компилатора',
    editorFiles: 'Файловете на програмата',
    codeOf: (file) => `Код на ${file}`,
    fileHasErrors: 'има грешки',
    fileHasWarnings: 'има предупреждения',
    editorKeys:
      'Tab и Shift+Tab излизат от кода; Ctrl+] и Ctrl+[ променят отстъпа. Ctrl+Z отменя, Ctrl+Y повтаря. ' +
      'F8 отива на следващото съобщение на компилатора, Ctrl+Shift+M ги изброява.',
    compilerMessages: 'Съобщенията на компилатора',
    noCompilerMessages: 'Няма съобщения',
    closeMessages: 'затвори',
    selectionDeleted: 'Избраното е изтрито',
    controlCharacter: 'Управляващ знак',
  },
};

// The text of `key` in `language`, with its blanks filled in.
export function textIn(language, key, ...values) {
  const entry = texts[language][key];
  if (entry === undefined) throw new Error(`no text ${key}`);
  return typeof entry === 'function' ? entry(...values) : entry;
}
