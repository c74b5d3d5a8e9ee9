// The parts of the page that need no browser, run in node: bytes on the
// way to the terminal, a line taken by reads of any size, what is spoken,
// the keys typed on a row and a long paste handed on in pieces, the record
// that tests watch, and a game's console.

import assert from 'node:assert/strict';
import { test } from 'node:test';
import { joined, takeLine, wrappedAtSpaces } from '../common/bytes.js';
import { keyTyped, kKeysAtOnce, namesNoCharacter, paced } from '../page/input.js';
import { kFirstAtOnce, kLeastAtOnce, kMostAtOnce, kParseMs, nextAtOnce, terminalOutput } from '../page/output.js';
import { coins, freshRecord, kStdoutKept, recordStdout, screenText } from '../page/record.js';
import { gameConsole, giveLine, newSession, stop, takeUnspoken } from '../page/session.js';
import { kNotAKey, spokenLines, whatToSay } from '../page/speech.js';

const bytes = (text) => new TextEncoder().encode(text);
const textOf = (array) => new TextDecoder().decode(Uint8Array.from(array));

// A terminal that parses a write only when told (next()), as a busy one;
// wide enough for no line to wrap.
function slowTerminal() {
  const writes = [];
  const parsing = [];
  return {
    writes,
    cols: 1 << 20,
    buffer: { active: { cursorX: 0 } },
    write(data, parsed) {
      writes.push(textOf(data));
      parsing.push(parsed);
    },
    next: () => parsing.shift()?.(),
    get parsing() {
      return parsing.length;
    },
  };
}

test('a large output goes to the terminal whole and in order, a write at a time, each at most so much up to a line end', async () => {
  assert.equal(textOf(joined([bytes('ab'), bytes(''), bytes('c\n')])), 'abc\n');
  const line = (n) => `${String(n).padStart(6, '0')} ${'-'.repeat(70)}\n`;
  const lines = Array.from({ length: Math.ceil((2.5 * kMostAtOnce) / line(0).length) }, (_, n) => line(n));
  const cases = {
    'as one piece': [lines.join('')],
    'a line to a piece': lines,
    'in pieces cut inside lines': lines.join('').match(/[^]{1,100000}/g),
    'a line, then the rest': [lines[0], lines.slice(1).join('')],
    'a line longer than a write, then more': [`${'y'.repeat(kMostAtOnce + 5)}\n`, ...lines.slice(0, 9)],
  };
  for (const [name, pieces] of Object.entries(cases)) {
    const terminal = slowTerminal();
    const master = { ldisc: { flow: true, onFlowActivated: () => {} }, onWrite: () => {} };
    const output = terminalOutput(terminal, master);
    let drawn = false;
    // half of it shown while the terminal is still busy with the first write
    const half = Math.ceil(pieces.length / 2);
    pieces.slice(0, half).forEach((piece) => output.show(bytes(piece)));
    await Promise.resolve();
    pieces.slice(half).forEach((piece) => output.show(bytes(piece)));
    output.whenDrawn(() => (drawn = true));
    await Promise.resolve();
    while (terminal.parsing > 0) {
      assert.equal(terminal.parsing, 1, `${name}: a write before the last was parsed`);
      assert.ok(!drawn, name);
      terminal.next();
    }
    assert.ok(drawn, name);
    assert.ok(terminal.writes.join('') === pieces.join(''), `${name}: not all written, or not in order`);
    // each write but the last ends a line, and is no more than so much, or
    // one line; the first large one no more than the first size, and the
    // later ones larger, this terminal parsing at once
    const large = terminal.writes.find((written) => written.length > kLeastAtOnce);
    assert.ok(large.length <= kFirstAtOnce || large.indexOf('\n') === large.length - 1, `${name}: ${large.length}`);
    assert.ok(
      terminal.writes.some((written) => written.length > 2 * kFirstAtOnce),
      `${name}: no write grew`,
    );
    for (const written of terminal.writes.slice(0, -1)) {
      const oneLine = written.indexOf('\n') === written.length - 1;
      assert.ok(written.endsWith('\n') && (written.length <= kMostAtOnce || oneLine), `${name}: ${written.length}`);
    }
  }
});

// A terminal that parsed 1 MB in kParseMs * 2 ms is given half of it next.
test("a large output's writes are as large as the terminal parses in so long, within bounds", () => {
  const mb = 1 << 20;
  const cases = [
    // size now, bytes written, ms: size next
    [kFirstAtOnce, mb, 2 * kParseMs, mb / 2],
    [kFirstAtOnce, mb, 20000, kLeastAtOnce],
    [kFirstAtOnce, 4 * mb, 1, kMostAtOnce],
    // too little written, or no time taken, to go by
    [kFirstAtOnce, kLeastAtOnce - 1, 1000, kFirstAtOnce],
    [3 * kLeastAtOnce, mb, 0, 3 * kLeastAtOnce],
  ];
  for (const [atOnce, written, ms, next] of cases) {
    assert.equal(nextAtOnce(atOnce, written, ms), next, `${atOnce}, ${written} bytes in ${ms} ms`);
  }
});

test("the game's output waits for the echo of the keys typed before it", async () => {
  const terminal = slowTerminal();
  let echoed = null;
  const master = { ldisc: { flow: true, onFlowActivated: () => {} }, onWrite: (listener) => (echoed = listener) };
  const output = terminalOutput(terminal, master);
  // the pty echoes a key, and the terminal is still busy with it
  echoed();
  terminal.write(bytes('5'), () => {});
  output.show(bytes('Computer takes 2\n'));
  let drawn = false;
  output.whenDrawn(() => (drawn = true));
  await Promise.resolve();
  assert.deepEqual(terminal.writes, ['', '5'], 'the output went ahead of the echo');
  while (terminal.parsing > 0) {
    assert.ok(!drawn);
    terminal.next();
    await Promise.resolve();
  }
  assert.deepEqual(terminal.writes, ['', '5', 'Computer takes 2\n']);
  assert.ok(drawn);
});

test('reads of any size take the lines handed over whole, in order, and no more than one line each', () => {
  const cases = [
    { lines: ['3\n'], capacity: 4096, reads: ['3\n'] },
    { lines: ['12345\n'], capacity: 4, reads: ['1234', '5\n'] },
    { lines: ['ab\n', 'cd\n'], capacity: 4096, reads: ['ab\n', 'cd\n'] },
    { lines: ['ab\n', 'cd\n'], capacity: 3, reads: ['ab\n', 'cd\n'] },
    { lines: ['abc\n', ''], capacity: 2, reads: ['ab', 'c\n', ''] },
  ];
  for (const { lines, capacity, reads } of cases) {
    const given = lines.map((line) => [...bytes(line)]);
    const taken = reads.map(() => textOf(takeLine(given, capacity)));
    assert.deepEqual(taken, reads, `${JSON.stringify(lines)} by ${capacity}`);
    assert.equal(given.length, 0);
  }
});

// A pasted line of 5 MB, as the terminal hands it over (an array of
// numbers), read as the game reads, a kilobyte at a time: each read is
// bytes of its own (handed to the game whole), and the line takes about
// as long as the same bytes handed over as lines of a kilobyte each, not
// a copy of the rest at every read (minutes).
test('a line of megabytes is read in the time of its bytes', () => {
  const kSize = 5 << 20;
  const readAll = (given) => {
    const start = performance.now();
    let total = 0;
    while (given.length > 0) {
      const read = takeLine(given, 1024);
      assert.equal(read.buffer.byteLength, read.length);
      total += read.length;
    }
    assert.equal(total, kSize);
    return performance.now() - start;
  };
  const short = Array.from({ length: kSize / 1024 }, () => new Array(1024).fill(48));
  const long = new Array(kSize).fill(48);
  const ratio = readAll([long]) / readAll(short);
  assert.ok(ratio < 20, `the line took ${ratio.toFixed(1)} times as long as its bytes in short lines`);
});

test('speech keeps the lines with a letter or a digit, without their runs of stars and arrows', () => {
  const cases = [
    ['', []],
    ['\n\n', []],
    ['*****************\n', []],
    ['==> \n', []],
    ['\n*** About coins ***\nn: set the NUMBER\n\n', ['About coins', 'n: set the NUMBER']],
    ['Taking the last coin ==> LOSING the game.\n', ['Taking the last coin LOSING the game.']],
    ['n=12: Number\nm=3: Maximum\n', ['n=12: Number', 'm=3: Maximum']],
    ['Très bien\n', ['Très bien']],
  ];
  for (const [text, spoken] of cases) {
    assert.deepEqual(spokenLines(text), spoken, JSON.stringify(text));
  }
});

// A menu as the game shows it, shortened: its first line, which names the
// keys, and its setting.
const menu = (coins, rule = 'WINNER') =>
  `\nOrdinary Version:   Key commands : n,m, p, q:\n*** About coins ***\nn=${coins}: Number\n${rule}: the player\n*****\n\n`;
const kFirstLine = 'Ordinary Version: Key commands : n,m, p, q:';

test('a menu heard before is said as what changed in it, then its first line; a new one whole', () => {
  const cases = [
    { heard: null, text: menu(12), said: [kFirstLine, 'About coins', 'n=12: Number', 'WINNER: the player'] },
    { heard: menu(12), text: menu(5), said: ['n=5: Number', kFirstLine] },
    { heard: menu(12), text: menu(12), said: [kFirstLine] },
    // a key the menu does not name: the menu twice
    { heard: menu(12), text: menu(12) + menu(12), said: [kNotAKey, kFirstLine] },
    // a line of such keys: the menu again for each, told once
    { heard: menu(12), text: menu(12).repeat(4), said: [kNotAKey, kFirstLine] },
    // a new setting, then the menu again: the setting stays, the cue after it
    { heard: menu(12), text: menu(5) + menu(5), said: ['n=5: Number', kFirstLine, kNotAKey, kFirstLine] },
    {
      heard: menu(12),
      text: `Taking the last coin ==> LOSING the game.\n${menu(12, 'LOSER')}`,
      said: ['Taking the last coin LOSING the game.', 'LOSER: the player', kFirstLine],
    },
    { heard: menu(12), text: 'How many coins?', said: ['How many coins?'] },
    // after a text with no menu, the menu heard is still the last one
    { heard: menu(3), text: `Press c to continue. \n${menu(3)}`, said: ['Press c to continue.', kFirstLine] },
  ];
  for (const { heard, text, said } of cases) {
    const heardLines = heard && whatToSay(heard, null).menuHeard;
    const shaped = whatToSay(text, heardLines);
    assert.deepEqual(shaped.said, said, JSON.stringify(text));
    if (/Key commands/.test(text)) {
      assert.equal(shaped.menuHeard[0], kFirstLine);
    } else {
      assert.equal(shaped.menuHeard, heardLines);
    }
  }
  assert.equal(whatToSay('How many coins?', null).menuHeard, null);
});

test('a key typed on a row stands for the key the terminal would take', () => {
  const key = (name, modifiers = {}) => ({ key: name, ctrlKey: false, altKey: false, metaKey: false, ...modifiers });
  const cases = [
    [key('p'), 'p'],
    [key('P'), 'P'],
    [key('3'), '3'],
    [key('😀'), '😀'],
    [key('Enter'), '\r'],
    [key('Backspace'), '\x7f'],
    [key('c', { ctrlKey: true }), '\x03'],
    [key('D', { ctrlKey: true }), '\x04'],
    [key('u', { ctrlKey: true }), '\x15'],
    [key('s', { ctrlKey: true }), undefined],
    [key('p', { altKey: true }), undefined],
    [key('p', { metaKey: true }), undefined],
    [key('Shift'), undefined],
    [key('ArrowUp'), undefined],
    [key('Tab'), undefined],
  ];
  for (const [event, typed] of cases) {
    assert.equal(keyTyped(event), typed, JSON.stringify(event));
  }
});

test('a paste goes to the line discipline in pieces, one to a task, in order, with a key typed meanwhile after it', async () => {
  const given = [];
  const take = paced((piece) => given.push(piece), {
    began: () => given.push('began'),
    ended: () => given.push('ended'),
  });
  take('n');
  assert.deepEqual(given, ['n'], 'a key typed while nothing waits goes on at once');

  // A UTF-16 pair across the first cut, and a key typed while the rest waits.
  const paste = `${'0'.repeat(kKeysAtOnce - 1)}\u{1F600}${'1'.repeat(2 * kKeysAtOnce)}\r`;
  given.length = 0;
  take(paste);
  assert.equal(given.length, 2, 'the first piece goes at once, the rest later');
  assert.equal(given[0], 'began', 'began() is called before the first piece');
  take('q');
  assert.equal(given.length, 2, 'a key typed while a paste waits waits behind it');
  while (given.at(-1) !== 'ended') {
    await new Promise((resolve) => setTimeout(resolve, 1));
  }
  assert.equal(given.at(-2), 'q', 'ended() is called after the last piece');
  given.splice(0, 1);
  given.pop();
  assert.equal(given.join(''), `${paste}q`);
  assert.equal(given.length, 5);
  for (const piece of given) {
    assert.ok(piece.length <= kKeysAtOnce, `a piece of ${piece.length} characters`);
    assert.ok(!/[\uD800-\uDBFF]$/.test(piece), 'a piece ends between the halves of a pair');
  }
});

test('a key that names no character is kept from the terminal, which would send it as an escape sequence', () => {
  const down = (key, shiftKey = false) => ({ type: 'keydown', key, shiftKey });
  const cases = [
    [down('ArrowUp'), true],
    [down('ArrowLeft', true), true],
    [down('Home'), true],
    [down('End'), true],
    [down('Delete'), true],
    [down('Insert'), true],
    [down('PageDown'), true],
    [down('Escape'), true],
    [down('F1'), true],
    [down('F12'), true],
    // Shift with Page Up scrolls the terminal.
    [down('PageUp', true), false],
    // What the line is made of, and what a soft keyboard sends.
    [down('1'), false],
    [down('F'), false],
    [down('Enter'), false],
    [down('Backspace'), false],
    [down('Tab'), false],
    [down('Shift', true), false],
    [down('Unidentified'), false],
    [down('Process'), false],
    // As WebKit sends Escape, a second time.
    [{ type: 'keypress', key: 'Escape', shiftKey: false }, true],
    // Not its release, which does the terminal's own bookkeeping.
    [{ type: 'keyup', key: 'ArrowUp', shiftKey: false }, false],
  ];
  for (const [event, kept] of cases) {
    assert.equal(namesNoCharacter(event), kept, JSON.stringify(event));
  }
});

test('the record keeps the last of a long output, in order, and says how much it dropped', () => {
  freshRecord();
  const piece = new Uint8Array(1 << 20);
  for (let i = 0; i < 5; i++) {
    recordStdout(piece.map((_, at) => (i * 7 + at) & 0xff));
  }
  const kept = coins.stdout;
  assert.equal(kept.length, kStdoutKept);
  assert.equal(coins.stdoutDropped, 5 * (1 << 20) - kStdoutKept);
  assert.equal(kept.at(-1), (4 * 7 + (1 << 20) - 1) & 0xff);
  assert.equal(kept[0], (1 * 7) & 0xff);
  freshRecord();
  assert.deepEqual(
    { stdout: coins.stdout, dropped: coins.stdoutDropped, exitStatus: coins.exitStatus, commits: coins.commits },
    { stdout: [], dropped: 0, exitStatus: null, commits: 0 },
  );
});

// A buffer as xterm.js gives it: rows of cells, each with its characters,
// "~" standing for a concealed space and "_" for a cell never written, and
// whether it wraps from the row above.
function bufferOf(rows, cursor = { x: 0, y: 0 }) {
  const cell = { chars: '', invisible: false };
  const cellApi = {
    getChars: () => cell.chars,
    getWidth: () => 1,
    isInvisible: () => (cell.invisible ? 1 : 0),
  };
  return {
    length: rows.length,
    baseY: 0,
    cursorX: cursor.x,
    cursorY: cursor.y,
    getNullCell: () => cellApi,
    getLine: (i) =>
      rows[i] && {
        length: rows[i][0].length,
        isWrapped: rows[i][1],
        getCell: (x) => {
          const char = rows[i][0][x];
          cell.chars = { '~': ' ', _: '' }[char] ?? char;
          cell.invisible = char === '~';
          return cellApi;
        },
      },
  };
}

test("the screen's text joins wrapped rows without their padding, drops spaces at row ends, and stops at the last row with text", () => {
  const rows = [
    ['abc ', false],
    ['de  ', false],
    ['the ~', false],
    ['word', true],
    ['fghi', false],
    [' kl ', true],
    ['    ', false],
    ['m   ', false],
    // a row reflowed at a new width: what was never written is no space
    ['do you __', false],
    ['want __', true],
    ['____', false],
  ];
  assert.equal(screenText(bufferOf(rows)), 'abc\nde\nthe word\nfghi kl\n\nm\ndo you want');
  // to the cursor: the spaces before it kept
  const prompt = [
    ['menu ', false],
    ['take? 2 ', false],
  ];
  assert.equal(screenText(bufferOf(prompt, { x: 6, y: 1 }), { toTheCursor: true }), 'menu\ntake? ');
});

test('a word that would run past the end of a row begins the next, after concealed spaces', () => {
  const pad = (count) => `\x1b[8m${' '.repeat(count)}\x1b[28m`;
  const cases = [
    // [text, from column, columns, what is written, the column it ends at]
    ['ab cd\n', 0, 10, 'ab cd\n', 0],
    ['the last coin', 0, 10, `the last ${pad(1)}coin`, 4],
    // a row filled to its end: the space wraps, as in any terminal
    ['the last coin', 0, 8, 'the last coin', 5],
    ['abc defgh', 3, 10, `abc ${pad(3)}defgh`, 5],
    ['BEGIINING of', 31, 39, `${pad(8)}BEGIINING of`, 12],
    ['BEGIINING of', 30, 39, 'BEGIINING of', 3],
    // longer than a row: broken where the row ends, as before
    ['************', 0, 5, '************', 2],
    ['a\nbb cc', 0, 4, `a\nbb ${pad(1)}cc`, 2],
    ['é é é', 0, 3, 'é é é', 2],
    ['aa é bbb', 0, 6, `aa é ${pad(1)}bbb`, 3],
    // a line counted from the column it begins at, and each after a line
    // end from the first; a row's worth of bytes that is more cells
    ['ab cd', 2, 6, `ab ${pad(1)}cd`, 2],
    ['ab cd\n', 2, 6, `ab ${pad(1)}cd\n`, 0],
    ['ab\ncd', 3, 10, 'ab\ncd', 2],
    ['x\nab cdef', 0, 5, `x\nab ${pad(2)}cdef`, 4],
    ['éé éé\n', 0, 5, 'éé éé\n', 0],
    ['abc\rdefg', 0, 4, 'abc\rdefg', 4],
  ];
  for (const [text, from, columns, written, column] of cases) {
    const wrapped = wrappedAtSpaces(bytes(text), from, columns);
    assert.deepEqual(
      [textOf(wrapped.bytes), wrapped.column],
      [written, column],
      `${JSON.stringify(text)} at ${from}/${columns}`,
    );
  }
});

test("a game's console: a read waits for a line, standard output is recorded and spoken, nothing after the end", async () => {
  freshRecord();
  const session = newSession();
  const shown = [];
  let drawn = [];
  const waited = [];
  const streams = gameConsole(session, {
    show: (piece) => shown.push(textOf(piece)),
    whenDrawn: (action) => drawn.push(action),
    waits: () => waited.push(textOf(joined(takeUnspoken(session)))),
  });
  streams.write(1, bytes('menu\n'));
  streams.write(2, bytes('an error\n'));
  const read = streams.read(4096);
  assert.equal(coins.waiting, false, 'waiting before the output is drawn');
  drawn.forEach((action) => action());
  drawn = [];
  assert.equal(coins.waiting, true);
  assert.deepEqual(waited, ['menu\n']);
  giveLine(session, [...bytes('n\n')]);
  assert.equal(textOf(await read), 'n\n');
  assert.deepEqual(
    { waiting: coins.waiting, commits: coins.commits, waitedAfter: coins.waitedAfter },
    {
      waiting: false,
      commits: 1,
      waitedAfter: 0,
    },
  );
  // a line handed over before the read is taken at once
  giveLine(session, [...bytes('3\n')]);
  assert.equal(textOf(await streams.read(4096)), '3\n');
  // the next wait begins after the two lines handed over
  const third = streams.read(4096);
  assert.deepEqual({ commits: coins.commits, waitedAfter: coins.waitedAfter }, { commits: 2, waitedAfter: 2 });
  giveLine(session, [...bytes('c\n')]);
  assert.equal(textOf(await third), 'c\n');
  assert.deepEqual(shown, ['menu\n', 'an error\n']);
  assert.equal(textOf(coins.stdout), 'menu\n');
  stop(session);
  streams.write(1, bytes('late\n'));
  assert.equal(textOf(coins.stdout), 'menu\n');
  assert.equal(shown.length, 2);
});
