// What a first visit asks the server for before the first menu, as the
// server sees it: only files of the list web/build counts without a
// browser (tools/transfer.js), and no more than its budget, gzip -9.

import assert from 'node:assert/strict';
import path from 'node:path';
import { test } from 'node:test';
import { firstVisit, gzipped, kBudget, kib } from '../tools/transfer.js';
import { openGame } from '../harness/play.js';
import { distDir } from '../harness/server.js';
import { servedPage } from './served_page.js';

const served = servedPage();

// The offline copy is made once the menu is on screen: its worker is the
// first thing the page asks for after it.
const kCopyAfterTheMenu = '/worker.js';

test('a first visit asks for no file before the first menu but those counted, within the budget', async (context) => {
  const page = await openGame(served.browser, served.server.url);
  const { requests } = served.server;
  const copyFrom = requests.indexOf(kCopyAfterTheMenu);
  const beforeTheMenu = [...new Set(copyFrom < 0 ? requests : requests.slice(0, copyFrom))].map((asked) =>
    asked === '/' ? 'index.html' : asked.slice(1),
  );
  const counted = new Set(firstVisit(distDir).files);
  assert.deepEqual(
    beforeTheMenu.filter((name) => !counted.has(name)),
    [],
    'asked for before the first menu, and not counted by tools/transfer.js',
  );
  const sent = beforeTheMenu.reduce((sum, name) => sum + gzipped(path.join(distDir, name)), 0);
  context.diagnostic(`${kib(sent)} KiB gzip -9: ${beforeTheMenu.join(' ')}`);
  assert.ok(sent <= kBudget, `${kib(sent)} KiB before the first menu, over the budget of ${kib(kBudget)} KiB`);
  await page.close();
});
