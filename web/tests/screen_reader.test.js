// The page for a screen reader: its landmarks, the game's text in the
// accessibility tree, new output announced in a live region, and nothing
// that axe-core finds against WCAG 2.2 AA and its best practices.

import assert from 'node:assert/strict';
import { readFile } from 'node:fs/promises';
import { createRequire } from 'node:module';
import { test } from 'node:test';
import * as t from './expected_text.js';
import { openGame, phones, servedPage, typeKeys } from './page_session.js';

const served = servedPage();

const kDesktop = { width: 1366, height: 768 };

// Every name in the page's accessibility tree, as a screen reader meets it.
async function accessibleNames(page) {
  const cdp = await page.createCDPSession();
  const { nodes } = await cdp.send('Accessibility.getFullAXTree');
  await cdp.detach();
  return nodes.filter((node) => !node.ignored).map((node) => ({ role: node.role?.value, name: node.name?.value ?? '' }));
}

test('axe-core finds nothing at a desktop size and on a phone', async () => {
  const axe = await readFile(createRequire(import.meta.url).resolve('axe-core/axe.min.js'), 'utf8');
  for (const viewport of [kDesktop, phones[1]]) {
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

test('the page has its landmarks: a main region, a heading that names the game, a description', async () => {
  const page = await openGame(served.browser, served.server.url, kDesktop);
  const names = await accessibleNames(page);
  assert.ok(names.some(({ role }) => role === 'main'), 'no main landmark');
  assert.ok(names.some(({ role, name }) => role === 'heading' && name === 'coins'), 'no heading "coins"');
  assert.match(await page.$eval('meta[name="description"]', (meta) => meta.content), /coin-taking game/);
  await page.close();
});

test("the menu's rows are in the accessibility tree, and a prompt is announced", async () => {
  const page = await openGame(served.browser, served.server.url, kDesktop);
  // The rows are filled a little after the output.
  const lastMenuRow = 'USER to make the first move';
  await page.waitForFunction(
    (row) => [...document.querySelectorAll('.xterm-accessibility-tree > div')].some((div) => div.textContent.trim() === row),
    { timeout: 5000 },
    lastMenuRow,
  );
  const names = (await accessibleNames(page)).map(({ name }) => name.trim());
  for (const row of t.defaultMenu.split('\n').filter((row) => row.trim() !== '')) {
    assert.ok(names.includes(row.trim()), `not in the accessibility tree: ${JSON.stringify(row)}`);
  }
  await typeKeys(page, 'n\n');
  const live = await page.waitForFunction(
    (prompt) => {
      const region = document.querySelector('[aria-live]');
      return region.textContent.includes(prompt) && region.textContent;
    },
    { timeout: 5000 },
    t.coinPrompt,
  );
  assert.match(await live.jsonValue(), /How many coins in the beginning do you want\?/);
  await page.close();
});
