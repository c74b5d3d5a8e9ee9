// The page is the game's text console: an xterm.js terminal whose line
// discipline (echo, Backspace, Ctrl-U, Ctrl-D, Ctrl-C) is xterm-pty's, as a
// terminal in line mode has it. The game reads and writes through
// coins_io.js, which calls gameConsole below. The terminal is as wide and
// tall as the page allows (at most 80 columns, the console the game was
// made for); on a touch screen, keys to tap stand under it.
import { openpty } from './xterm-pty.js';
import createCoins from './coins.js';

const kStandardOutput = 1;
const kInterrupted = 130; // what a shell reports for a program ended by Ctrl-C
const kWidestTerminal = 80;

// What tests and tools outside the page watch, as window.coins:
// - stdout: every byte the game has written to standard output, in order.
// - commits: how many times the terminal has handed the game a line (Enter,
//   or Ctrl-D, which hands over what is typed, or the end of input).
// - waitedAfter: the value of commits when the game last found no line left
//   and began to wait for one.
// - waiting: true from the moment the output before such a wait is on
//   screen until the next line comes; false once the game has ended.
// - exitStatus: null while the game runs; its exit status once the page's
//   closing note is on screen.
// - screenText(): the terminal's text (see below).
// A watcher that has handed over a line knows the game has taken all it was
// given, and shows all it had to say, once waiting is true and waitedAfter
// equals commits; or else once exitStatus is set.
const coins = {
  stdout: [],
  exitStatus: null,
  waiting: false,
  commits: 0,
  waitedAfter: 0,
  screenText,
};
window.coins = coins;

// The lines handed over and not yet read, each as the terminal gave it: an
// empty one is the end of input (Ctrl-D on an empty line).
const lines = [];
let resumeRead = null;
let ended = false;

// xterm.js draws what it is given a little later. The pty hands it the
// output in chunks: once the last one is parsed, the screen shows it all.
let undrawn = 0;
const drawnActions = [];

// screenReaderMode keeps the rows in the accessibility tree and announces
// new output in a live region.
const terminal = new Terminal({
  scrollback: 100000,
  cursorBlink: false,
  screenReaderMode: true,
  theme: { background: '#1e1e1e' },
});
const fit = new FitAddon.FitAddon();
terminal.loadAddon(fit);
const { master, slave } = openpty();
terminal.loadAddon(master);

// The game's streams (see coins_io.js). The module is fetched and compiled
// while the terminal is set up.
const gameConsole = {
  write(fd, bytes) {
    if (ended) {
      return;
    }
    if (fd === kStandardOutput) {
      for (const byte of bytes) {
        coins.stdout.push(byte);
      }
    }
    slave.write(Array.from(bytes));
  },
  read(capacity) {
    if (lines.length > 0) {
      return Promise.resolve(takeLine(capacity));
    }
    coins.waitedAfter = coins.commits;
    return new Promise((resolve) => {
      const resume = () => resolve(takeLine(capacity));
      resumeRead = resume;
      whenDrawn(() => {
        if (resumeRead === resume) {
          coins.waiting = true;
        }
      });
    });
  },
};

const game = createCoins({ console: gameConsole });

terminal.open(document.getElementById('terminal'));
followThePage();
passOnSoftKeyboardText();
typeTappedKeys();
terminal.focus();

master.onWrite(() => {
  undrawn += 1;
  terminal.write('', () => {
    undrawn -= 1;
    if (undrawn === 0) {
      drawnActions.splice(0).forEach((action) => action());
    }
  });
});

function whenDrawn(action) {
  if (undrawn === 0) {
    action();
  } else {
    drawnActions.push(action);
  }
}

slave.onReadable(() => {
  lines.push(slave.read());
  coins.commits += 1;
  if (resumeRead) {
    const resume = resumeRead;
    resumeRead = null;
    coins.waiting = false;
    resume();
  }
});

// The terminal echoes ^C once the signal is on its way: the note follows it.
slave.onSignal((signal) => {
  if (signal === 'SIGINT') {
    queueMicrotask(() => end(kInterrupted, '\n'));
  }
});

function takeLine(capacity) {
  const line = lines[0];
  if (line.length <= capacity) {
    lines.shift();
    return Uint8Array.from(line);
  }
  lines[0] = line.slice(capacity);
  return Uint8Array.from(line.slice(0, capacity));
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
  input.addEventListener('keypress', () => {
    keyPressed = true;
  });
  input.addEventListener('input', (event) => {
    const typedByKey = keyPressed;
    keyPressed = false;
    if (!typedByKey && event.inputType === 'insertText' && event.data) {
      terminal.input(event.data);
    }
  });
}

// A tap on a key goes through the line discipline as the same key typed.
function typeTappedKeys() {
  document.getElementById('keys').addEventListener('click', (event) => {
    const key = event.target.closest('button[data-key]');
    if (key && !ended) {
      terminal.input(key.dataset.key);
    }
  });
}

// Ends the session: a note below the game's last output, set apart from it,
// and a terminal that takes no more keys. The status is told once the note
// is on screen.
function end(status, before = '') {
  if (ended) {
    return;
  }
  ended = true;
  coins.waiting = false;
  resumeRead = null;
  terminal.options.disableStdin = true;
  slave.write(
    `${before}\n[The game has ended with exit status ${status}. Reload the page to play again.]\n`,
  );
  whenDrawn(() => {
    coins.exitStatus = status;
  });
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
// one, made once the page has what it needs for the first menu.
window.addEventListener('load', () => {
  navigator.serviceWorker?.register('worker.js').catch(() => {});
});

end(await (await game).ccall('main', 'number', [], [], { async: true }));
