// The page on a phone: it fits the screen at each size and turn, the game
// can be played by taps on the page's keys as by typing, and text from a
// soft keyboard or an input method reaches the game.

import assert from 'node:assert/strict';
import { test } from 'node:test';
import { defaultSetting, t, text } from '../harness/expected_text.js';
import {
  leftOut,
  losingGameOfFive,
  openGame,
  phones,
  playSession,
  settle,
  tapKeys,
  typeKeys,
  written,
} from '../harness/play.js';
import { servedPage } from './served_page.js';

const served = servedPage();

const kSmallestText = 12; // CSS px
const kSmallestTarget = 24; // CSS px, WCAG 2.2's target size
// A key to tap for each key command that the menu names, and for typing a number.
const kMenuKeys = t.defaultMenu.match(/Key commands : (.*):/)[1].match(/[a-z]/g);
const kKeyNames = [...kMenuKeys, 'Backspace', 'Enter', ...'1234567890'];

// What the player sees of the page, and whether the game's text and cursor
// are in it: nothing scrolls the page either way, the text is large enough,
// and the cursor is on screen.
async function checkFits(page, when) {
  // The terminal draws its cursor with the rows it is on, a frame after
  // the output that moves it.
  await page.waitForFunction(() => document.querySelector('.xterm-cursor'), { timeout: 5000 });
  const seen = await page.evaluate(() => {
    const cursor = document.querySelector('.xterm-cursor').getBoundingClientRect();
    const page = document.scrollingElement;
    return {
      width: innerWidth,
      height: innerHeight,
      scrollWidth: page.scrollWidth,
      scrollHeight: page.scrollHeight,
      textSize: parseFloat(getComputedStyle(document.querySelector('.xterm-rows')).fontSize),
      cursor: { left: cursor.left, right: cursor.right, top: cursor.top, bottom: cursor.bottom },
    };
  });
  const where = `${seen.width}x${seen.height}, ${when}`;
  assert.ok(seen.scrollWidth <= seen.width, `${where}: the page is ${seen.scrollWidth} px wide`);
  assert.ok(seen.scrollHeight <= seen.height, `${where}: the page is ${seen.scrollHeight} px tall`);
  assert.ok(seen.textSize >= kSmallestText, `${where}: text of ${seen.textSize} px`);
  const { left, right, top, bottom } = seen.cursor;
  assert.ok(
    left >= 0 && right <= seen.width && top >= 0 && bottom <= seen.height,
    `${where}: the cursor at ${JSON.stringify(seen.cursor)}`,
  );
}

// A whole game of 5 coins where taking the last coin loses, with a typing
// mistake put right by Backspace, ended by q.
const losingGame = [
  { shown: t.defaultMenu, keys: 'l\n' },
  { shown: t.losing + text('menu', { ...defaultSetting, endRule: 'L' }), keys: 'n\n' },
  { shown: t.coinPrompt, keys: '6\b5\n', echo: '5\n' },
  { shown: text('menu', { ...defaultSetting, coins: 5, endRule: 'L' }), keys: 'p\n' },
  ...losingGameOfFive,
  { shown: text('menu', { ...defaultSetting, coins: 5, endRule: 'L' }), keys: 'q\n' },
];

// The same game, typed and tapped, at each phone's size: after every
// output the page fits.
for (const viewport of Object.values(phones)) {
  for (const [way, enter] of [
    ['typed', typeKeys],
    ['tapped', tapKeys],
  ]) {
    test(`a whole game ${way} at ${viewport.width}x${viewport.height}, the page fitting the screen after every output`, async () => {
      await playSession(served.browser, served.server.url, losingGame, {
        viewport,
        enter: async (page, keys) => {
          await checkFits(page, `before ${JSON.stringify(keys)}`);
          await enter(page, keys);
        },
      });
    });
  }
}

test('the keys to tap: each named as its key, large enough, on screen, and only on a touch screen', async () => {
  for (const viewport of Object.values(phones)) {
    const page = await openGame(served.browser, served.server.url, viewport);
    const keys = await page.$$eval('#keys button', (buttons) =>
      buttons.map((button) => {
        const box = button.getBoundingClientRect();
        return { name: button.getAttribute('aria-label') ?? button.textContent, box: box.toJSON() };
      }),
    );
    assert.deepEqual(
      keys.map((key) => key.name),
      kKeyNames,
    );
    for (const { name, box } of keys) {
      const where = `${viewport.width}x${viewport.height}, key ${name}`;
      assert.ok(box.width >= kSmallestTarget && box.height >= kSmallestTarget, `${where}: ${box.width}x${box.height}`);
      assert.ok(
        box.left >= 0 && box.right <= viewport.width && box.bottom <= viewport.height,
        `${where}: at ${JSON.stringify(box)}`,
      );
    }
    // Larger than the least where the width allows: a finger's 44 px tall.
    assert.ok(
      keys.every(({ box }) => box.height >= 40),
      `${viewport.width}: keys of ${keys[0].box.height} px`,
    );
    await page.close();
  }
});

// The words of a text: its runs of letters, digits and apostrophes.
const kWord = "[\\p{L}\\p{N}']+";
const wordsOf = (text) => text.match(new RegExp(kWord, 'gu')) ?? [];

// The rows the terminal shows, as the player sees them.
const rowsShown = (page) =>
  page.$$eval('.xterm-rows > div', (rows) => rows.map((row) => row.textContent.replace(/\u00a0/g, ' ')));

// Where the terminal is narrower than a line, the game's lines wrap at
// spaces: every word on a row is a whole word of the game's output.
async function checkWholeWords(page, when) {
  const words = new Set(wordsOf(await written(page)));
  for (const row of await rowsShown(page)) {
    for (const word of wordsOf(row)) {
      assert.ok(words.has(word), `${when}: "${word}" in the row ${JSON.stringify(row)} is no word of the game's`);
    }
  }
}

for (const name of ['narrow', 'upright']) {
  test(`on a phone ${phones[name].width} px wide, no word of the game's is broken across rows, after a turn too`, async () => {
    const page = await openGame(served.browser, served.server.url, phones[name]);
    await checkWholeWords(page, 'the first menu');
    for (const keys of ['n\n', '9\n', 'p\n', '2\n']) {
      await typeKeys(page, keys);
      await checkWholeWords(page, `after ${JSON.stringify(keys)}`);
      await checkFits(page, `after ${JSON.stringify(keys)}`);
    }
    const screen = await page.evaluate(() => coins.screenText());
    await page.setViewport(phones.turned);
    await page.waitForFunction(() => document.querySelector('.xterm-screen').getBoundingClientRect().width > 400);
    await page.setViewport(phones[name]);
    // Until the text is written again at the width, every word whole.
    await page.waitForFunction(
      (width, words, word) =>
        document.querySelector('.xterm-screen').getBoundingClientRect().width <= width &&
        [...document.querySelectorAll('.xterm-rows > div')].every((row) =>
          (row.textContent.match(new RegExp(word, 'gu')) ?? []).every((found) => words.includes(found)),
        ),
      { timeout: 5000 },
      phones[name].width,
      wordsOf(await written(page)),
      kWord,
    );
    await settle(page);
    await checkWholeWords(page, 'turned and back');
    assert.equal(await page.evaluate(() => coins.screenText()), screen, 'the screen changed its text at a turn');
    await typeKeys(page, '1\n');
    await checkWholeWords(page, 'after a move after the turn');
    await page.close();
  });
}

// A new menu key is one more button in index.html's first row of keys: the
// rows take it as they are, upright as two rows, turned as one.
test('a key more in a row of keys to tap stays in its row, on screen, on every phone', async () => {
  for (const [name, viewport] of Object.entries(phones)) {
    const page = await openGame(served.browser, served.server.url, viewport);
    const keys = await page.evaluate(() => {
      const first = document.querySelector('#keys button');
      first.before(first.cloneNode(true));
      return [...document.querySelectorAll('#keys button')].map((button) => button.getBoundingClientRect().toJSON());
    });
    const rows = new Set(keys.map((box) => Math.round(box.top)));
    assert.equal(rows.size, name === 'turned' ? 1 : 2, `${name}: keys in ${rows.size} rows`);
    for (const box of keys) {
      assert.ok(
        box.width >= kSmallestTarget && box.left >= 0 && box.right <= viewport.width,
        `${name}: ${JSON.stringify(box)}`,
      );
    }
    await page.close();
  }
});

test('no keys to tap where the pointer is fine, as on a desktop', { skip: leftOut('finePointer') }, async () => {
  const desktop = await openGame(served.browser, served.server.url, { width: 1366, height: 768 });
  assert.equal(await desktop.$eval('#keys', (keys) => getComputedStyle(keys).display), 'none');
  await desktop.close();
});

// The terminal's columns, and its width in CSS px.
function terminalWidth(page) {
  return page.evaluate(() => {
    const measure = document.querySelector('.xterm-char-measure-element');
    const cell = measure.getBoundingClientRect().width / measure.textContent.length;
    const width = document.querySelector('.xterm-screen').getBoundingClientRect().width;
    return { columns: Math.round(width / cell), width };
  });
}

test('the terminal is as wide as the screen allows, at most 80 columns, and follows a turn and a shrinking view', async () => {
  for (const viewport of [{ width: 1366, height: 768 }, { width: 1920, height: 1080 }, phones.turned]) {
    const page = await openGame(served.browser, served.server.url, viewport);
    assert.equal((await terminalWidth(page)).columns, 80, `${viewport.width}x${viewport.height}`);
    await page.close();
  }
  // On a phone upright, nearly all of the width, less the page's margins.
  for (const viewport of [phones.narrow, phones.upright]) {
    const page = await openGame(served.browser, served.server.url, viewport);
    const { columns, width } = await terminalWidth(page);
    assert.ok(
      width >= 0.85 * viewport.width && width <= viewport.width,
      `${viewport.width}: ${width} px, ${columns} columns`,
    );
    await page.close();
  }
  const page = await openGame(served.browser, served.server.url, phones.upright);
  await typeKeys(page, 'n\n');
  const upright = (await terminalWidth(page)).columns;
  await page.setViewport(phones.turned);
  // At the new width the terminal's text is written again: until it and
  // its cursor are drawn.
  await page.waitForFunction(
    () =>
      document.querySelector('.xterm-screen').getBoundingClientRect().width > 400 &&
      document.querySelector('.xterm-cursor'),
  );
  assert.ok((await terminalWidth(page)).columns > upright);
  await checkFits(page, 'turned');
  // A soft keyboard leaves a third of the height in view. Until the page
  // has taken the new height, the narrower width alone can refit the
  // terminal to end above 300 px: the wait is for both.
  await page.setViewport({ ...phones.upright, height: 300 });
  await page.waitForFunction(() =>
    ['main', '.xterm-screen'].every((part) => document.querySelector(part).getBoundingClientRect().bottom <= 300),
  );
  await checkFits(page, 'with a soft keyboard');
  await page.close();
});

test('a tap on the terminal gives it the keyboard', async () => {
  const page = await openGame(served.browser, served.server.url, phones.upright);
  const focused = () => page.evaluate(() => document.activeElement.classList.contains('xterm-helper-textarea'));
  await page.evaluate(() => document.activeElement.blur());
  assert.equal(await focused(), false);
  await page.tap('.xterm-screen');
  assert.equal(await focused(), true);
  await page.close();
});

// A tablet with a keyboard, or a phone with one: a tapped key leaves the
// keyboard with the terminal, and Enter typed after it is Enter.
test('keys typed after a tapped key reach the game', async () => {
  const page = await openGame(served.browser, served.server.url, phones.upright);
  await tapKeys(page, 'n');
  await typeKeys(page, '5\n');
  assert.equal(await written(page), t.defaultMenu + t.coinPrompt + text('menu', { ...defaultSetting, coins: 5 }));
  await page.close();
});

// A soft keyboard gives text as input events with no key before them; an
// input method composes a word and then commits it. Enter comes as a key.
test('text from a soft keyboard reaches the game', async () => {
  const page = await openGame(served.browser, served.server.url, phones.upright);
  await page.keyboard.sendCharacter('n');
  await typeKeys(page, '\n');
  assert.equal(await written(page), t.defaultMenu + t.coinPrompt);
  await page.close();
});

test('text from an input method reaches the game', { skip: leftOut('imeComposition') }, async () => {
  const page = await openGame(served.browser, served.server.url, phones.upright);
  await typeKeys(page, 'n\n');
  const cdp = await page.createCDPSession();
  await cdp.send('Input.imeSetComposition', { text: '1', selectionStart: 1, selectionEnd: 1 });
  await cdp.send('Input.imeSetComposition', { text: '17', selectionStart: 2, selectionEnd: 2 });
  await cdp.send('Input.insertText', { text: '17' });
  // The terminal reads the committed text a moment later (a timer): the
  // Enter of a player comes after it is echoed.
  await page.waitForFunction(() => /want\?\s*17\s*$/.test(coins.screenText()), { timeout: 5000 });
  await typeKeys(page, '\n');
  assert.equal(await written(page), t.defaultMenu + t.coinPrompt + text('menu', { ...defaultSetting, coins: 17 }));
  await settle(page);
  await page.close();
});
