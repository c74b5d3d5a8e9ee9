// Before a key's way can begin: the page's one classic script, run as soon
// as it comes (async: it holds nothing back), which tells at once what
// keeps the page's modules from running at all, where a module could tell
// nothing. Most browsers refuse module scripts from a
// page opened from the disk (Firefox runs them, and the game with them),
// and every browser refuses them from a server that sends them as another
// type than JavaScript; each runs a classic script from either.
(() => {
  const kFromAFile =
    'coins must be served by a web server: this browser runs its scripts only from one, not from a file opened from the disk. ' +
    'In this folder, run  python3 -m http.server 8000  then open http://localhost:8000/ (README.txt says more).';
  const kWrongType = (file, type) =>
    `The server sends ${file} as ${type || 'a file of no type'}, not as JavaScript, so the browser does not run it: ` +
    'the server must send .js files as text/javascript.';

  // The note stands where a screen reader says it at once, in place of the
  // one that would tell a load that has not ended, later.
  const tell = (note) => {
    const told = () => {
      document.getElementById('not-loaded')?.remove();
      document.getElementById('problem').textContent = note;
    };
    if (document.readyState === 'loading') {
      document.addEventListener('DOMContentLoaded', told, { once: true });
    } else {
      told();
    }
  };

  // Opened from the disk: told once it is plain that the game will not
  // start there, its modules refused (no record after kModulesWithin) or
  // its code not loaded; a game that starts there is left to play.
  if (location.protocol === 'file:') {
    const kModulesWithin = 1000; // ms
    const since = performance.now();
    const check = setInterval(() => {
      const record = window.coins;
      if (record?.waiting) {
        clearInterval(check);
      } else if (record?.exitStatus != null || (!record && performance.now() - since > kModulesWithin)) {
        clearInterval(check);
        tell(kFromAFile);
      }
    }, 100);
    return;
  }

  // The note that shows when the game has not started after a while
  // (index.html) says the game is still loading while files come, and to
  // reload only once nothing has come for kQuiet: the last file that came
  // whole, or the last piece of the game's code (start.js marks it).
  const kQuiet = 3000; // ms
  const kStillLoading =
    'The game is still loading: its files are still coming, on a slow connection. It starts once they have come.';
  const lastArrival = () =>
    Math.max(
      Number(document.documentElement.dataset.arrived ?? 0),
      ...performance.getEntriesByType('resource').map(({ responseEnd }) => responseEnd),
    );
  let quiet = null;
  // page.js, come whole a while ago but not run (it makes the record,
  // window.coins, first thing): the browser refused it. Its type, as the
  // server sent it, from the browser's cache: another type than JavaScript
  // is the server's fault, and told so.
  const kRunWithin = 300; // ms
  let typeAsked = false;
  const askTheType = () => {
    const script = document.querySelector('script[type="module"][src*="page.js"]');
    const came = script && performance.getEntriesByName(script.src)[0];
    if (typeAsked || window.coins || !came || performance.now() - came.responseEnd < kRunWithin) {
      return;
    }
    typeAsked = true;
    fetch(script.src, { cache: 'force-cache' }).then(
      (response) => {
        const type = (response.headers.get('Content-Type') ?? '').split(';')[0];
        if (response.ok && !/javascript|ecmascript/i.test(type)) {
          tell(kWrongType('page.js', type));
        }
      },
      () => {},
    );
  };
  const follow = setInterval(() => {
    const note = document.getElementById('not-loaded');
    if (!note && document.readyState !== 'loading') {
      clearInterval(follow);
      return;
    }
    askTheType();
    const nowQuiet = performance.now() - lastArrival() > kQuiet;
    if (note && nowQuiet !== quiet) {
      quiet = nowQuiet;
      note.dataset.told ??= note.textContent;
      note.textContent = quiet ? note.dataset.told : kStillLoading;
    }
  }, 500);
})();
