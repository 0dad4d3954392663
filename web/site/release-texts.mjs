// The site's own words that the page's script never shows: its manifest's
// and the released site's downloads page's. The page's words are in
// page/common/texts.js.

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
