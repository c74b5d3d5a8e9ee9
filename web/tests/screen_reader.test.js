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
import { kNotAKey } from '../page/speech.js';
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
// (Every second paragraph ends in a mark that is not heard: unheard().)
async function untilLogged(page, lines) {
  const newest = () =>
    document
      .querySelector('[role="log"]')
      .lastElementChild?.textContent.replace(/\u200b$/, '')
      .split('\n');
  try {
    await page.waitForFunction(
      (expected) =>
        document.querySelector('[role="log"]').lastElementChild?.textContent.replace(/\u200b$/, '') ===
        expected.join('\n'),
      { timeout: 5000 },
      lines,
    );
  } catch {
    assert.deepEqual(await page.evaluate(newest), lines);
  }
}

// Until the newest paragraph holds one of the lists of lines; which.
async function untilLoggedOneOf(page, choices) {
  const which = await page.waitForFunction(
    (expected) => {
      const newest = document.querySelector('[role="log"]').lastElementChild?.textContent.replace(/\u200b$/, '');
      return expected.find((lines) => lines.join('\n') === newest);
    },
    { timeout: 5000 },
    choices,
  );
  return which.jsonValue();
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
// A game's first line is said at once, on its own; the rest of its first
// menu after it.
const kFirstMenuRest = said(t.defaultMenu).slice(1);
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
    await untilHeard(page, kFirstMenuRest);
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
  await untilHeard(page, kFirstMenuRest);
  await typeKeys(page, 'l\n');
  await untilHeard(page, [...said(t.losing), ...menuAgain(settingLine(losingMenu, 'LOSER'))]);
  await typeKeys(page, 'n\n');
  await untilHeard(page, said(t.coinPrompt));
  await typeKeys(page, '3\n');
  await untilHeard(page, menuAgain(settingLine(menuOfThree, 'n=3')));
  // a key the menu does not name, twice: the menu shown twice each time,
  // told as such each time, though the same as the answer before
  for (const time of ['once', 'again']) {
    const before = await page.$eval('[role="log"]', (log) => log.lastElementChild.textContent);
    await typeKeys(page, 'x\n');
    await untilHeard(page, [kNotAKey, kMenuFirstLine]);
    const after = await page.$eval('[role="log"]', (log) => log.lastElementChild.textContent);
    assert.notEqual(after, before, `a bad key ${time}: the same paragraph as the one before`);
  }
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
  // The first line, said at once, is said again when the key came before
  // it could be heard.
  const newest = await untilLoggedOneOf(page, [
    said(t.defaultMenu + t.coinPrompt),
    [...kFirstMenuRest, ...said(t.coinPrompt)],
  ]);
  assert.ok(newest);
  await page.close();
});

// Each paragraph the log is given, as it comes, from before the page's
// first script, with when it came and when the game first waited.
async function openRecordingTheLog(viewport) {
  const page = await served.browser.newPage();
  await page.setViewport(viewport);
  await page.evaluateOnNewDocument(() => {
    window.logged = [];
    new MutationObserver((changes) => {
      for (const change of changes) {
        for (const node of change.addedNodes) {
          if (node.parentElement?.id === 'spoken') {
            window.logged.push({ text: node.textContent.replace(/\u200b$/, ''), at: performance.now() });
          }
        }
      }
    }).observe(document, { childList: true, subtree: true });
  });
  await page.goto(served.server.url);
  await page.waitForFunction(() => typeof coins === 'object' && coins.waiting, { timeout: 10000 });
  return page;
}
const logged = (page) => page.evaluate(() => window.logged);
const firstWaited = (page) => page.evaluate(() => performance.getEntriesByName('coins: ready for input')[0].startTime);

// The player knows at once where the page is: the game's first line is
// given on its own as the game writes it, before the rows have settled;
// the rest of the menu follows, once.
test(
  "a game's first line is spoken as soon as the game writes it, then the rest of its menu",
  { skip: leftOut('scriptBeforeLoad') },
  async () => {
    const page = await openRecordingTheLog(kDesktop);
    await untilLogged(page, kFirstMenuRest);
    const [first, rest, ...more] = await logged(page);
    assert.deepEqual([first.text, rest.text, more], [kMenuFirstLine, kFirstMenuRest.join('\n'), []]);
    // (An observer is told of a change after the task that made it.)
    const after = first.at - (await firstWaited(page));
    assert.ok(after < 100, `the first line was given ${after} ms after the game waited`);
    assert.ok(rest.at - first.at >= 300, 'the rest came before the rows were still');
    await page.close();
  },
);

// A player who types each line as soon as its answer is given, before
// it can be heard: each answer is said again before the next one, once,
// and never what was said again with it, so that no paragraph holds an
// answer from two or more lines back; the newest answer is whole in each.
test('keys typed before each answer is heard give the answer before again, and never older ones', async () => {
  const page = await openGame(served.browser, served.server.url, kDesktop);
  await untilHeard(page, kFirstMenuRest);
  const answers = [
    ['n\n', said(t.coinPrompt)],
    ['3\n', menuAgain(settingLine(text('menu', { ...defaultSetting, coins: 3 }), 'n=3'))],
    ['m\n', said(t.maxPrompt)],
    ['2\n', menuAgain(settingLine(text('menu', { ...defaultSetting, coins: 3, maxTake: 2 }), 'm=2'))],
  ];
  let before = [];
  for (const [keys, lines] of answers) {
    await typeKeys(page, keys);
    await untilLogged(page, [...before, ...lines]);
    before = lines;
  }
  await page.close();
});

// a line typed ahead comes right after is said again with the next.
test('an answer that keys typed ahead cut short is said again with the next', async () => {
  const page = await openGame(served.browser, served.server.url, kDesktop);
  await untilHeard(page, kFirstMenuRest);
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

// The rows are read, never focused: a screen reader that moved the focus
// along them would scroll the terminal at its top or bottom row, and hear
// each as "clickable". So no row takes the focus, nor do the rows made
// anew when the terminal changes size, nor the box they scroll in.
test("the terminal's rows and their scrolling box take no focus, at load and after a change of size", async () => {
  const page = await openGame(served.browser, served.server.url, kDesktop);
  const focusable = () =>
    page.$$eval('.xterm-accessibility-tree > div', (rows) => [
      rows.length,
      rows.filter((row) => row.hasAttribute('tabindex')).length,
    ]);
  const [rows, focusableRows] = await focusable();
  assert.ok(rows > 10, `${rows} rows`);
  assert.equal(focusableRows, 0);
  await page.setViewport({ width: 1366, height: 1000 });
  await page.waitForFunction(
    (before) => document.querySelectorAll('.xterm-accessibility-tree > div').length > before,
    { timeout: 5000 },
    rows,
  );
  assert.equal((await focusable())[1], 0, 'after a change of size');
  // nor the box the rows scroll in, which holds no text
  assert.deepEqual(await page.$eval('.xterm-viewport', (box) => [box.tabIndex, box.getAttribute('aria-hidden')]), [
    -1,
    'true',
  ]);
  await page.close();
});

// A contrast theme (forced colors, as Windows' contrast themes set): the
// terminal's text is drawn once, by its own rows, the rows for screen
// readers staying unseen; and its cursor has a colour of its own.
test('in forced colors the text is drawn once and the cursor shows', { skip: leftOut('forcedColors') }, async () => {
  const page = await openGame(served.browser, served.server.url, kDesktop);
  const cdp = await page.createCDPSession();
  await cdp.send('Emulation.setEmulatedMedia', { features: [{ name: 'forced-colors', value: 'active' }] });
  assert.equal(await page.evaluate(() => matchMedia('(forced-colors: active)').matches), true);
  const colours = await page.evaluate(() => {
    const colour = (selector, property) => getComputedStyle(document.querySelector(selector))[property];
    return {
      readRow: colour('.xterm-accessibility-tree > div', 'color'),
      drawnRow: colour('.xterm-rows > div', 'color'),
      cursor: colour('.xterm-rows .xterm-cursor', 'backgroundColor'),
      behind: colour('body', 'backgroundColor'),
    };
  });
  assert.equal(colours.readRow, 'rgba(0, 0, 0, 0)', 'the rows for screen readers are drawn');
  assert.notEqual(colours.drawnRow, 'rgba(0, 0, 0, 0)', "the terminal's own rows are not drawn");
  assert.notEqual(colours.cursor, 'rgba(0, 0, 0, 0)', 'the cursor has no colour');
  assert.notEqual(colours.cursor, colours.behind, 'the cursor has the colour behind it');
  await page.close();
});

// After reading the page, a screen reader may leave the focus on the
// Licences link, read up past the terminal: keys typed there go to the
// game, the Enter that ends the line too.
test('keys typed while the Licences link has the focus reach the game', async () => {
  for (const where of ['#licences-link']) {
    const page = await openGame(served.browser, served.server.url, kDesktop);
    await page.focus(where);
    await typeKeys(page, 'n\n');
    assert.equal(await written(page), t.defaultMenu + t.coinPrompt, where);
    assert.equal(await page.evaluate(() => document.activeElement.classList.contains('xterm-helper-textarea')), true);
    assert.equal(await page.evaluate(() => document.querySelector('#licences').open), false, `${where}: the licences`);
    await page.close();
  }
});
