// The page as an app: after one visit it loads and plays with the network
// gone, the browser finds nothing that keeps it from being installed, and a new
// build reaches the player at the next load, its old copy deleted.

import assert from 'node:assert/strict';
import { spawnSync } from 'node:child_process';
import { cpSync, mkdtempSync, readFileSync, rmSync, writeFileSync } from 'node:fs';
import { tmpdir } from 'node:os';
import path from 'node:path';
import { fileURLToPath } from 'node:url';
import { after, before, test } from 'node:test';
import { distDir, launchBrowser, leftOut, playSession, serveDist, userTakesAllThree } from './page_session.js';

const web = path.resolve(path.dirname(fileURLToPath(import.meta.url)), '..');
let browser;
let copy;

// Each test serves its own copy of the built page, which it may change.
before(async () => {
  browser = await launchBrowser();
  copy = mkdtempSync(path.join(tmpdir(), 'coins-page-'));
});

after(async () => {
  await browser?.close();
  rmSync(copy, { recursive: true, force: true });
});

function copyOfThePage(name) {
  const dir = path.join(copy, name);
  cpSync(distDir, dir, { recursive: true });
  return dir;
}

function cacheNameIn(dir) {
  return readFileSync(path.join(dir, 'worker.js'), 'utf8').match(/const cacheName = '([^']+)'/)[1];
}

// A first visit, until the worker has the page's copy and runs the page.
async function visit(url) {
  const page = await browser.newPage();
  await page.goto(url);
  await page.waitForFunction(() => navigator.serviceWorker.controller !== null, { timeout: 10000 });
  return page;
}

test('after one visit the page loads and plays a game with the network gone', async () => {
  const server = await serveDist(copyOfThePage('offline'));
  try {
    const page = await visit(server.url);
    await page.close();
  } finally {
    server.close();
  }
  await playSession(browser, server.url, userTakesAllThree);
});

test('nothing keeps the page from being installed', { skip: leftOut('installability') }, async () => {
  const server = await serveDist(copyOfThePage('installable'));
  try {
    const page = await visit(server.url);
    const cdp = await page.createCDPSession();
    const { installabilityErrors } = await cdp.send('Page.getInstallabilityErrors');
    assert.deepEqual(installabilityErrors, []);
    await page.close();
  } finally {
    server.close();
  }
});

test('a rebuild with a changed file is served at the next load, and the old copy is deleted', async () => {
  const dir = copyOfThePage('update');
  const server = await serveDist(dir);
  try {
    const page = await visit(server.url);
    const first = cacheNameIn(dir);
    await page.waitForFunction((name) => caches.has(name), {}, first);
    assert.equal(await page.title(), 'coins');

    const index = path.join(dir, 'index.html');
    writeFileSync(index, readFileSync(index, 'utf8').replace('<title>coins</title>', '<title>coins, rebuilt</title>'));
    const stamp = spawnSync('node', [path.join(web, 'tools', 'stamp.js'), dir], { encoding: 'utf8' });
    assert.equal(stamp.status, 0, stamp.stderr);
    const second = cacheNameIn(dir);
    assert.notEqual(second, first, 'the cache name did not change with a file');

    await page.reload();
    assert.equal(await page.title(), 'coins, rebuilt');
    await page.waitForFunction(
      (name) => caches.keys().then((names) => names.length === 1 && names[0] === name),
      { timeout: 10000 },
      second,
    );
    await page.close();
  } finally {
    server.close();
  }
});
