// The page is the game's text console: an xterm.js terminal whose line
// discipline (echo, Backspace, Ctrl-U, Ctrl-D, Ctrl-C) is xterm-pty's, as a
// terminal in line mode has it. The game reads and writes through
// coins_io.js, which calls gameConsole below.
import { openpty } from './xterm-pty.mjs';
import createCoins from './coins.js';

const kStandardOutput = 1;
const kInterrupted = 130; // what a shell reports for a program ended by Ctrl-C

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
      // Waiting, for a watcher, starts once the prompt is on screen.
      whenDrawn(() => {
        if (resumeRead === resume) {
          coins.waiting = true;
        }
      });
    });
  },
};

const game = createCoins({ console: gameConsole });

const terminal = new Terminal({ cols: 80, rows: 32, scrollback: 100000, cursorBlink: false });
terminal.open(document.getElementById('console'));
const { master, slave } = openpty();
terminal.loadAddon(master);
terminal.focus();

// xterm.js draws what it is given a little later. The pty hands it the
// output in chunks: once the last one is parsed, the screen shows it all.
let undrawn = 0;
const drawnActions = [];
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

// The lines handed over and not yet read, each as the terminal gave it: an
// empty one is the end of input (Ctrl-D on an empty line).
const lines = [];
let resumeRead = null;
let ended = false;

// What tests and tools can watch.
const coins = {
  stdout: [],
  exitStatus: null,
  waiting: false,
  commits: 0,
  waitedAfter: 0,
  screenText,
};
window.coins = coins;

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

end(await (await game).ccall('main', 'number', [], [], { async: true }));
