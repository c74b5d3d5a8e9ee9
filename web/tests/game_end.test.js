// The end of a game, as the player meets it: a note in the player's words,
// keys that take no more taps, and Play again for a new game at once.
// (A page that cannot load, or runs no scripts: failed_load.test.js.)

import assert from 'node:assert/strict';
import { test } from 'node:test';
import { endNote, t } from '../harness/expected_text.js';
import { asScreen, openGame, phones, said, state, typeKeys, userTakesAllThree, written } from '../harness/play.js';
import { servedPage } from './served_page.js';

const served = servedPage();

// What the page shows around the terminal: whether the keys to tap take
// taps, and whether Play again can be seen.
function controls(page) {
  return page.evaluate(() => ({
    keysEnabled: [...document.querySelectorAll('#keys button')].map((key) => !key.disabled),
    playAgainShown: document.getElementById('play-again').getClientRects().length > 0,
  }));
}

test('at the end the keys take no taps, and Play again starts a new game as a fresh page does', async () => {
  const page = await openGame(served.browser, served.server.url, phones.upright);
  const keyCount = (await controls(page)).keysEnabled.length;
  assert.deepEqual(await controls(page), { keysEnabled: Array(keyCount).fill(true), playAgainShown: false });
  await typeKeys(page, 'n\n4\nq\n');
  assert.equal((await state(page)).exitStatus, 0);
  assert.deepEqual(await controls(page), { keysEnabled: Array(keyCount).fill(false), playAgainShown: true });

  await page.tap('#play-again');
  await page.waitForFunction(() => coins.waiting, { timeout: 10000 });
  assert.deepEqual(await state(page), { exitStatus: null, screen: asScreen(t.defaultMenu), stdout: t.defaultMenu });
  assert.deepEqual(await page.evaluate(() => [coins.commits, coins.waitedAfter]), [0, 0]);
  assert.deepEqual(await controls(page), { keysEnabled: Array(keyCount).fill(true), playAgainShown: false });
  // The new game starts from the default setting, and typed keys reach it.
  for (const step of userTakesAllThree) {
    await typeKeys(page, step.keys);
  }
  assert.deepEqual(await state(page), {
    exitStatus: 0,
    stdout: userTakesAllThree.map((step) => step.shown).join(''),
    screen: asScreen(userTakesAllThree.map((step) => step.shown + step.keys).join('') + endNote(0)),
  });
  await page.close();
});

test('Play again after Ctrl-C, at the menu and in the middle of a game', async () => {
  const page = await openGame(served.browser, served.server.url);
  for (const keys of ['\x03', 'p\n2\x03']) {
    await typeKeys(page, keys);
    assert.equal((await state(page)).exitStatus, 130);
    await page.click('#play-again');
    await page.waitForFunction(() => coins.waiting, { timeout: 10000 });
    assert.equal(await written(page), t.defaultMenu);
  }
  await page.close();
});

// The end note says how: Tab goes from the terminal to Play again, and
// Enter there starts the new game; while a game runs, Tab stays the game's.
test('at the end, Tab goes to Play again, and Enter starts a new game', async () => {
  const page = await openGame(served.browser, served.server.url, { width: 1366, height: 768 });
  await page.keyboard.press('Tab');
  assert.equal(await page.evaluate(() => document.activeElement.classList.contains('xterm-helper-textarea')), true);
  await typeKeys(page, '\bq\n');
  assert.equal((await state(page)).exitStatus, 0);
  await page.keyboard.press('Tab');
  assert.equal(await page.evaluate(() => document.activeElement.id), 'play-again');
  await page.keyboard.press('Enter');
  await page.waitForFunction(() => coins.waiting, { timeout: 10000 });
  assert.equal(await written(page), t.defaultMenu);
  // The keys are the new game's, and a screen reader says so before its
  // first menu, once the terminal written anew is still.
  assert.equal(await page.evaluate(() => document.activeElement.classList.contains('xterm-helper-textarea')), true);
  await page.waitForFunction(
    (expected) =>
      [...document.querySelector('[role="log"]').children].some(
        (piece) => piece.textContent.replace(/\u200b$/, '') === expected,
      ),
    { timeout: 5000 },
    ['A new game.', ...said(t.defaultMenu)].join('\n'),
  );
  await page.close();
});
