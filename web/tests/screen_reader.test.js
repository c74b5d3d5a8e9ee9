// The page for a screen reader: its landmarks, the game's text in the
// accessibility tree, new output announced in a live region, and nothing
// that axe-core finds against WCAG 2.2 AA and its best practices.

import assert from 'node:assert/strict';
import { readFile } from 'node:fs/promises';
import { createRequire } from 'node:module';
import { test } from 'node:test';
import { defaultSetting, endNote, t, text } from '../harness/expected_text.js';
import { engine, leftOut, openGame, phones, said, typeKeys, written } from '../harness/play.js';
import { kLate } from '../harness/server.js';
import { servedPage } from './served_page.js';

const served = servedPage();

const kDesktop = { width: 1366, height: 768 };

const inTree = (page, name, role) => engine.inAccessibilityTree(page, name, role);

test('axe-core finds nothing at a desktop size and on a phone', async () => {
  const axe = await readFile(createRequire(import.meta.url).resolve('axe-core/axe.min.js'), 'utf8');
  for (const viewport of [kDesktop, phones.upright]) {
    const page = await openGame(served.browser, served.server.url, viewport);
    await typeKeys(page, 'p\n');
    await page.evaluate(axe);
    const { violations } = await page.evaluate(() =>
      axe.run({
        runOnly: { type: 'tag', values: ['wcag2a', 'wcag2aa', 'wcag21a', 'wcag21aa', 'wcag22aa', 'best-practice'] },
      }),
    );
    assert.deepEqual(
      violations.map(({ id, nodes }) => `${id}: ${nodes.map((node) => node.target).join(', ')}`),
      [],
      `${viewport.width}x${viewport.height}`,
    );
    await page.close();
  }
});

test(
  'the page has its landmarks: a main region, a heading that names the game, a description',
  { skip: leftOut('accessibilityTree') },
  async () => {
    const page = await openGame(served.browser, served.server.url, kDesktop);
    assert.ok(await page.$('::-p-aria([role="main"])'), 'no main landmark');
    assert.ok(await inTree(page, 'coins', 'heading'), 'no heading "coins"');
    assert.match(await page.$eval('meta[name="description"]', (meta) => meta.content), /coin-taking game/);
    await page.close();
  },
);

// Until the newest paragraph of the page's log holds the lines, one
// paragraph for the pieces of output they come from; or else what it held.
// (The paragraphs before it go a little later.)
async function untilLogged(page, lines) {
  const newest = () => document.querySelector('[role="log"]').lastElementChild?.textContent.split('\n');
  try {
    await page.waitForFunction(
      (expected) => document.querySelector('[role="log"]').lastElementChild?.textContent === expected.join('\n'),
      { timeout: 5000 },
      lines,
    );
  } catch {
    assert.deepEqual(await page.evaluate(newest), lines);
  }
}

// The log once a patient player has waited for it to be said: a piece
// that a key follows sooner is said again with the next (page/speech.js).
const kHeard = 2100; // ms
async function untilHeard(page, lines) {
  await untilLogged(page, lines);
  await new Promise((resolve) => setTimeout(resolve, kHeard));
}

// The lines the log says of a menu heard before: what changed in it, then
// its first line, which names the keys.
const kMenuFirstLine = said(t.defaultMenu)[0];
const menuAgain = (...changed) => [...changed, kMenuFirstLine];
const settingLine = (menu, start) => said(menu).find((line) => line.startsWith(start));

test(
  "the menu's rows are in the accessibility tree, and a prompt is announced",
  { skip: leftOut('accessibilityTree') },
  async () => {
    const page = await openGame(served.browser, served.server.url, kDesktop);
    // The rows are filled a little after the output.
    const lastMenuRow = 'USER to make the first move';
    await page.waitForFunction(
      (row) =>
        [...document.querySelectorAll('.xterm-accessibility-tree > div')].some((div) => div.textContent.trim() === row),
      { timeout: 5000 },
      lastMenuRow,
    );
    for (const row of t.defaultMenu.split('\n').filter((row) => row.trim() !== '')) {
      assert.ok(await inTree(page, row), `not in the accessibility tree: ${JSON.stringify(row)}`);
    }
    // The first menu is spoken first, on its own (what comes before that is
    // spoken with it).
    await untilHeard(page, said(t.defaultMenu));
    await typeKeys(page, 'n\n');
    await untilHeard(page, [t.coinPrompt]);
    await page.close();
  },
);

test('a screen reader hears every line the game says, in order, once, and of a menu heard before what changed', async () => {
  const page = await openGame(served.browser, served.server.url, kDesktop);
  const log = await page.$eval('[role="log"]', (log) => [
    log.getAttribute('aria-live'),
    log.getAttribute('aria-hidden'),
  ]);
  assert.deepEqual(log, ['polite', null]);
  const losingMenu = text('menu', { ...defaultSetting, endRule: 'L' });
  const menuOfThree = text('menu', { ...defaultSetting, coins: 3, endRule: 'L' });
  await untilHeard(page, said(t.defaultMenu));
  await typeKeys(page, 'l\n');
  await untilHeard(page, [...said(t.losing), ...menuAgain(settingLine(losingMenu, 'LOSER'))]);
  await typeKeys(page, 'n\n');
  await untilHeard(page, said(t.coinPrompt));
  await typeKeys(page, '3\n');
  await untilHeard(page, menuAgain(settingLine(menuOfThree, 'n=3')));
  // a key the menu does not name: the menu shown twice
  await typeKeys(page, 'x\n');
  await untilHeard(page, [kMenuFirstLine, kMenuFirstLine]);
  await typeKeys(page, 'p\n');
  await untilHeard(page, said(text('userTurn', { turn: 1 })));
  await typeKeys(page, '1\n');
  await untilHeard(
    page,
    said(
      text('userTook', { take: 1, from: 3, left: 2 }) +
        text('computerTurnToWin', { turn: 2, take: 1, from: 2, left: 1 }) +
        text('userTurn', { turn: 3 }),
    ),
  );
  await typeKeys(page, '1\n');
  await untilHeard(page, said(t.userLosesByLastCoin));
  await typeKeys(page, 'c\n');
  await untilHeard(page, menuAgain());
  await typeKeys(page, 'q\n');
  await untilHeard(page, said(endNote(0)));
  // The paragraphs before the newest are gone, so that reading the page does
  // not meet the game's text twice.
  await page.waitForFunction(() => document.querySelector('[role="log"]').children.length === 1, { timeout: 5000 });
  // xterm.js's own announcements, which give up on a menu, stay silent.
  const silenced = await page.$$eval(
    '[aria-live]',
    (regions) =>
      regions.filter((region) => region.getAttribute('aria-live') !== 'off' && !region.closest('[aria-hidden="true"]'))
        .length,
  );
  assert.equal(silenced, 1, 'a live region besides the log');
  await page.close();
});

// Lines typed before the log is written (here, while the page settles
// after its load) lose nothing: their answers are written as one, in order.
test('the answers to lines typed ahead are spoken together, in order', async () => {
  const page = await openGame(served.browser, served.server.url, kDesktop);
  await typeKeys(page, 'n\n');
  await untilLogged(page, said(t.defaultMenu + t.coinPrompt));
  await page.close();
});

// A screen reader drops what it has not said yet at a key: an answer that
// a line typed ahead comes right after is said again with the next.
test('an answer that keys typed ahead cut short is said again with the next', async () => {
  const page = await openGame(served.browser, served.server.url, kDesktop);
  await untilHeard(page, said(t.defaultMenu));
  await typeKeys(page, 'n\n');
  await untilLogged(page, said(t.coinPrompt));
  await typeKeys(page, '3\n');
  const menuOfThree = text('menu', { ...defaultSetting, coins: 3 });
  await untilHeard(page, [...said(t.coinPrompt), ...menuAgain(settingLine(menuOfThree, 'n=3'))]);
  await typeKeys(page, 'q\n');
  await untilLogged(page, said(endNote(0)));
  await page.close();
});

// A screen reader that finds the focus outside the terminal once the page
// has loaded reads the page from its top and keeps the keys for its own
// reading, so the terminal has it by then, however late the game's worker
// or the terminal's code. (Chromium and WebKit end the load before the
// worker's file has come; Firefox's load waits for it.)
test('the terminal has the focus once the page has loaded, a file of the game or the terminal late', async () => {
  for (const late of ['game.js', 'xterm.js']) {
    served.server.fail(late, 'late');
    try {
      const page = await served.browser.newPage();
      await page.goto(served.server.url);
      assert.equal(
        await page.evaluate(() => document.activeElement.classList.contains('xterm-helper-textarea')),
        true,
        late,
      );
      await page.waitForFunction(() => coins.waiting, { timeout: kLate + 10000 });
      assert.equal(await written(page), t.defaultMenu, late);
      await page.close();
    } finally {
      served.server.heal();
    }
  }
});

// After reading the page, a screen reader may leave the focus on a row of
// the terminal, or, read up past it, on the Licences link: keys typed
// there go to the game, the Enter that ends the line too.
test('keys typed while a row of the terminal or the Licences link has the focus reach the game', async () => {
  for (const where of ['.xterm-accessibility-tree > div', '#licences-link']) {
    const page = await openGame(served.browser, served.server.url, kDesktop);
    await page.focus(where);
    await typeKeys(page, 'n\n');
    assert.equal(await written(page), t.defaultMenu + t.coinPrompt, where);
    assert.equal(await page.evaluate(() => document.activeElement.classList.contains('xterm-helper-textarea')), true);
    assert.equal(await page.evaluate(() => document.querySelector('#licences').open), false, `${where}: the licences`);
    await page.close();
  }
});
