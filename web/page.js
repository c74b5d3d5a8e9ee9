// The page is the game's text console: an xterm.js terminal whose line
// discipline (echo, Backspace, Ctrl-U, Ctrl-D, Ctrl-C) is xterm-pty's, as a
// terminal in line mode has it. The game reads and writes through
// coins_io.js, which calls the console of its session below. The terminal
// is as wide and tall as the page allows (at most 80 columns, the console
// the game was made for); on a touch screen, keys to tap stand under it.
// Each game is a fresh instance of the game's module, as on a fresh page.
//
// Each part of the page may fail to come (missing, cut short, not what it
// should be): whichever does, the player is told, and the keys to tap stay
// off as index.html has them. A part that never comes, or this script
// itself, is told by index.html alone, after a while.

// The build's name, as index.html put it into this script's address: the
// files this script asks for are asked for under it too (tools/stamp.js).
const kBuild = new URL(import.meta.url).search;
const kNotLoaded = 'The game could not be loaded, so it cannot start. Check your connection, then reload the page.';

const kStandardOutput = 1;
const kLineFeed = 10;
const kCarriageReturn = 13;
const kInterrupted = 130; // what a shell reports for a program ended by Ctrl-C
const kNotStarted = 1; // the game could not be loaded or started
const kWidestTerminal = 80;
const kReadyMark = 'coins: ready for input';

// What tests and tools outside the page watch, as window.coins. A new game
// (Play again) sets every field back as a fresh page has it.
// - stdout: the bytes the game has written to standard output, in order:
//   all of them, or in a long session the last kStdoutKept at least.
// - stdoutDropped: how many bytes before those are no longer kept.
// - commits: how many times the terminal has handed the game a line (Enter,
//   or Ctrl-D, which hands over what is typed, or the end of input).
// - waitedAfter: the value of commits when the game last found no line left
//   and began to wait for one.
// - waiting: true from the moment the output before such a wait is on
//   screen until the next line comes; false once the game has ended.
// - exitStatus: null while the game runs; its exit status once the page's
//   closing note is on screen (1 when the game could not be loaded).
// - screenText(): the terminal's text (see below).
// A watcher that has handed over a line knows the game has taken all it was
// given, and shows all it had to say, once waiting is true and waitedAfter
// equals commits; or else once exitStatus is set.
const coins = { screenText, exitStatus: null, waiting: false, commits: 0, waitedAfter: 0, stdoutDropped: 0 };
window.coins = coins;
// stdout is made from the pieces written when it is read: a push per byte
// as the game writes would cost a large output much of its time. What is
// kept is bounded, as a page may stay open for thousands of games.
const kStdoutKept = 4 << 20; // bytes
let stdoutPieces = [];
let stdoutPiecesLength = 0;
let stdoutRead = [];
Object.defineProperty(coins, 'stdout', {
  enumerable: true,
  get() {
    if (stdoutPieces.length > 0) {
      const more = joined(stdoutPieces);
      stdoutPieces = [];
      stdoutPiecesLength = 0;
      for (let i = 0; i < more.length; i++) {
        stdoutRead.push(more[i]);
      }
      const over = stdoutRead.length - kStdoutKept;
      if (over > 0) {
        stdoutRead.splice(0, over);
        coins.stdoutDropped += over;
      }
    }
    return stdoutRead;
  },
});

function recordStdout(bytes) {
  stdoutPieces.push(bytes);
  stdoutPiecesLength += bytes.length;
  if (stdoutPiecesLength > 2 * kStdoutKept) {
    void coins.stdout;
  }
}

const { openpty, createCoins, gameCode } = await loadTheParts();

// The game now running: its lines handed over and not yet read, each as the
// terminal gave it (an empty one is the end of input), the read waiting for
// one, and whether it has ended.
let game;

// The output on its way to the terminal: what the game wrote and is not yet
// given to it, and how many writes to the terminal, the pty's echo and the
// output, are not yet drawn.
const unsent = [];
let echoUndrawn = 0;
let outputUndrawn = 0;
const drawnActions = [];

// The terminal's rows are for reading (screenReaderMode keeps them in the
// accessibility tree); what the game says is spoken from the page's own
// log (see speak), so xterm.js's live region, which gives up on a menu as
// "too much output", is silenced.
const terminal = new Terminal({
  scrollback: 100000,
  cursorBlink: false,
  screenReaderMode: true,
  // Fonts of fixed width whose glyphs fill a cell: a font that joins "fi"
  // into one glyph would be drawn with letters pulled apart.
  fontFamily: 'ui-monospace, Menlo, Consolas, "DejaVu Sans Mono", "Liberation Mono", "Noto Sans Mono", monospace',
  theme: { background: '#1e1e1e' },
});
const fit = new FitAddon.FitAddon();
terminal.loadAddon(fit);
const { master, slave } = openpty();
terminal.loadAddon(master);
const spoken = document.getElementById('spoken');
const keys = document.getElementById('keys');
const ended = document.getElementById('ended');
const playAgain = document.getElementById('play-again');

terminal.open(document.getElementById('terminal'));
silenceTerminalAnnouncements();
followThePage();
passOnSoftKeyboardText();
typeTappedKeys();
bringKeysBackToTheGame();
playAgain.addEventListener('click', () => {
  startGame();
  terminal.focus();
});
terminal.focus();

// Ctrl-S stops the output as it stops the echo, and Ctrl-Q lets both go on,
// the echo first: the pty hands it on once the flow is on again.
master.ldisc.onFlowActivated(() => queueMicrotask(sendOutput));

master.onWrite(() => {
  echoUndrawn += 1;
  terminal.write('', () => {
    echoUndrawn -= 1;
    sendOutput();
    runIfDrawn();
  });
});

function runIfDrawn() {
  if (echoUndrawn === 0 && outputUndrawn === 0 && unsent.length === 0) {
    drawnActions.splice(0).forEach((action) => action());
  }
}

function whenDrawn(action) {
  drawnActions.push(action);
  runIfDrawn();
}

// The output goes to the terminal itself, not through the pty, whose
// buffers cost the square of what passes at once; its line ends turned
// into CR LF, as the pty's line discipline turns them (ONLCR). All the game
// writes before it waits goes as one write, and never ahead of the echo of
// keys typed before it: while the pty has echo on its way, the output waits.
function show(bytes) {
  if (unsent.length === 0) {
    queueMicrotask(sendOutput);
  }
  unsent.push(bytes);
}

// The pieces of bytes as one.
function joined(pieces) {
  const all = new Uint8Array(pieces.reduce((size, piece) => size + piece.length, 0));
  let at = 0;
  for (const piece of pieces) {
    all.set(piece, at);
    at += piece.length;
  }
  return all;
}

function sendOutput() {
  if (unsent.length === 0 || echoUndrawn > 0 || !master.ldisc.flow) {
    return;
  }
  const output = joined(unsent);
  unsent.length = 0;
  let lineEnds = 0;
  for (let i = 0; i < output.length; i++) {
    lineEnds += output[i] === kLineFeed ? 1 : 0;
  }
  const text = new Uint8Array(output.length + lineEnds);
  for (let i = 0, at = 0; i < output.length; i++) {
    if (output[i] === kLineFeed) {
      text[at++] = kCarriageReturn;
    }
    text[at++] = output[i];
  }
  outputUndrawn += 1;
  terminal.write(text, () => {
    outputUndrawn -= 1;
    runIfDrawn();
  });
}

slave.onReadable(() => {
  const line = slave.read();
  if (!game || game.over) {
    return;
  }
  game.lines.push(line);
  coins.commits += 1;
  if (game.resumeRead) {
    const resume = game.resumeRead;
    game.resumeRead = null;
    coins.waiting = false;
    resume();
  }
});

// The terminal echoes ^C once the signal is on its way: the note follows it.
slave.onSignal((signal) => {
  if (signal === 'SIGINT' && game && !game.over) {
    const interrupted = game;
    queueMicrotask(() => end(interrupted, kInterrupted, '\n'));
  }
});

// A new game on the page as it was at load: an empty terminal, the keys to
// tap live, window.coins as a fresh page has it, and the game's module
// instantiated anew, so that nothing of the last game's run is left.
async function startGame() {
  const session = { lines: [], resumeRead: null, over: false, unspoken: [] };
  game = session;
  stdoutPieces = [];
  stdoutPiecesLength = 0;
  stdoutRead = [];
  Object.assign(coins, { exitStatus: null, waiting: false, commits: 0, waitedAfter: 0, stdoutDropped: 0 });
  unsent.length = 0;
  terminal.reset();
  unheard.length = 0;
  spoken.replaceChildren();
  ended.hidden = true;
  let status;
  try {
    const module = await createCoins({ console: gameConsole(session), instantiateWasm: instanceOfTheGame });
    document.getElementById('not-loaded')?.remove();
    takeKeys(true);
    status = await module.ccall('main', 'number', [], [], { async: true });
  } catch (error) {
    notStarted(session, error);
    return;
  }
  end(session, status);
}

// The game's module takes a fresh instance of the code compiled at load.
function instanceOfTheGame(imports, receive) {
  WebAssembly.instantiate(gameCode, imports).then((instance) => receive(instance, gameCode), tellNotLoaded);
  return {};
}

// The terminal's scripts (xterm.js and its fit addon, which index.html
// runs), the pty and the game's glue, and the game's code, compiled once:
// each game is an instance of it, so that Play again needs nothing from the
// network and plays the build the page was loaded with, whatever has been
// deployed since. A part that fails is told, and nothing more runs.
async function loadTheParts() {
  try {
    if (typeof Terminal !== 'function' || typeof FitAddon !== 'object') {
      throw new Error('xterm.js or addon-fit.js did not run');
    }
    const [pty, glue, gameCode] = await Promise.all([
      import(`./xterm-pty.js${kBuild}`),
      import(`./coins.js${kBuild}`),
      compileTheGame(),
    ]);
    return { openpty: pty.openpty, createCoins: glue.default, gameCode };
  } catch (error) {
    tellNotLoaded(error);
    return new Promise(() => {});
  }
}

async function compileTheGame() {
  const response = await fetch(`coins.wasm${kBuild}`);
  if (!response.ok) {
    throw new Error(`coins.wasm: ${response.status} ${response.statusText}`);
  }
  return WebAssembly.compile(await response.arrayBuffer());
}

// The streams of one game (see coins_io.js). A game that has ended, or been
// replaced by a new one, writes and reads no more.
function gameConsole(session) {
  return {
    write(fd, bytes) {
      if (session.over) {
        return;
      }
      // bytes is the game's own copy (coins_io.js), kept as it is.
      if (fd === kStandardOutput) {
        recordStdout(bytes);
        session.unspoken.push(bytes);
      }
      show(bytes);
    },
    read(capacity) {
      if (session.over) {
        return new Promise(() => {});
      }
      if (session.lines.length > 0) {
        return Promise.resolve(takeLine(session, capacity));
      }
      coins.waitedAfter = coins.commits;
      return new Promise((resolve) => {
        const resume = () => resolve(takeLine(session, capacity));
        session.resumeRead = resume;
        whenDrawn(() => {
          if (session.resumeRead === resume) {
            speak(session);
            coins.waiting = true;
            markReady();
          }
        });
      });
    },
  };
}

// A user timing mark, for any tool that measures the page: the first time
// the game's output is on screen and it waits for the player.
function markReady() {
  if (performance.getEntriesByName(kReadyMark).length === 0) {
    performance.mark(kReadyMark);
  }
}

function takeLine(session, capacity) {
  const line = session.lines[0];
  if (line.length <= capacity) {
    session.lines.shift();
    return Uint8Array.from(line);
  }
  session.lines[0] = line.slice(capacity);
  return Uint8Array.from(line.slice(0, capacity));
}

// What the game has said since the last line typed, spoken as a screen
// reader's polite log: each line that holds a letter or a digit, in order,
// as one paragraph. (Given a paragraph a line, a screen reader says them in
// the order the browser reports them, which is not always theirs.) Only the
// newest piece stays in the log, so that reading the page does not meet the
// game's text twice over.
function speak(session) {
  const text = new TextDecoder().decode(joined(session.unspoken));
  session.unspoken = [];
  const lines = text.split('\n').filter((line) => /[\p{L}\p{N}]/u.test(line));
  if (lines.length > 0) {
    unheard.push(lines.join('\n'));
    waitForStillRows();
  }
}

// A screen reader told of many changes at once drops some of them: Orca,
// with more than 50 events waiting, drops those of text added, the log's
// among them. Each new output rewrites the terminal's rows, one change
// each, and a page that has just loaded brings a flood of its own. So the
// log is written once the rows have been still for kRowsStill, and not
// before kSettlingTime after the load. Pieces that came in the meantime
// (lines typed ahead) are written as one, in order.
const kRowsStill = 300; // ms
const kSettlingTime = 1000; // ms
let settled = false;
let stillTimer = null;
const unheard = [];

function waitForStillRows() {
  clearTimeout(stillTimer);
  if (settled && unheard.length > 0) {
    stillTimer = setTimeout(() => {
      const piece = document.createElement('p');
      piece.textContent = unheard.splice(0).join('\n');
      spoken.replaceChildren(piece);
    }, kRowsStill);
  }
}

function settleAfterLoad() {
  new MutationObserver(waitForStillRows).observe(terminal.element.querySelector('.xterm-accessibility-tree'), {
    childList: true,
    subtree: true,
    characterData: true,
  });
  setTimeout(() => {
    settled = true;
    waitForStillRows();
  }, kSettlingTime);
}

// xterm.js's own live region stays out of the accessibility tree.
function silenceTerminalAnnouncements() {
  const region = terminal.element.querySelector('.live-region');
  region.setAttribute('aria-live', 'off');
  region.setAttribute('aria-hidden', 'true');
}

// The terminal takes the part of the page it is given: as many rows and
// columns as fit there, refitted whenever that part changes (a turned
// phone, a resized window, a soft keyboard that shrinks what is visible).
// Lines longer than the width wrap.
function followThePage() {
  const box = terminal.element.parentElement;
  const refit = () => {
    const size = fit.proposeDimensions();
    if (size && size.cols > 0 && size.rows > 0) {
      terminal.resize(Math.min(size.cols, kWidestTerminal), size.rows);
    }
  };
  const followViewport = () => {
    const height = window.visualViewport?.height ?? window.innerHeight;
    document.documentElement.style.setProperty('--page-height', `${height}px`);
    refit();
  };
  new ResizeObserver(refit).observe(box);
  window.visualViewport?.addEventListener('resize', followViewport);
  window.addEventListener('resize', followViewport);
  followViewport();
}

// In screenReaderMode xterm.js takes typed text from key events only, and
// ignores text that comes as an input event with no key press before it:
// the way a soft keyboard, dictation or a paste by the system types. That
// text is passed on here, as the key it stands for.
function passOnSoftKeyboardText() {
  const input = terminal.textarea;
  let keyPressed = false;
  input.addEventListener('keydown', () => {
    keyPressed = false;
  });
  // A character past U+FFFF, typed, comes in Firefox as two key presses,
  // one for each half of its UTF-16 pair, which xterm.js would pass on as
  // two broken characters: they go on as the one they make. (Caught on the
  // way to the input, before xterm.js sees them.)
  let firstHalf = null;
  terminal.element.addEventListener(
    'keypress',
    (event) => {
      keyPressed = true;
      const half = String.fromCharCode(event.charCode);
      const first = /[\uD800-\uDBFF]/.test(half);
      if (!first && !(firstHalf && /[\uDC00-\uDFFF]/.test(half))) {
        firstHalf = null;
        return;
      }
      event.preventDefault();
      event.stopImmediatePropagation();
      if (first) {
        firstHalf = half;
      } else {
        terminal.input(firstHalf + half);
        firstHalf = null;
      }
    },
    true,
  );
  input.addEventListener('input', (event) => {
    const typedByKey = keyPressed;
    keyPressed = false;
    if (!typedByKey && event.inputType === 'insertText' && event.data) {
      terminal.input(event.data);
    }
  });
}

// A tap on a key goes through the line discipline as the same key typed.
// The key takes no focus: the keyboard stays where it was, so keys typed
// after a tap still reach the terminal.
function typeTappedKeys() {
  keys.addEventListener('mousedown', (event) => event.preventDefault());
  keys.addEventListener('click', (event) => {
    const key = event.target.closest('button[data-key]');
    if (key && game && !game.over) {
      terminal.input(key.dataset.key);
    }
  });
}

// A screen reader that lets the player read the terminal's rows leaves the
// focus on a row: a key typed there goes to the game, and the focus back to
// the terminal's input.
function bringKeysBackToTheGame() {
  const controlKeys = { c: '\x03', d: '\x04', u: '\x15' };
  terminal.element.addEventListener('keydown', (event) => {
    if (event.target === terminal.textarea || event.altKey || event.metaKey) {
      return;
    }
    let data;
    if (event.ctrlKey) {
      data = controlKeys[event.key.toLowerCase()];
    } else if (event.key === 'Enter') {
      data = '\r';
    } else if (event.key === 'Backspace') {
      data = '\x7f';
    } else if ([...event.key].length === 1) {
      data = event.key;
    }
    if (data !== undefined) {
      event.preventDefault();
      terminal.focus();
      terminal.input(data);
    }
  });
}

// Whether the terminal takes typed keys and the keys to tap take taps.
function takeKeys(taking) {
  terminal.options.disableStdin = !taking;
  for (const key of keys.querySelectorAll('button')) {
    key.disabled = !taking;
  }
}

// Ends a game: a note in the player's words below its last output, set
// apart from it, a terminal and keys that take no more, and the way to a
// new game. The status is told once the note is on screen.
function end(session, status, before = '') {
  if (session.over) {
    return;
  }
  session.over = true;
  coins.waiting = false;
  session.resumeRead = null;
  takeKeys(false);
  const bytes = new TextEncoder().encode(`${before}\n${endNote(status)} To play again, choose Play again.\n`);
  session.unspoken.push(bytes);
  show(bytes);
  whenDrawn(() => {
    speak(session);
    ended.hidden = false;
    coins.exitStatus = status;
  });
}

// How the game ended, in the player's words.
function endNote(status) {
  if (status === 0) {
    return 'The game is over. Thank you for playing!';
  }
  if (status === kInterrupted) {
    return 'You stopped the game with Ctrl-C.';
  }
  return `The game stopped with an error (exit status ${status}).`;
}

// The game could not be loaded or started: the player is told so where a
// screen reader says it at once, in place of index.html's own note.
function notStarted(session, error) {
  session.over = true;
  takeKeys(false);
  tellNotLoaded(error);
}

function tellNotLoaded(error) {
  console.error(error);
  document.getElementById('not-loaded')?.remove();
  document.getElementById('problem').textContent = kNotLoaded;
  coins.exitStatus = kNotStarted;
}

// The terminal's whole text, scrollback included: a line per row, a row
// that wraps joined to the next, spaces at row ends dropped, and nothing
// after the last row with text.
function screenText() {
  const buffer = terminal.buffer.active;
  const rows = [];
  for (let i = 0; i < buffer.length; i++) {
    const row = buffer.getLine(i);
    const next = buffer.getLine(i + 1);
    const full = row.translateToString(false);
    const text = next && next.isWrapped ? full : full.replace(/ +$/, '');
    if (row.isWrapped && rows.length > 0) {
      rows[rows.length - 1] += text;
    } else {
      rows.push(text);
    }
  }
  while (rows.length > 0 && rows[rows.length - 1] === '') {
    rows.pop();
  }
  return rows.join('\n');
}

// An offline copy of the page's files (worker.js), where the browser allows
// one, made once the page has loaded. A browser may run this module only
// after the load event (WebKit does): then at once.
// The worker's address names the build (tools/stamp.js), so that the browser
// takes the worker of each new build, whatever dates a server gives.
function keepAnOfflineCopy() {
  const build = encodeURIComponent(document.documentElement.dataset.build ?? '');
  navigator.serviceWorker?.register(`worker.js?build=${build}`, { updateViaCache: 'none' }).catch(() => {});
}
function loaded() {
  keepAnOfflineCopy();
  settleAfterLoad();
}
if (document.readyState === 'complete') {
  loaded();
} else {
  window.addEventListener('load', loaded);
}

startGame();
