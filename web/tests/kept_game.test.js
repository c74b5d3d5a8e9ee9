// Nothing on the page loses the game in play or the player's keys: the
// licences are read beside the game and closed by each way back, and a
// click anywhere beside the terminal leaves the keyboard with the game.

import assert from 'node:assert/strict';
import { test } from 'node:test';
import { defaultSetting, text } from '../harness/expected_text.js';
import { openGame, phones, typeKeys, written } from '../harness/play.js';
import { servedPage } from './served_page.js';

const served = servedPage();
const kDesktop = { width: 1366, height: 768 };

// The game of 20 coins at its first move.
const kMidGame = 'n\n20\np\n';
const kNextMove = '2\n';
const kAnswer = text('userTook', { take: 2, from: 20, left: 18 });

const panelOpen = (page) => page.evaluate(() => document.querySelector('#licences').open);

const waysBack = {
  'its own button': (page) => page.click('#licences button'),
  // A step back in the page's own history: puppeteer over BiDi waits for a
  // load that never comes, so the wait is the panel's, below.
  "the browser's Back": (page) => page.goBack({ timeout: 1000 }).catch(() => {}),
  Escape: (page) => page.keyboard.press('Escape'),
};

for (const [viewportName, viewport] of [
  ['a desktop', kDesktop],
  ['a phone', phones.upright],
]) {
  test(`on ${viewportName}, mid-game, the licences and back by each way leave the game taking its next move`, async () => {
    for (const [way, back] of Object.entries(waysBack)) {
      const page = await openGame(served.browser, served.server.url, viewport);
      await typeKeys(page, kMidGame);
      const before = await written(page);
      await page.click('#licences-link');
      await page.waitForFunction(
        () =>
          document.querySelector('#licences').open &&
          /Permission is hereby granted/.test(document.querySelector('#licences pre').textContent),
        { timeout: 5000 },
      );
      await back(page);
      await page.waitForFunction(() => !document.querySelector('#licences').open, { timeout: 5000 });
      assert.equal(await panelOpen(page), false, way);
      await typeKeys(page, kNextMove);
      const after = await written(page);
      assert.ok(after.startsWith(before), `${way}: the game was started again`);
      assert.ok(after.slice(before.length).startsWith(kAnswer), `${way}: the move was not answered as the game's next`);
      await page.close();
    }
  });
}

// As dialogs are: the panel's title takes the focus, so that it is said;
// Tab goes round its controls and never leaves it; each way back gives
// the keys back to the game, and says so.
test('the licences take the focus as a dialog, keep Tab within, and each way back says the game has it again', async () => {
  for (const [way, back] of Object.entries(waysBack)) {
    const page = await openGame(served.browser, served.server.url, kDesktop);
    // once the first menu has been said whole
    await page.waitForFunction(
      () => /USER to make the first move/.test(document.querySelector('[role="log"]').lastElementChild?.textContent),
      { timeout: 5000 },
    );
    await page.click('#licences-link');
    await page.waitForFunction(() => document.querySelector('#licences').open, { timeout: 5000 });
    await page.waitForFunction(() => document.activeElement.id === 'licences-title', { timeout: 1000 });

    const stops = [];
    for (const key of ['Tab', 'Tab', 'Tab', 'Shift+Tab', 'Shift+Tab', 'Shift+Tab']) {
      if (key.startsWith('Shift')) {
        await page.keyboard.down('Shift');
        await page.keyboard.press('Tab');
        await page.keyboard.up('Shift');
      } else {
        await page.keyboard.press('Tab');
      }
      stops.push(await page.evaluate(() => document.activeElement.tagName));
    }
    assert.deepEqual(stops, ['BUTTON', 'PRE', 'BUTTON', 'PRE', 'BUTTON', 'PRE'], `${way}: where Tab went`);
    await back(page);
    await page.waitForFunction(() => !document.querySelector('#licences').open, { timeout: 5000 });
    await page.waitForFunction(() => document.activeElement.classList.contains('xterm-helper-textarea'), {
      timeout: 1000,
    });
    // said alone: what the log held before, which the dialog hid, is not
    // there to be said again
    await page.waitForFunction(
      () =>
        [...document.querySelector('[role="log"]').children]
          .map((piece) => piece.textContent.replace(/\u200b/g, ''))
          .join('|') === 'Back to the game.',
      { timeout: 1000 },
    );
    await page.close();
  }
});

// Where a click leaves no control: the margin beside the terminal, the
// page's padding below it, and the heading.
const kBesideTheTerminal = {
  'the margin': () => ({ x: 20, y: 400 }),
  'below the terminal': (box) => ({ x: box.left + box.width / 2, y: kDesktop.height - 3 }),
  'the heading': (box, heading) => ({ x: heading.left + heading.width / 2, y: heading.top + heading.height / 2 }),
};

test('after a click beside the terminal or on the heading, typed keys reach the game', async () => {
  for (const [where, point] of Object.entries(kBesideTheTerminal)) {
    const page = await openGame(served.browser, served.server.url, kDesktop);
    const [box, heading] = await page.evaluate(() =>
      ['#terminal', 'h1'].map((part) => document.querySelector(part).getBoundingClientRect().toJSON()),
    );
    const { x, y } = point(box, heading);
    await page.mouse.click(x, y);
    await typeKeys(page, 'n\n5\n');
    assert.equal(
      await written(page),
      text('menu', defaultSetting) + text('coinPrompt') + text('menu', { ...defaultSetting, coins: 5 }),
      where,
    );
    await page.close();
  }
});
