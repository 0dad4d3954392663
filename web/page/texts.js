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

// The web app manifest's (written by site/finish.mjs): the site's name on a
// phone's home screen, with the Bulgarian first, as the course is Bulgarian.
export const manifestTexts = {
  en: { name: 'Sets and arrays', description: 'Ten console exercises on sets and arrays' },
  bg: { name: 'Множества и масиви', shortName: 'Множества', description: 'Десет конзолни упражнения върху множества и масиви' },
};

// The released site's downloads page (written when the release is made, by
// site/downloads.mjs; the page's script never shows it): its own words, and
// what it says of each package, whose name holds the version.
export const downloadTexts = {
  en: {
    title: (version) => `Download the exercises, version ${version}`,
    description: (version) => `The ten console exercises, version ${version}, for Windows, Linux and as one web page.`,
    intro:
      'The same ten programs, to run without this site. Check a download against its SHA-256 sum ' +
      'with <code>sha256sum FILE</code> (Linux) or <code>certutil -hashfile FILE SHA256</code> (Windows).',
    columns: ['file', 'size', 'how to start it', 'SHA-256'],
    units: { bytes: 'bytes', kilo: 'kB', mega: 'MB' },
    decimalPoint: '.',
    link: '<a href="downloads.html">Download the programs</a> for Windows or Linux, or this site as one file.',
    windows: {
      what: 'Windows (64-bit): the ten programs',
      start: () => [
        'Unpack the whole zip into a folder of its own, then double-click a program, for example anyof.exe.',
        'Nothing is installed; each program ends with a pause, so its window stays open until a key.',
      ],
    },
    debian: {
      what: 'Debian and Ubuntu (64-bit): a package',
      start: (version) => [
        `Install it with <code>sudo apt install ./setexercises_${version}_amd64.deb</code>,`,
        'then type a program\u2019s name in a terminal, for example <code>anyof</code> (<code>man anyof</code> tells more).',
      ],
    },
    linux: {
      what: 'Any Linux (64-bit): an archive',
      start: (version) => [
        `Unpack it anywhere: <code>tar -xzf setexercises-${version}-linux-x86_64.tar.gz</code>,`,
        `then start a program in a terminal: <code>setexercises-${version}-linux-x86_64/bin/anyof</code>.`,
      ],
    },
    oneFile: {
      what: 'This web page in one file, for a USB stick or an e-mail',
      start: () => [
        'Save it anywhere and open it with a double-click: it runs in the browser.',
        'It needs no server and no network, and holds all ten programs and their sources.',
      ],
    },
    webSite: {
      what: 'This site, to publish on a web host of your own',
      start: (version) => [
        `Unpack it: <code>tar -xzf setexercises-${version}-web.tar.gz</code>, and copy the folder ` +
          'to any static web host, with the other files of this page beside its <code>index.html</code>.',
        'Its SHA-256 sum is in SHA256SUMS, made after it.',
      ],
    },
    sums: {
      what: 'The SHA-256 sums of every other file here',
      start: () => [
        'Put it beside the files you downloaded and check them all with <code>sha256sum -c --ignore-missing SHA256SUMS</code>.',
      ],
    },
  },
  bg: {
    title: (version) => `Изтеглете упражненията, версия ${version}`,
    description: (version) => `Десетте конзолни упражнения, версия ${version}, за Windows, Linux и като една уеб страница.`,
    intro:
      'Същите десет програми, за работа без този сайт. Проверете изтегления файл по сумата му SHA-256 ' +
      'с <code>sha256sum ФАЙЛ</code> (Linux) или <code>certutil -hashfile ФАЙЛ SHA256</code> (Windows).',
    columns: ['файл', 'размер', 'как се стартира', 'SHA-256'],
    units: { bytes: 'байта', kilo: 'кБ', mega: 'МБ' },
    decimalPoint: ',',
    link: '<a href="downloads.html">Изтеглете програмите</a> за Windows или Linux, или този сайт като един файл.',
    windows: {
      what: 'Windows (64-битов): десетте програми',
      start: () => [
        'Разархивирайте целия zip в отделна папка и щракнете два пъти върху програма, например anyof.exe.',
        'Нищо не се инсталира; всяка програма завършва с пауза, така че прозорецът ѝ остава отворен до натискане на клавиш.',
      ],
    },
    debian: {
      what: 'Debian и Ubuntu (64-битов): пакет',
      start: (version) => [
        `Инсталирайте го с <code>sudo apt install ./setexercises_${version}_amd64.deb</code>,`,
        'после напишете името на програма в терминал, например <code>anyof</code> (<code>man anyof</code> казва повече).',
      ],
    },
    linux: {
      what: 'Всеки Linux (64-битов): архив',
      start: (version) => [
        `Разархивирайте го където и да е: <code>tar -xzf setexercises-${version}-linux-x86_64.tar.gz</code>,`,
        `после стартирайте програма в терминал: <code>setexercises-${version}-linux-x86_64/bin/anyof</code>.`,
      ],
    },
    oneFile: {
      what: 'Тази уеб страница в един файл, за флашка или имейл',
      start: () => [
        'Запазете го където и да е и го отворете с двойно щракване: работи в браузъра.',
        'Не му трябват сървър и мрежа, и съдържа всичките десет програми и кода им.',
      ],
    },
    webSite: {
      what: 'Този сайт, за публикуване на ваш собствен уеб хостинг',
      start: (version) => [
        `Разархивирайте го: <code>tar -xzf setexercises-${version}-web.tar.gz</code>, и копирайте папката ` +
          'на какъвто и да е статичен уеб хостинг, с другите файлове от тази страница до <code>index.html</code>.',
        'Сумата му SHA-256 е в SHA256SUMS, направен след него.',
      ],
    },
    sums: {
      what: 'Сумите SHA-256 на всички други файлове тук',
      start: () => [
        'Сложете го до изтеглените файлове и ги проверете с <code>sha256sum -c --ignore-missing SHA256SUMS</code>.',
      ],
    },
  },
};

// The text of `key` in `language`, with its blanks filled in.
export function textIn(language, key, ...values) {
  const entry = texts[language][key];
  if (entry === undefined) throw new Error(`no text ${key}`);
  return typeof entry === 'function' ? entry(...values) : entry;
}
