// A game played with Orca listening, on the desktop that tests/orca/desktop
// makes, in the browser COINS_BROWSER names (chromium or firefox), opened
// as a player opens it: a browser window, the page's address typed into its
// address bar, Enter. The keys are real key presses (xdotool). What is
// checked is what speech-dispatcher spoke, from its log: which texts Orca
// sent, and which it spoke to their end. The first menu must be sent
// whole, once, before a patient player types the first key (once Orca,
// having said the page is in focus mode, is silent); the player's steps
// are heard whole, the new setting within 5 s of Enter; after reading the
// page in browse mode, up past the terminal, keys reach the game; a line
// typed ahead loses nothing of the end of the game; the page's end note is
// heard whole; and no "too much output" notice.
//
//   (cd web && tests/orca/desktop node --test tests/orca/hears_the_game.js)

import assert from 'node:assert/strict';
import { execFileSync } from 'node:child_process';
import { readFileSync } from 'node:fs';
import { test } from 'node:test';
import { pageAt } from '../../harness/engines.js';
import { defaultSetting, endNote, t, text } from '../../harness/expected_text.js';
import { engine, said, written } from '../../harness/play.js';
import { serveDist } from '../../harness/server.js';

const kLongestWait = 120000; // ms for a text to be spoken to its end, the first menu's too
// A patient player types the first key once Orca, having said the page is in
// focus mode, has been silent this long; the first menu must be sent before.
const kPlayerWaits = 1200; // ms
const kSettingWithin = 5000; // ms from Enter until the new setting is spoken

const sleep = (ms) => new Promise((resolve) => setTimeout(resolve, ms));
const xdotool = (...args) => execFileSync('xdotool', args);
const asSpoken = (text) => text.replace(/\s+/g, ' ').trim();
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
// spoken to its end; that text, or else a failure naming what was sent.
async function until(text, after) {
  const deadline = Date.now() + kLongestWait;
  for (;;) {
    const sent = utterances().slice(after);
    const found = sent.find((message) => message.text === text && message.ended);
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

// In Orca's browse mode the arrows read the page: down the terminal's rows,
// then up past them, as far as the page's links and heading; then back in
// focus mode, where keys go to the page again.
async function readThePageInBrowseMode() {
  await switchTo('Browse mode');
  for (const key of ['Up', 'Up', 'Down', ...Array(40).fill('Up')]) {
    xdotool('key', key);
    await sleep(150);
  }
  await untilQuiet();
  await switchTo('Focus mode');
}

// The lines the log says of a menu heard before: what changed in it, then
// its first line, which names the keys.
const kMenuFirstLine = said(t.defaultMenu)[0];
const menuOfThree = text('menu', { ...defaultSetting, coins: 3 });

test(`Orca in ${engine.name}, the page opened from the address bar, speaks the whole game`, async (context) => {
  const server = await serveDist();
  const browser = await engine.launchOnDesktop();
  try {
    await untilQuiet();
    const before = utterances().length;
    // The address typed as a player types it.
    xdotool('key', 'ctrl+l');
    xdotool('type', '--delay', '20', server.url);
    const askedAt = Date.now();
    xdotool('key', 'Return');
    const page = await pageAt(browser, server.url);

    // The first menu, sent whole and once, soon, and heard to its end by a
    // patient player, after what Orca says of the page itself.
    const menu = await until(spokenAs(said(t.defaultMenu)), before);
    const firstKeyAt = firstSilence(utterances().slice(before), 'Focus mode');
    assert.ok(
      menu.sentAt < firstKeyAt,
      `the first menu was sent ${Math.round(menu.sentAt - firstKeyAt)} ms after ${kPlayerWaits} ms of silence in focus mode`,
    );
    context.diagnostic(
      `the first menu sent ${Math.round(menu.sentAt - askedAt)} ms, begun ${Math.round(menu.beganAt - askedAt)} ms ` +
        `after Return; silence of ${kPlayerWaits} ms in focus mode first at ${Math.round(firstKeyAt - askedAt)} ms`,
    );

    // A patient player: each answer heard to its end before the next key.
    let from = utterances().length;
    typeLine('n\n');
    await until(spokenAs(said(t.coinPrompt)), from);
    from = utterances().length;
    const enteredAt = Date.now();
    typeLine('3\n');
    const setting = await until(
      spokenAs([said(menuOfThree).find((line) => line.startsWith('n=3')), kMenuFirstLine]),
      from,
    );
    assert.ok(
      setting.beganAt - enteredAt < kSettingWithin,
      `the new setting began ${setting.beganAt - enteredAt} ms after Enter`,
    );
    context.diagnostic(`the new setting begun ${Math.round(setting.beganAt - enteredAt)} ms after Enter`);
    from = utterances().length;
    typeLine('p\n');
    await until(spokenAs(said(text('userTurn', { turn: 1 }))), from);

    // The page read in browse mode, up past the terminal; then a line typed
    // ahead: the move, and c before its answer has been heard.
    await readThePageInBrowseMode();
    from = utterances().length;
    typeLine('1\nc\n');
    const gameEnd =
      text('userTook', { take: 1, from: 3, left: 2 }) +
      text('computerTakesTheLastCoin', { turn: 2, take: 2, from: 2, left: 0 });
    await until(spokenAs([...said(gameEnd), kMenuFirstLine]), from);
    assert.equal(
      await page.evaluate(() => document.querySelector('#licences').open),
      false,
      'Enter opened the licences',
    );

    from = utterances().length;
    typeLine('q\n');
    await until(spokenAs(said(endNote(0))), from);

    assert.equal(await page.evaluate(() => coins.exitStatus), 0);
    assert.equal(
      await written(page),
      t.defaultMenu + t.coinPrompt + menuOfThree + text('userTurn', { turn: 1 }) + gameEnd + menuOfThree,
    );
    const sent = utterances().slice(before);
    assert.equal(sent.filter((message) => message.text === menu.text).length, 1, 'the first menu sent more than once');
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
