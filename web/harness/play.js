// Plays the built page in the browser engine COINS_BROWSER names
// (engines.js), as a player does: opens the game at a desktop's size or on a
// phone, types and taps keys, pastes, and reads back what the game wrote
// and what the terminal shows.

import assert from 'node:assert/strict';
import { spawnSync } from 'node:child_process';
import path from 'node:path';
import { fileURLToPath } from 'node:url';
import { engine } from './engines.js';
import { spokenLines } from '../page/speech.js';
import { defaultSetting, endNote, t, text } from './expected_text.js';

const web = path.resolve(path.dirname(fileURLToPath(import.meta.url)), '..');

// A whole game of three coins in which the user takes them all at once and
// wins, then goes on with x and quits.
export const userTakesAllThree = [
  { shown: t.defaultMenu, keys: 'n\n' },
  { shown: t.coinPrompt, keys: '3\n' },
  { shown: text('menu', { ...defaultSetting, coins: 3 }), keys: 'p\n' },
  { shown: text('userTurn', { turn: 1 }), keys: '3\n' },
  { shown: t.userWinsByLastCoin, keys: 'x\n' },
  { shown: text('menu', { ...defaultSetting, coins: 3 }), keys: 'q\n' },
];

// A game of 5 coins where taking the last coin loses, from the first turn to
// the key that goes on after it: the user takes 1, the computer 3, the
// user's 4 is refused, and the user takes the last coin.
export const losingGameOfFive = [
  { shown: text('userTurn', { turn: 1 }), keys: '1\n' },
  {
    shown:
      text('userTook', { take: 1, from: 5, left: 4 }) +
      text('computerTurnToWin', { turn: 2, take: 3, from: 4, left: 1 }) +
      text('userTurn', { turn: 3 }),
    keys: '4\n',
  },
  { shown: t.ruleViolation + t.userPrompt, keys: '1\n' },
  { shown: t.userLosesByLastCoin, keys: 'c\n' },
];

export { engine, leftOut } from './engines.js';
export const launchBrowser = () => engine.launch();

// The first values of rand() in the game's own C library, emscripten's,
// printed by coins_draws built by the same emcc (web/build makes it).
export function randDraws(count) {
  const draws = path.join(web, '..', 'build-node', 'coins_draws.js');
  const run = spawnSync('node', [draws, String(count)], { encoding: 'utf8' });
  if (run.status !== 0) {
    throw new Error(`${draws}: ${run.stderr}`);
  }
  return run.stdout.trim().split('\n').map(Number);
}

// The keys with names of their own, as the keyboard and the keys to tap
// name them.
const kKeys = { '\n': 'Enter', '\b': 'Backspace' };
const kControlKeys = { '\x03': 'KeyC', '\x04': 'KeyD', '\x11': 'KeyQ', '\x13': 'KeyS', '\x15': 'KeyU' };

// Until the game waits for a line it has not had, or has ended.
export async function settle(page) {
  await page.waitForFunction(
    () => coins.exitStatus !== null || (coins.waiting && coins.waitedAfter === coins.commits),
    { timeout: 10000 },
  );
}

// A key as typeKeys types it, with no wait after it.
export async function press(page, key) {
  if (kControlKeys[key]) {
    await page.keyboard.down('Control');
    await page.keyboard.press(kControlKeys[key]);
    await page.keyboard.up('Control');
  } else if (kKeys[key]) {
    await page.keyboard.press(kKeys[key]);
  } else {
    await page.keyboard.type(key);
  }
}

// The phones the page is tried on, by name, as puppeteer's viewports: a
// narrow Android phone, an iPhone 12 to 14 held upright, and turned.
const phone = (width, height) => ({ width, height, deviceScaleFactor: 3, isMobile: true, hasTouch: true });
export const phones = {
  narrow: phone(360, 740),
  upright: phone(390, 844),
  turned: phone(844, 390),
};

export async function openGame(browser, url, viewport) {
  const page = await browser.newPage();
  if (viewport) {
    await page.setViewport(viewport);
  }
  await page.goto(url);
  await page.waitForFunction(() => typeof coins === 'object', { timeout: 10000 });
  await settle(page);
  return page;
}

// What the game wrote, a character a byte. A byte at a time, as one call
// with every byte spread into it fails past about 125,000 bytes.
export function written(page) {
  return page.evaluate(() => coins.stdout.map((byte) => String.fromCharCode(byte)).join(''));
}

// Types the keys one at a time: "\n" is Enter, "\b" Backspace, and "\x03",
// "\x04", "\x11", "\x13" and "\x15" are Ctrl-C, Ctrl-D, Ctrl-Q, Ctrl-S and
// Ctrl-U. After each key that hands a line over (Enter, Ctrl-D) or
// interrupts (Ctrl-C), waits until the game has taken it and waits again,
// or has ended.
export async function typeKeys(page, keys) {
  for (const key of keys) {
    await press(page, key);
    if (key === '\n' || key === '\x04' || key === '\x03') {
      await settle(page);
    }
  }
}

// Taps the keys one at a time on the page's own keys, each found by its
// accessible name ("\n" is Enter, "\b" Backspace), waiting as typeKeys does.
export async function tapKeys(page, keys) {
  for (const key of keys) {
    const name = kKeys[key] ?? key;
    await page.tap(`::-p-aria([name="${name}"][role="button"])`);
    if (key === '\n') {
      await settle(page);
    }
  }
}

export async function state(page) {
  const { exitStatus, screen } = await page.evaluate(() => ({
    exitStatus: coins.exitStatus,
    screen: coins.screenText(),
  }));
  return { exitStatus, screen, stdout: await written(page) };
}

// Pastes the text where the page has the keyboard, as the system does: the
// function runs in the page (pasteInPage), or from here (pasteText).
export function pasteInPage(text) {
  const data = new DataTransfer();
  data.setData('text/plain', text);
  // Not every engine takes clipboardData from the event's options.
  const paste = new ClipboardEvent('paste', { bubbles: true, cancelable: true });
  Object.defineProperty(paste, 'clipboardData', { value: data });
  document.activeElement.dispatchEvent(paste);
}
export const pasteText = (page, text) => page.evaluate(pasteInPage, text);

// The lines of a piece of the game's output as the page's log speaks them
// (the rule itself is tested on its own, in tests/page_parts.test.js; how
// the log says a menu heard before is each test's to say).
export const said = spokenLines;

// The text a terminal shows for the bytes: a row per line, spaces at row
// ends dropped, nothing after the last row with text.
export function asScreen(text) {
  const rows = text.split('\n').map((row) => row.replace(/ +$/, ''));
  while (rows.length > 0 && rows[rows.length - 1] === '') {
    rows.pop();
  }
  return rows.join('\n');
}

// A step: what the game has written by then, the keys typed next (see
// typeKeys), and what the terminal echoes of them (the keys themselves when
// they hold no editing key). The keys are typed, or entered by another way
// (enter), on a page of the given viewport; the keys after the end are typed.
export async function playSession(
  browser,
  url,
  steps,
  { after: tail = '', status = 0, afterEnd = '', viewport, enter = typeKeys } = {},
) {
  const page = await openGame(browser, url, viewport);
  let stdout = '';
  let screen = '';
  for (const step of steps) {
    stdout += step.shown;
    screen += step.shown;
    assert.equal(await written(page), stdout, `written before the keys ${JSON.stringify(step.keys)}`);
    await enter(page, step.keys);
    screen += step.echo ?? step.keys;
  }
  stdout += tail;
  screen += tail;
  if (status === 130) {
    screen += '^C\n';
  }
  screen += endNote(status);
  await typeKeys(page, afterEnd);
  const end = await state(page);
  assert.equal(end.exitStatus, status);
  assert.equal(end.stdout, stdout);
  assert.equal(end.screen, asScreen(screen));
  await page.close();
}
