// The page as an app on a network and a host that fail: after one visit it
// loads and plays from its copy with the network gone, or with any of its
// files failing or never answering; the browser finds nothing that keeps it
// from being installed; a new build reaches the player at the next load,
// whole, even from a server that dates it as the old one, and the old copy
// goes; a page open while a new build is deployed plays it out; a host
// that moves index.html to / is followed; a first visit asks for each file
// once; a copy that lost a file takes it again; the host's headers hold on
// a load from the copy; a tab open across a deploy keeps its build, its
// licences too; and a host that rewrites a file gets a copy of the rest, or
// a page that says it will not play offline.

import assert from 'node:assert/strict';
import { spawnSync } from 'node:child_process';
import { cpSync, mkdtempSync, readFileSync, readdirSync, rmSync, utimesSync, writeFileSync } from 'node:fs';
import { tmpdir } from 'node:os';
import path from 'node:path';
import { fileURLToPath } from 'node:url';
import { after, before, test } from 'node:test';
import { t } from '../harness/expected_text.js';
import { launchBrowser, leftOut, playSession, typeKeys, userTakesAllThree, written } from '../harness/play.js';
import { distDir, pythonServer, serveDist } from '../harness/server.js';

const web = path.resolve(path.dirname(fileURLToPath(import.meta.url)), '..');
const kMenuWithin = 8000; // ms from the request to the first menu, the page from its copy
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

const buildIn = (dir) => JSON.parse(readFileSync(path.join(dir, 'build.json'), 'utf8')).build;

// A new build of the page in the folder: the files changed, then named anew
// as web/build names a build.
function rebuild(dir, change) {
  change(dir);
  const stamp = spawnSync('node', [path.join(web, 'tools', 'stamp.js'), dir], { encoding: 'utf8' });
  assert.equal(stamp.status, 0, stamp.stderr);
}

function retitle(dir, title) {
  const index = path.join(dir, 'index.html');
  writeFileSync(index, readFileSync(index, 'utf8').replace(/<title>[^<]*<\/title>/, `<title>${title}</title>`));
}

// A first visit, until the worker has the page's copy and runs the page.
async function visit(url) {
  const page = await browser.newPage();
  await page.goto(url);
  await page.waitForFunction(() => navigator.serviceWorker.controller !== null, { timeout: 10000 });
  return page;
}

// Loads the page and waits for its first menu; the time from the request
// until the menu was on screen and the game waited.
async function loadToTheMenu(page, load) {
  await load();
  await page.waitForFunction(() => typeof coins === 'object' && coins.waiting, { timeout: kMenuWithin + 5000 });
  assert.equal(await written(page), t.defaultMenu);
  return page.evaluate(() => performance.getEntriesByName('coins: ready for input')[0].startTime);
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

// Each file, and all at once; index.html asked for as the folder.
const kFiles = [
  'index.html',
  'build.json',
  'start.js',
  'page.js',
  'game.js',
  'coins.wasm',
  'xterm.js',
  'xterm-pty.js',
  'page.css',
  'worker.js',
  '*',
];

test('after one visit, with any of its files failing or never answering, the page comes to its menu within 8 s', async () => {
  const server = await serveDist(copyOfThePage('failing'));
  const page = await visit(server.url);
  try {
    for (const way of ['error', 'missing', 'hang', 'cut', 'wrong']) {
      for (const file of kFiles) {
        server.fail(file, way);
        const took = await loadToTheMenu(page, () => page.reload());
        assert.ok(took <= kMenuWithin, `${file} ${way}: the menu after ${Math.round(took)} ms`);
        server.heal();
      }
    }
  } finally {
    await page.close();
    server.close();
  }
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

// Every file with the one date, as a release dates them all.
function dateAll(dir) {
  const date = new Date('2026-12-25T00:00:00Z');
  for (const name of readdirSync(dir)) {
    utimesSync(path.join(dir, name), date, date);
  }
}

test("a new build with the old one's dates, from python3 -m http.server, shows at the next load, whole, and plays offline after; the old copy goes", async () => {
  const dir = copyOfThePage('update');
  dateAll(dir);
  const server = await pythonServer(dir);
  let page;
  try {
    page = await visit(server.url);
    const first = buildIn(dir);
    await page.waitForFunction((name) => caches.has(`coins-build-${name}`), {}, first);
    assert.equal(await page.title(), 'coins');

    rebuild(dir, () => {
      retitle(dir, 'coins, rebuilt');
      writeFileSync(
        path.join(dir, 'page.css'),
        `${readFileSync(path.join(dir, 'page.css'), 'utf8')}\nh1 { letter-spacing: 1px; }\n`,
      );
    });
    dateAll(dir);
    const second = buildIn(dir);
    assert.notEqual(second, first, 'the build was not named anew');

    await loadToTheMenu(page, () => page.reload());
    assert.equal(await page.title(), 'coins, rebuilt');
    assert.equal(await page.evaluate(() => document.documentElement.dataset.build), second);
    assert.equal(
      await page.evaluate(() => getComputedStyle(document.querySelector('h1')).letterSpacing),
      '1px',
      'the old page.css',
    );
    await page.waitForFunction(
      (name) =>
        caches
          .keys()
          .then((names) => names.filter((cache) => cache.startsWith('coins-build-')).join() === `coins-build-${name}`),
      { timeout: 20000 },
      second,
    );
    await page.close();
  } finally {
    server.close();
  }
  page = await browser.newPage();
  await loadToTheMenu(page, () => page.goto(server.url));
  assert.equal(await page.title(), 'coins, rebuilt');
  await page.close();
  await playSession(browser, server.url, userTakesAllThree);
});

test('a new build taken only in part is not served: the page stays whole on the build it had', async () => {
  const dir = copyOfThePage('part');
  const server = await serveDist(dir);
  try {
    const page = await visit(server.url);
    const first = buildIn(dir);
    rebuild(dir, () => {
      retitle(dir, 'coins, rebuilt');
      writeFileSync(path.join(dir, 'coins.wasm'), Buffer.from('not the game'));
    });
    for (const way of ['cut', 'error', 'wrong']) {
      server.fail('index.html', way);
      await loadToTheMenu(page, () => page.reload());
      assert.equal(await page.title(), 'coins');
      assert.equal(await page.evaluate(() => document.documentElement.dataset.build), first);
    }
    server.heal();
    await page.close();
  } finally {
    server.close();
  }
});

test('a page open while a new build is deployed plays Play again with the build it runs, asking the server for nothing', async () => {
  const dir = copyOfThePage('deploy');
  const server = await serveDist(dir);
  try {
    const page = await visit(server.url);
    await loadToTheMenu(page, async () => {});
    await typeKeys(page, 'q\n');
    rebuild(dir, () => writeFileSync(path.join(dir, 'coins.wasm'), Buffer.from('a game of another build')));
    const asked = server.requests.length;
    await page.click('#play-again');
    await page.waitForFunction(() => coins.waiting, { timeout: 10000 });
    await typeKeys(page, 'n\n');
    assert.equal(await written(page), t.defaultMenu + t.coinPrompt);
    assert.deepEqual(server.requests.slice(asked), []);
    await page.close();
  } finally {
    server.close();
  }
});

test('a host that moves /index.html to / is followed, on a first visit and after', async () => {
  const server = await serveDist(copyOfThePage('moved'), { redirects: { '/index.html': '/' } });
  try {
    const page = await browser.newPage();
    await loadToTheMenu(page, () => page.goto(new URL('index.html', server.url).href));
    await page.waitForFunction(() => navigator.serviceWorker.controller !== null, { timeout: 10000 });
    for (const address of ['index.html', './']) {
      await loadToTheMenu(page, () => page.goto(new URL(address, server.url).href));
    }
    await page.close();
  } finally {
    server.close();
  }
});

// Whether the copy of a build holds a file; and once it does.
const holds = (name, wanted) =>
  caches
    .open(`coins-build-${name}`)
    .then((cache) => cache.match(wanted))
    .then(Boolean);
const heldIn = (page, build, file) => page.evaluate(holds, build, file);
const untilHeld = (page, build, file, timeout) => page.waitForFunction(holds, { timeout }, build, file);

// The copy takes what the page has just fetched from the browser's cache,
// checked against its sum, so that a host that sends no validators (no
// Last-Modified, no ETag) is asked for each file once.
test(
  'a first visit from a server without validators asks for no file twice',
  { skip: leftOut('cacheForTheCopy') },
  async () => {
    const dir = copyOfThePage('once');
    const server = await serveDist(dir);
    try {
      const page = await visit(server.url);
      await untilHeld(page, buildIn(dir), 'build.json', 20000);
      const asked = new Map();
      for (const address of server.requests) {
        const file = address === '/' ? '/index.html' : address;
        asked.set(file, (asked.get(file) ?? 0) + 1);
      }
      const twice = [...asked].filter(([, times]) => times > 1).map(([file, times]) => `${file} ${times} times`);
      assert.deepEqual(twice, []);
      await page.close();
    } finally {
      server.close();
    }
  },
);

test('a copy that lost a file takes it again once a load shows its menu, and plays offline after', async () => {
  const dir = copyOfThePage('mended');
  const server = await serveDist(dir);
  const build = buildIn(dir);
  try {
    const page = await visit(server.url);
    await page.evaluate(
      (name) => caches.open(`coins-build-${name}`).then((cache) => cache.delete('coins.wasm')),
      build,
    );
    assert.equal(await heldIn(page, build, 'coins.wasm'), false);
    for (let load = 0; load < 3; load++) {
      await loadToTheMenu(page, () => page.reload());
    }
    await untilHeld(page, build, 'coins.wasm', 10000);
    await page.close();
  } finally {
    server.close();
  }
  await playSession(browser, server.url, userTakesAllThree);
});

// The copy serves each file with the host's headers, so that a load from
// it is as the host meant it.
test("the host's headers hold on a load from the copy: a page that may not be framed is not, and a policy without WebAssembly stops the game", async () => {
  const dir = copyOfThePage('framed');
  writeFileSync(
    path.join(dir, 'frame.html'),
    '<!doctype html><title>a page that frames the game</title><iframe src="./"></iframe>',
  );
  const framing = await serveDist(dir, {
    headers: { 'Content-Security-Policy': "frame-ancestors 'none'", 'X-Frame-Options': 'DENY' },
  });
  try {
    const page = await visit(framing.url);
    await loadToTheMenu(page, () => page.reload());
    await page.goto(new URL('frame.html', framing.url).href);
    const framed = await page.evaluate(
      () =>
        new Promise((resolve) =>
          setTimeout(() => {
            try {
              resolve(typeof document.querySelector('iframe').contentWindow.coins === 'object');
            } catch {
              resolve(false);
            }
          }, 3000),
        ),
    );
    assert.equal(framed, false, 'the game was framed');
    await page.close();
  } finally {
    framing.close();
  }
  const noWasm = await serveDist(copyOfThePage('no-wasm'), {
    headers: { 'Content-Security-Policy': "script-src 'self'" },
  });
  try {
    const page = await visit(noWasm.url);
    await page.waitForFunction(() => coins.exitStatus === 1, { timeout: 10000 });
    for (let load = 0; load < 2; load++) {
      await page.reload();
      await page.waitForFunction(() => typeof coins === 'object' && coins.exitStatus === 1, { timeout: 10000 });
    }
    await page.close();
  } finally {
    noWasm.close();
  }
});

// A deploy under an open tab: the tab goes on with its own build, its
// licences too, and its build's copy stays while it lives, though the
// browser stops the worker, which then knows nothing of it but what it kept.
test("a tab open across a deploy shows its own build's licences, and keeps its build's copy", async () => {
  const dir = copyOfThePage('across');
  const server = await serveDist(dir);
  const first = buildIn(dir);
  try {
    const tab = await visit(server.url);
    await loadToTheMenu(tab, () => tab.reload());
    rebuild(dir, () => writeFileSync(path.join(dir, 'licenses.txt'), 'The licences of the second build.\n'));
    const other = await browser.newPage();
    await loadToTheMenu(other, () => other.goto(server.url));
    // The second build's worker, which its page registers, has taken over,
    // and is idle: a browser stops a worker that has nothing left to do.
    await other.waitForFunction(
      (name) =>
        navigator.serviceWorker
          .getRegistration()
          .then((found) => !found.installing && !found.waiting && found.active?.scriptURL.endsWith(`build=${name}`)),
      { timeout: 10000 },
      buildIn(dir),
    );
    if (!leftOut('stopWorker')) {
      const cdp = await other.createCDPSession();
      await cdp.send('ServiceWorker.enable');
      await cdp.send('ServiceWorker.stopAllWorkers');
    }
    await loadToTheMenu(other, () => other.reload());
    assert.equal(await other.evaluate(() => document.documentElement.dataset.build), buildIn(dir));
    assert.ok(await tab.evaluate((name) => caches.has(`coins-build-${name}`), first), "the tab's build was deleted");
    assert.ok(await heldIn(tab, first, 'licenses.txt'), "the tab's build holds no licences");
    await tab.bringToFront?.();
    await tab.click('#licences-link');
    await tab.waitForFunction(() => document.querySelector('#licences pre').textContent.length > 0, { timeout: 10000 });
    const shown = await tab.evaluate(() => document.querySelector('#licences pre').textContent);
    assert.ok(!shown.includes('The licences of the second build.'), "the tab shows the new build's licences");
    assert.ok(shown.includes('coins'), shown.slice(0, 200));
    await tab.close();
    await other.close();
  } finally {
    server.close();
  }
});

// A host that changes a file of the page (an optimiser that recompresses an
// icon, a banner put into index.html): a copy of the rest, or a page that
// says it will not play offline.
test('a host that rewrites an icon still gives a copy; one that rewrites index.html is told the page will not play offline', async () => {
  const iconDir = copyOfThePage('icon');
  writeFileSync(
    path.join(iconDir, 'icon-512.png'),
    Buffer.concat([readFileSync(path.join(iconDir, 'icon-512.png')), Buffer.from([0])]),
  );
  const iconHost = await serveDist(iconDir);
  try {
    const page = await visit(iconHost.url);
    await untilHeld(page, buildIn(iconDir), 'build.json', 20000);
    await page.close();
  } finally {
    iconHost.close();
  }
  await playSession(browser, iconHost.url, userTakesAllThree);

  const bannerDir = copyOfThePage('banner');
  const index = path.join(bannerDir, 'index.html');
  writeFileSync(index, readFileSync(index, 'utf8').replace('<body>', '<body><p>Hosted for free!</p>'));
  const bannerHost = await serveDist(bannerDir);
  try {
    const page = await browser.newPage();
    await loadToTheMenu(page, () => page.goto(bannerHost.url));
    await page.waitForFunction(() => document.getElementById('problem').textContent.includes('will not play offline'), {
      timeout: 20000,
    });
    await page.close();
  } finally {
    bannerHost.close();
  }
});
