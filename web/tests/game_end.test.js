// The end of a game, as the player meets it: a note in the player's words,
// keys that take no more taps, and Play again for a new game at once; and a
// page whose game cannot load, or that runs no scripts, says so in words.

import assert from 'node:assert/strict';
import { cpSync, mkdtempSync, readFileSync, rmSync, unlinkSync, writeFileSync } from 'node:fs';
import { tmpdir } from 'node:os';
import path from 'node:path';
import { after, before, test } from 'node:test';
import { endNote, t } from './expected_text.js';
import { asScreen, distDir, leftOut, openGame, phones, serveDist, servedPage, state, typeKeys, userTakesAllThree, written } from './page_session.js';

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

let broken;
before(() => {
  broken = mkdtempSync(path.join(tmpdir(), 'coins-broken-'));
});
after(() => rmSync(broken, { recursive: true, force: true }));

// A copy of the page whose game module is missing, or cut short.
for (const [what, breakIt] of [
  ['missing', (wasm) => unlinkSync(wasm)],
  ['damaged', (wasm) => writeFileSync(wasm, readFileSync(wasm).subarray(0, 1000))],
]) {
  test(`a game module that is ${what} is told in words, in an alert, with a non-zero status`, async () => {
    const dir = path.join(broken, what);
    cpSync(distDir, dir, { recursive: true });
    breakIt(path.join(dir, 'coins.wasm'));
    const server = await serveDist(dir);
    const page = await served.browser.newPage();
    await page.goto(server.url);
    await page.waitForFunction(() => typeof coins === 'object' && coins.exitStatus !== null, { timeout: 10000 });
    const told = await page.evaluate(() => {
      const alert = document.querySelector('[role="alert"]');
      return { status: coins.exitStatus, text: alert.textContent, shown: alert.getClientRects().length > 0 };
    });
    assert.ok((await controls(page)).keysEnabled.every((enabled) => !enabled), 'keys to tap left live');
    assert.notEqual(told.status, 0);
    assert.equal(typeof told.status, 'number');
    assert.match(told.text, /could not be loaded/);
    assert.equal(told.shown, true);
    await page.close();
    server.close();
  });
}

test('with scripts off, the page says that it needs JavaScript', { skip: leftOut('scriptsOff') }, async () => {
  const page = await served.browser.newPage();
  await page.setJavaScriptEnabled(false);
  await page.goto(served.server.url);
  const shown = await page.$$eval('.problem', (problems) =>
    problems.filter((problem) => problem.getClientRects().length > 0).map((problem) => problem.textContent),
  );
  assert.equal(shown.length, 1);
  assert.match(shown[0], /needs JavaScript/);
  await page.close();
});
