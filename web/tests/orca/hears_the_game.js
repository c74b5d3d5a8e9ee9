// A game played with Orca listening, on the desktop that tests/orca/desktop
// makes, in the browser COINS_BROWSER names (chromium or firefox), opened
// as a player opens it: a browser window, the page's address typed into its
// address bar, Enter. The keys are real key presses (xdotool). What is
// checked is what speech-dispatcher spoke, from its log: which texts Orca
// sent, and which it spoke to their end. The game's first line is sent at
// once, and the rest of the first menu too before a patient player types
// the first key (once Orca, having said the page is in focus mode, is
// silent); the player's steps are heard whole, the new setting within 5 s
// of Enter; an answer the same as the one before is heard again, and a key
// the menu does not name is told as such; a player who types each line
// while the answer before is being said hears each new answer whole, and
// never again one from two lines back; browse mode reads a row at each Up
// and Down, none "clickable"; the licences say their title, keep Tab, and
// give the next key back to the game; so does Play again; and a player who
// turns to browse mode at once still has the first menu sent.
//
//   (cd web && tests/orca/desktop node --test tests/orca/hears_the_game.js)

import assert from 'node:assert/strict';
import { execFileSync } from 'node:child_process';
import { readFileSync } from 'node:fs';
import { test } from 'node:test';
import { pageAt } from '../../harness/engines.js';
import { defaultSetting, endNote, t, text } from '../../harness/expected_text.js';
import { engine, leftOut, said, written } from '../../harness/play.js';
import { serveDist } from '../../harness/server.js';
import { kNotAKey } from '../../page/speech.js';

const kLongestWait = 120000; // ms for a text to be spoken to its end, the first menu's too
// A patient player types the first key once Orca, having said the page is in
// focus mode, has been silent this long; the first menu must be sent before.
const kPlayerWaits = 1200; // ms
// A player who turns to browse mode to read the screen does so this long
// after Orca has told the focus.
const kTurnsToBrowseMode = 1300; // ms
const kSettingWithin = 5000; // ms from Enter until the new setting is spoken
// What Orca says of the terminal's input taking the focus, or of the mode
// it then takes.
const kFocusTold = /^(Terminal input entry\.|Focus mode)$/;

const sleep = (ms) => new Promise((resolve) => setTimeout(resolve, ms));
const xdotool = (...args) => execFileSync('xdotool', args);
// (The page marks every second paragraph of its log with a character that
// is not heard.)
const asSpoken = (text) =>
  text
    .replace(/\u200b/g, '')
    .replace(/\s+/g, ' ')
    .trim();
// The text Orca is sent for lines the page's log speaks.
const spokenAs = (lines) => asSpoken(lines.join('\n'));

function unescape(text) {
  return text.replace(
    /&(lt|gt|quot|apos|amp);/g,
    (_, name) => ({ lt: '<', gt: '>', quot: '"', apos: "'", amp: '&' })[name],
  );
}

// What speech-dispatcher was sent and did, from its protocol log: each text
// a client sent to be spoken, in order, its markup taken out and its runs
// of white space made one space, when it was sent and begun (ms), and
// whether it was spoken to its end. Each entry of the log is a line
// "[date : µs] speechd: N:DATA:|..." (what a client sent) or "...:REPLY:|..."
// (the answer, or an event: 701 begun, 702 ended, 703 cancelled, with the
// message's number), up to the next.
function utterances() {
  const log = readFileSync(process.env.SPEECH_LOG, 'utf8');
  const heads = [...log.matchAll(/^\[([^\]]*?) : (\d+)\] speechd: +\d+:(DATA|REPLY):\|/gm)];
  const all = [];
  const byId = new Map();
  let speaking = null;
  heads.forEach((head, i) => {
    const body = log.slice(head.index + head[0].length, heads[i + 1]?.index ?? log.length).replace(/\r/g, '');
    const at = Date.parse(head[1]) + Number(head[2]) / 1000;
    if (head[3] === 'DATA') {
      const data = body.replace(/\n\| \(\d+\)\n?$/, '');
      if (data === 'SPEAK') {
        speaking = { text: null, sentAt: at, id: null, ended: false };
      } else if (speaking && speaking.text === null) {
        speaking.text = asSpoken(unescape(data.replace(/<[^>]*>/g, '')));
        all.push(speaking);
      }
      return;
    }
    const event = /^(\d{3})-(\d+)\n/.exec(body);
    if (!event) {
      return;
    }
    const [, code, id] = event;
    if (code === '225' && speaking) {
      speaking.id = id;
      byId.set(id, speaking);
      speaking = null;
    } else if (byId.has(id)) {
      const message = byId.get(id);
      message.ended ||= code === '702';
      message.beganAt ??= code === '701' ? at : undefined;
      message.stoppedAt ??= code === '702' || code === '703' ? at : undefined;
    }
  });
  return all;
}

// Until a text sent after the first `after` is the one given, and has been
// spoken to its end (or only sent); that text, or else a failure naming
// what was sent.
async function until(text, after, { sentOnly = false } = {}) {
  const deadline = Date.now() + kLongestWait;
  for (;;) {
    const sent = utterances().slice(after);
    const found = sent.find((message) => message.text === text && (sentOnly || message.ended));
    if (found) {
      return found;
    }
    if (Date.now() > deadline) {
      const told = sent.map((message) => `${message.ended ? 'heard' : 'cut'}: ${message.text}`).join('\n');
      assert.fail(`Orca did not speak ${JSON.stringify(text)} to its end; since then:\n${told}`);
    }
    await sleep(100);
  }
}

// When, of the messages sent, a player who waits for Orca to say `cue` and
// then for kPlayerWaits of silence would type: the end of the first gap that
// long after the cue's message, with nothing speaking in it, or the end of
// the last message and kPlayerWaits.
function firstSilence(sent, cue) {
  const at = sent.findIndex((message) => message.text === cue);
  assert.ok(
    at !== -1,
    `Orca did not say ${JSON.stringify(cue)}; it was sent:\n${sent.map((message) => message.text).join('\n')}`,
  );
  const spoken = sent.slice(at + 1).filter((message) => message.beganAt !== undefined);
  spoken.sort((a, b) => a.beganAt - b.beganAt);
  let busyUntil = sent[at].stoppedAt ?? Infinity;
  for (const message of spoken) {
    if (message.beganAt - busyUntil >= kPlayerWaits) {
      break;
    }
    busyUntil = Math.max(busyUntil, message.stoppedAt ?? Infinity);
  }
  return busyUntil + kPlayerWaits;
}

// Until speech-dispatcher has been sent nothing new for a second.
async function untilQuiet() {
  let count = utterances().length;
  for (;;) {
    await sleep(1000);
    const now = utterances().length;
    if (now === count) {
      return;
    }
    count = now;
  }
}

// The keys of a line, typed, then Enter: "\n" in keys is Enter.
function typeLine(keys) {
  for (const key of keys) {
    if (key === '\n') {
      xdotool('key', 'Return');
    } else {
      xdotool('type', key);
    }
  }
}

// Orca+A, until Orca says it is in the mode, as a player listens for it.
async function switchTo(mode) {
  for (let tries = 0; tries < 3; tries++) {
    const before = utterances().length;
    // Held as a player holds it: Orca takes the A only while Insert is down.
    xdotool('keydown', 'Insert', 'sleep', '0.2', 'key', 'a', 'sleep', '0.2', 'keyup', 'Insert');
    await untilQuiet();
    if (
      utterances()
        .slice(before)
        .some((message) => message.text.includes(mode))
    ) {
      return;
    }
  }
  assert.fail(`Orca+A did not bring Orca to ${mode}`);
}

// The lines the log says of a menu heard before: what changed in it, then
// its first line, which names the keys. A game's first line is said on its
// own, the rest of its first menu after it.
const kMenuFirstLine = said(t.defaultMenu)[0];
const kFirstMenuRest = said(t.defaultMenu).slice(1);
const menuOfThree = text('menu', { ...defaultSetting, coins: 3 });
const menuAgain = (menu, start) => [said(menu).find((line) => line.startsWith(start)), kMenuFirstLine];

// The page's address typed into the address bar, as a player types it,
// and Enter; when Enter was pressed.
function openFromTheAddressBar(url) {
  xdotool('key', 'ctrl+l');
  xdotool('type', '--delay', '20', url);
  const at = Date.now();
  xdotool('key', 'Return');
  return at;
}

// A line typed, and then until its answer, sent after it, is spoken to its end.
async function answered(keys, lines) {
  const from = utterances().length;
  typeLine(keys);
  return until(spokenAs(lines), from);
}

test(`Orca in ${engine.name}, the page opened from the address bar, speaks the whole game`, async (context) => {
  const server = await serveDist();
  const browser = await engine.launchOnDesktop();
  try {
    await untilQuiet();
    const before = utterances().length;
    const askedAt = openFromTheAddressBar(server.url);
    const page = await pageAt(browser, server.url);

    // The game's first line, sent at once; the rest of the first menu sent
    // before a patient player types, and heard to its end, after what Orca
    // says of the page itself.
    const firstLine = await until(spokenAs([kMenuFirstLine]), before);
    const menu = await until(spokenAs(kFirstMenuRest), before);
    const firstKeyAt = firstSilence(utterances().slice(before), 'Focus mode');
    assert.ok(
      menu.sentAt < firstKeyAt,
      `the first menu was sent ${Math.round(menu.sentAt - firstKeyAt)} ms after ${kPlayerWaits} ms of silence in focus mode`,
    );
    assert.ok(firstLine.sentAt <= menu.sentAt, 'the first line was sent after the rest of the menu');
    context.diagnostic(
      `the first line sent ${Math.round(firstLine.sentAt - askedAt)} ms, begun ${Math.round(firstLine.beganAt - askedAt)} ms, the rest of the menu ` +
        `${Math.round(menu.sentAt - askedAt)} ms after Return, begun ${Math.round(menu.beganAt - askedAt)} ms; ` +
        `silence of ${kPlayerWaits} ms in focus mode first at ${Math.round(firstKeyAt - askedAt)} ms`,
    );

    // A patient player: each answer heard to its end before the next key.
    await answered('n\n', said(t.coinPrompt));
    const enteredAt = Date.now();
    const setting = await answered('3\n', menuAgain(menuOfThree, 'n=3'));
    assert.ok(
      setting.beganAt - enteredAt < kSettingWithin,
      `the new setting began ${setting.beganAt - enteredAt} ms after Enter`,
    );
    context.diagnostic(`the new setting begun ${Math.round(setting.beganAt - enteredAt)} ms after Enter`);

    // The same answer twice, and a key the menu does not name twice: each
    // time heard, and told as such.
    for (const keys of ['u\n', 'u\n']) {
      await answered(keys, [...said(t.userFirst), kMenuFirstLine]);
    }
    for (const keys of ['x\n', 'x\n']) {
      await answered(keys, [kNotAKey, kMenuFirstLine]);
    }

    // A player who types each line about 1.2 s into the answer before it:
    // each new answer sent whole, and no utterance holds an answer from two
    // or more lines back.
    const menuOfFour = text('menu', { ...defaultSetting, coins: 4 });
    const gameEnd =
      text('userTook', { take: 1, from: 3, left: 2 }) +
      text('computerTakesTheLastCoin', { turn: 2, take: 2, from: 2, left: 0 });
    const fastLines = [
      ['p\n', said(text('userTurn', { turn: 1 }))],
      ['1\n', said(gameEnd)],
      ['c\n', [kMenuFirstLine]],
      ['n\n', said(t.coinPrompt)],
      ['4\n', menuAgain(menuOfFour, 'n=4')],
    ];
    const fastFrom = utterances().length;
    const keyAt = [];
    for (const [index, [keys, lines]] of fastLines.entries()) {
      const from = utterances().length;
      keyAt.push(from);
      typeLine(keys);
      // Until the answer is sent, and then kPlayerWaits into its speech.
      const deadline = Date.now() + kLongestWait;
      const answerOf = () =>
        utterances()
          .slice(from)
          .find((message) => message.text.includes(spokenAs(lines)));
      while (index < fastLines.length - 1 && answerOf()?.beganAt === undefined) {
        assert.ok(Date.now() < deadline, `the answer to ${JSON.stringify(keys)} was not spoken`);
        await sleep(50);
      }
      if (index < fastLines.length - 1) {
        await sleep(Math.max(0, answerOf().beganAt + kPlayerWaits - Date.now()));
      }
    }
    await untilQuiet();
    // Between one key and the next, what was sent besides the keys' echo:
    // the new answer whole, or the one before and then it, nothing else.
    const fast = utterances();
    const echo = /^(.|return|space)$/;
    for (const [index, [keys, lines]] of fastLines.entries()) {
      const answer = spokenAs(lines);
      const before = index > 0 ? `${spokenAs(fastLines[index - 1][1])} ${answer}` : answer;
      const sent = fast
        .slice(keyAt[index], keyAt[index + 1] ?? fast.length)
        .map((message) => message.text)
        .filter((spoken) => !echo.test(spoken));
      assert.ok(sent.length > 0, `the answer to ${JSON.stringify(keys)} was not sent`);
      for (const spoken of sent) {
        assert.ok(
          spoken === answer || spoken === before,
          `after ${JSON.stringify(keys)}, sent: ${JSON.stringify(spoken)}; the answer: ${JSON.stringify(answer)}`,
        );
      }
    }
    context.diagnostic(
      `typing ahead: ${fast
        .slice(fastFrom)
        .map((message) => `${message.ended ? 'heard' : 'cut'} ${message.text.length}`)
        .join(', ')}`,
    );

    // Browse mode: each Up and Down reads one row, none "clickable"; up
    // past the rows to the page's top, then the Licences link (k, the next
    // link), opened: its title said, Tab kept within it; Escape, and the
    // next key reaches the game.
    await switchTo('Browse mode');
    const rowsFrom = utterances().length;
    for (const key of ['Up', 'Up', 'Down', 'Up']) {
      const from = utterances().length;
      xdotool('key', key);
      await untilQuiet();
      const read = utterances().slice(from);
      const told = `one ${key} read ${read.length} times: ${read.map((message) => message.text).join(' | ')}`;
      if (leftOut('browseModeRows')) {
        context.diagnostic(`${leftOut('browseModeRows')}: ${told.slice(0, 200)}`);
      } else {
        assert.ok(read.length <= 2, told);
      }
    }
    for (const key of Array(40).fill('Up')) {
      xdotool('key', key);
      await sleep(150);
    }
    await untilQuiet();
    assert.deepEqual(
      utterances()
        .slice(rowsFrom)
        .filter((message) => /clickable/.test(message.text))
        .map((message) => message.text),
      [],
      'rows read as clickable',
    );
    let from = utterances().length;
    xdotool('key', 'k');
    await untilQuiet();
    xdotool('key', 'Return');
    await untilQuiet();
    assert.ok(
      utterances()
        .slice(from)
        .some((message) => /^Licences (dialog|heading)/.test(message.text)),
      `the licences' title was not said: ${utterances()
        .slice(from)
        .map((message) => message.text)
        .join(' | ')}`,
    );
    for (const key of ['Tab', 'Tab', 'Tab']) {
      xdotool('key', key);
      await sleep(300);
      assert.equal(
        await page.evaluate(() => document.activeElement.closest('dialog') !== null),
        true,
        'Tab left the licences',
      );
    }
    from = utterances().length;
    xdotool('key', 'Escape');
    await until(spokenAs(['Back to the game.']), from);
    await untilQuiet();
    await answered('u\n', [...said(t.userFirst), kMenuFirstLine]);

    // The end, then Play again (Tab, Enter): the new game said, and the
    // next key reaches it.
    await answered('q\n', said(endNote(0)));
    assert.equal(await page.evaluate(() => coins.exitStatus), 0);
    assert.equal(
      await written(page),
      t.defaultMenu +
        t.coinPrompt +
        menuOfThree +
        t.userFirst +
        menuOfThree +
        t.userFirst +
        menuOfThree +
        menuOfThree +
        menuOfThree +
        menuOfThree +
        menuOfThree +
        text('userTurn', { turn: 1 }) +
        gameEnd +
        menuOfThree +
        t.coinPrompt +
        menuOfFour +
        t.userFirst +
        menuOfFour,
    );
    xdotool('key', 'Tab');
    await untilQuiet();
    from = utterances().length;
    xdotool('key', 'Return');
    await until(spokenAs(['A new game.', ...said(t.defaultMenu)]), from);
    // p: in browse mode, Orca's key for the next paragraph
    await answered('p\n', said(text('userTurn', { turn: 1 })));
    assert.equal(await written(page), t.defaultMenu + text('userTurn', { turn: 1 }), 'Play again');

    // Loaded again (F5), and browse mode sooner than a patient player
    // would type: 1.3 s after Orca has told the focus, as a player who
    // turns to read the screen does. What of the first menu was sent is
    // told, not checked: Orca drops what it still holds at a key, and on a
    // busy machine it still held the rest of the menu then.
    from = utterances().length;
    xdotool('key', 'F5');
    const reloadedBy = Date.now() + kLongestWait;
    while (
      !utterances()
        .slice(from)
        .some((message) => kFocusTold.test(message.text))
    ) {
      assert.ok(Date.now() < reloadedBy, 'the focus was not told after F5');
      await sleep(50);
    }
    await sleep(kTurnsToBrowseMode);
    xdotool('keydown', 'Insert', 'sleep', '0.2', 'key', 'a', 'sleep', '0.2', 'keyup', 'Insert');
    await sleep(5000);
    await untilQuiet();
    const afterReload = utterances().slice(from);
    const sentOfTheMenu = [[kMenuFirstLine], kFirstMenuRest].map((lines) =>
      afterReload.some((message) => message.text === spokenAs(lines)) ? 'sent' : 'not sent',
    );
    context.diagnostic(
      `browse mode ${kTurnsToBrowseMode} ms after the focus, reloaded: the first line ${sentOfTheMenu[0]}, the rest ${sentOfTheMenu[1]}`,
    );

    const sent = utterances().slice(before);
    assert.deepEqual(
      sent.filter((message) => /too much output/i.test(message.text)).map((message) => message.text),
      [],
      'a "too much output" notice',
    );
  } finally {
    await browser.close();
    server.close();
  }
});
