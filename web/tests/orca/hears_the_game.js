// A game played with Orca listening, on the desktop that tests/orca/desktop
// makes, in the browser COINS_BROWSER names (chromium or firefox), with
// real key presses (xdotool) typed as a hurried player types: the next keys
// once Orca has sent what the game said to speech and 1.2 s more have
// passed. Orca must be sent every line of the game's that holds a letter or
// a digit, in order, each piece of output once, the whole menu each time;
// no "too much output" notice; and keys typed after reading the rows in
// browse mode must reach the game.
//
//   (cd web && tests/orca/desktop node --test tests/orca/hears_the_game.js)

import assert from 'node:assert/strict';
import { execFileSync } from 'node:child_process';
import { readFileSync } from 'node:fs';
import { test } from 'node:test';
import { defaultSetting, endNote, t, text } from '../../harness/expected_text.js';
import { engine, said, written } from '../../harness/play.js';
import { serveDist } from '../../harness/server.js';

const kHurry = 1200; // ms after Orca has been sent the speech
const kLongestWait = 30000; // ms for Orca to be sent a piece of output

// Every text Orca has sent to speech-dispatcher so far, in order, its
// markup taken out and its runs of white space made one space.
function spokenSoFar() {
  const log = readFileSync(process.env.SPEECH_LOG, 'utf8');
  const texts = [];
  // Each text a client sends stands as a DATA entry after a SPEAK command,
  // up to a line "| (length)"; its end is an entry ".". Lines end in CR LF.
  const entries = [...log.matchAll(/DATA:\|([\s\S]*?)\r?\n\| \(\d+\)/g)].map((match) => match[1].trim());
  for (let i = 0; i < entries.length; i++) {
    if (entries[i] === 'SPEAK' && i + 1 < entries.length) {
      texts.push(asSpoken(unescape(entries[i + 1].replace(/<[^>]*>/g, ''))));
    }
  }
  return texts;
}

function unescape(text) {
  return text.replace(
    /&(lt|gt|quot|apos|amp);/g,
    (_, name) => ({ lt: '<', gt: '>', quot: '"', apos: "'", amp: '&' })[name],
  );
}

const asSpoken = (text) => text.replace(/\s+/g, ' ').trim();

// The text a screen reader is sent for a piece of the game's output.
const spokenAs = (text) => asSpoken(said(text).join('\n'));

const sleep = (ms) => new Promise((resolve) => setTimeout(resolve, ms));
const xdotool = (...args) => execFileSync('xdotool', args);

// Until Orca has been sent the text, after the texts it had been sent
// before; or else what the terminal showed at the end.
async function untilSpoken(text, after, screen) {
  const until = Date.now() + kLongestWait;
  for (;;) {
    const spoken = spokenSoFar();
    if (spoken.slice(after).includes(text)) {
      return;
    }
    if (Date.now() > until) {
      assert.fail(
        `Orca was not sent ${JSON.stringify(text)}; it was sent, since the keys:\n${spoken.slice(after).join('\n')}\n${await screen()}`,
      );
    }
    await sleep(100);
  }
}

// Until Orca has been sent nothing new for a second.
async function untilQuiet() {
  let count = spokenSoFar().length;
  for (;;) {
    await sleep(1000);
    const now = spokenSoFar().length;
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
    const before = spokenSoFar().length;
    // Held as a player holds it: Orca takes the A only while Insert is down.
    xdotool('keydown', 'Insert', 'sleep', '0.2', 'key', 'a', 'sleep', '0.2', 'keyup', 'Insert');
    await untilQuiet();
    if (spokenSoFar().slice(before).includes(mode)) {
      return;
    }
  }
  assert.fail(`Orca+A did not bring Orca to ${mode}`);
}

// In Orca's browse mode the arrows read the terminal's rows; back in focus
// mode, keys go to the page again.
async function readRowsInBrowseMode() {
  await switchTo('Browse mode');
  for (const key of ['Up', 'Up', 'Up', 'Down']) {
    xdotool('key', key);
    await untilQuiet();
  }
  await switchTo('Focus mode');
}

// A game of three coins, the setting read back, the computer taking the
// last coin, after reading the rows in browse mode; then the menu, and q,
// after which the page says the game is over.
const steps = [
  { keys: '', shown: t.defaultMenu },
  { keys: 'n\n', shown: t.coinPrompt },
  { keys: '3\n', shown: text('menu', { ...defaultSetting, coins: 3 }) },
  { keys: 'p\n', shown: text('userTurn', { turn: 1 }) },
  {
    before: readRowsInBrowseMode,
    keys: '1\n',
    shown:
      text('userTook', { take: 1, from: 3, left: 2 }) +
      text('computerTakesTheLastCoin', { turn: 2, take: 2, from: 2, left: 0 }),
  },
  { keys: 'c\n', shown: text('menu', { ...defaultSetting, coins: 3 }) },
  { keys: 'q\n', shown: endNote(0), byThePage: true },
];

test(`Orca in ${engine.name} is sent the whole game, in order, each piece once`, async () => {
  const server = await serveDist();
  const { browser, page } = await engine.launchOnDesktop(server.url);
  try {
    for (const step of steps) {
      await step.before?.();
      const typedAt = spokenSoFar().length;
      typeLine(step.keys);
      const piece = spokenAs(step.shown);
      await untilSpoken(piece, typedAt, () => page.evaluate(() => coins.screenText().split('\n').slice(-8).join('\n')));
      await sleep(kHurry);
      // Said once, and no line of it said again on its own.
      const since = spokenSoFar().slice(typedAt);
      assert.equal(since.filter((text) => text === piece).length, 1, `said more than once: ${piece}`);
      const lines = step.shown
        .split('\n')
        .map(asSpoken)
        .filter((line) => line.length > 3);
      assert.deepEqual(
        since.filter((heard) => heard !== piece && lines.some((line) => heard.includes(line))),
        [],
        `a line of ${JSON.stringify(piece)} said again`,
      );
    }
    assert.equal(await page.evaluate(() => coins.exitStatus), 0);
    assert.equal(
      await written(page),
      steps
        .filter((step) => !step.byThePage)
        .map((step) => step.shown)
        .join(''),
    );
    assert.deepEqual(
      spokenSoFar().filter((text) => /too much output/i.test(text)),
      [],
      'a "too much output" notice',
    );
  } finally {
    await browser.close();
    server.close();
  }
});
