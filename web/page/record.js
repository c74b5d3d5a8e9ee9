// Beside a key's way: the record of the game in play that tests and tools
// outside the page watch, as window.coins (page.js puts it there), told each step of a
// game's way by its session (session.js) through the verbs below: nothing
// else assigns its fields. A new game (Play again) sets every field back as
// a fresh page has it.
// - stdout: the bytes the game has written to standard output, in order:
//   all of them, or in a long session the last kStdoutKept at least.
// - stdoutDropped: how many bytes before those are no longer kept.
// - commits: how many times the terminal has handed the game a line (Enter,
//   or Ctrl-D, which hands over what is typed, or the end of input).
// - waitedAfter: the value of commits when the game last found no line left
//   and began to wait for one.
// - waiting: true from the moment the output before such a wait is on
//   screen until the next line comes; false once the game has ended, while
//   the terminal's text is written again at a new width, and while a long
//   paste and the keys typed after it are handed to the terminal's line
//   discipline piece by piece (input.js).
// - exitStatus: null while the game runs; its exit status once the page's
//   closing note is on screen (1 when the game could not be loaded).
// - screenText(): the terminal's text (see screenText below).
// A watcher that has handed over a line knows the game has taken all it was
// given, and shows all it had to say, once waiting is true and waitedAfter
// equals commits; or else once exitStatus is set.

import { joined } from '../common/bytes.js';

const kFresh = { exitStatus: null, waiting: false, commits: 0, waitedAfter: 0, stdoutDropped: 0 };
export const coins = { ...kFresh, screenText: () => '' };

// stdout is made from the pieces written when it is read: a push per byte
// as the game writes would cost a large output much of its time. What is
// kept is bounded, as a page may stay open for thousands of games.
export const kStdoutKept = 4 << 20; // bytes
let pieces = [];
let piecesLength = 0;
let read = [];
Object.defineProperty(coins, 'stdout', {
  enumerable: true,
  get() {
    if (pieces.length > 0) {
      const more = joined(pieces);
      pieces = [];
      piecesLength = 0;
      for (let i = 0; i < more.length; i++) {
        read.push(more[i]);
      }
      const over = read.length - kStdoutKept;
      if (over > 0) {
        read.splice(0, over);
        coins.stdoutDropped += over;
      }
    }
    return read;
  },
});

// Bytes the game wrote to standard output, its own copy, kept as it is.
export function recordStdout(bytes) {
  pieces.push(bytes);
  piecesLength += bytes.length;
  if (piecesLength > 2 * kStdoutKept) {
    void coins.stdout;
  }
}

// waiting held false while the page does what a watcher must not take for
// a wait (the terminal's text written again, a paste handed on piece by
// piece); the function returned ends the hold: waiting comes back if it was
// true and no line has been handed over since.
export function holdWaiting() {
  const { waiting, commits } = coins;
  coins.waiting = false;
  return () => {
    coins.waiting ||= waiting && coins.commits === commits;
  };
}

// A line handed to the game: it waits no more.
export function lineGiven() {
  coins.commits += 1;
  coins.waiting = false;
}

// The game found no line left, and waits for one...
export function waitBegun() {
  coins.waitedAfter = coins.commits;
}

// ...and all it wrote before is on screen.
export function waitShown() {
  coins.waiting = true;
}

// The game takes no more.
export function gameStopped() {
  coins.waiting = false;
}

// The page's closing note is on screen: the game's exit status, or 1 for a
// game that could not be loaded or started.
export function endShown(status) {
  coins.exitStatus = status;
}

// The terminal's text, as screenText(), from now on.
export function watchScreen(text) {
  coins.screenText = text;
}

export function freshRecord() {
  pieces = [];
  piecesLength = 0;
  read = [];
  Object.assign(coins, kFresh);
}

// A terminal buffer's whole text, scrollback included: a line per row, a
// row that wraps joined to the next, the concealed padding that wrapped it
// at a space left out (see wrappedAtSpaces), spaces at row ends dropped,
// and nothing after the last row with text. With toTheCursor, the text up
// to the cursor, the spaces before it kept.
export function screenText(buffer, { toTheCursor = false } = {}) {
  const last = toTheCursor ? buffer.baseY + buffer.cursorY : buffer.length - 1;
  const cell = buffer.getNullCell();
  const rows = [];
  for (let i = 0; i <= last; i++) {
    const row = buffer.getLine(i);
    if (!row) {
      break;
    }
    const atTheCursor = toTheCursor && i === last;
    const next = atTheCursor ? undefined : buffer.getLine(i + 1);
    const continues = !atTheCursor && next?.isWrapped;
    const full = rowText(row, cell, atTheCursor ? buffer.cursorX : row.length, !continues);
    const text = atTheCursor || continues ? full : full.replace(/ +$/, '');
    if (row.isWrapped && rows.length > 0) {
      rows[rows.length - 1] += text;
    } else {
      rows.push(text);
    }
  }
  while (!toTheCursor && rows.length > 0 && rows[rows.length - 1] === '') {
    rows.pop();
  }
  return rows.join('\n');
}

// A row's text up to the end given, its concealed cells left out. Cells
// never written count as spaces, except at the end of a row that goes on
// on the next: a terminal that reflows a line at a new width can leave
// them there.
function rowText(row, cell, end, withUnwrittenEnd) {
  let text = '';
  let unwritten = 0;
  for (let x = 0; x < end; x++) {
    row.getCell(x, cell);
    const chars = cell.getChars();
    if (cell.isInvisible() || (chars === '' && cell.getWidth() === 0)) {
      continue;
    }
    if (chars === '') {
      unwritten += 1;
    } else {
      text += ' '.repeat(unwritten) + chars;
      unwritten = 0;
    }
  }
  return withUnwrittenEnd ? text + ' '.repeat(unwritten) : text;
}
