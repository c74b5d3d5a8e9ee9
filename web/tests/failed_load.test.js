// A first visit whose load fails: whichever of the page's scripts or its
// WebAssembly is missing, cut short, not the file it should be or never
// comes, the player is told in words, in an alert, within 10 s, and the keys
// to tap are off. The page with scripts off says that it needs them, and
// offers no keys; opened from the disk, or with its scripts sent as text,
// it says why at once.

import assert from 'node:assert/strict';
import path from 'node:path';
import { after, before, test } from 'node:test';
import { pathToFileURL } from 'node:url';
import { engine, launchBrowser, leftOut, phones } from '../harness/play.js';
import { distDir, serveDist } from '../harness/server.js';

const kToldWithin = 10000; // ms
const kScripts = ['start.js', 'page.js', 'game.js', 'coins.wasm', 'xterm.js', 'xterm-pty.js'];

let browser;
before(async () => {
  browser = await launchBrowser();
});
after(() => browser?.close());

// The alerts a player sees, each as its text, and whether the keys to tap
// take taps.
function told(page) {
  return page.evaluate(() => ({
    alerts: [...document.querySelectorAll('[role="alert"]')]
      .filter((alert) => alert.getClientRects().length > 0 && getComputedStyle(alert).visibility === 'visible')
      .map((alert) => alert.textContent.trim())
      .filter((text) => text !== ''),
    keysLive: [...document.querySelectorAll('#keys button')].filter((key) => !key.disabled).length,
    keysShown: [...document.querySelectorAll('#keys button')].filter((key) => key.getClientRects().length > 0).length,
  }));
}

const ways = [
  ['missing', 'missing'],
  ['cut short', 'cut'],
  ["a host's page in its place", 'wrong'],
  ['never answered', 'hang'],
];

for (const [what, way] of ways) {
  for (const file of kScripts) {
    const skip = (way === 'hang' && leftOut('scriptWhileLoading')) || (way === 'cut' && leftOut('scriptWhileCutLoad'));
    test(
      `a first visit with ${file} ${what}: told in an alert within 10 s, no keys to tap live`,
      { skip },
      async () => {
        const server = await serveDist();
        server.fail(file, way);
        const page = await browser.newPage();
        try {
          await page.setViewport(phones.upright);
          const start = Date.now();
          // A file that never comes keeps the load from ending.
          await engine.beginLoad(page, server.url);
          await page.waitForFunction(
            () =>
              [...document.querySelectorAll('[role="alert"]')].some(
                (alert) =>
                  alert.textContent.trim() !== '' &&
                  alert.getClientRects().length > 0 &&
                  getComputedStyle(alert).visibility === 'visible',
              ),
            { timeout: kToldWithin + 2000 },
          );
          const elapsed = Date.now() - start;
          const seen = await told(page);
          assert.ok(elapsed <= kToldWithin, `told after ${elapsed} ms`);
          assert.equal(seen.alerts.length, 1, `alerts: ${JSON.stringify(seen.alerts)}`);
          assert.match(seen.alerts[0], /Check your connection, then reload the page\.$/);
          assert.equal(seen.keysLive, 0, 'keys to tap left live');
          // An alert's name is not its text: the alert is found by its role.
          const loaded = await page.evaluate(() => document.readyState === 'complete');
          if (!leftOut('accessibilityTree') && (loaded || !leftOut('accessibilityTreeWhileLoading'))) {
            assert.ok(await engine.inAccessibilityTree(page, '', 'alert'), 'no alert in the accessibility tree');
          }
        } finally {
          server.close();
          await page.close();
        }
      },
    );
  }
}

// A page whose game could not be loaded still begins its offline copy, which
// finds the same wrong file: the player is still told that the game could
// not be loaded, not that it plays.
test("with coins.wasm a host's page in its place, the alert says so still once the offline copy has found it too", async () => {
  const server = await serveDist();
  server.fail('coins.wasm', 'wrong');
  const page = await browser.newPage();
  try {
    await page.setViewport(phones.upright);
    await engine.beginLoad(page, server.url);
    const asked = (name) => server.requests.filter((request) => request.startsWith(`/${name}`)).length;
    // The page's fetch of the file, then the copy's own, past every cache.
    for (let waited = 0; asked('worker.js') === 0 || asked('coins.wasm') < 2; waited += 100) {
      assert.ok(waited < kToldWithin, `the offline copy did not look at the files: ${server.requests.join(' ')}`);
      await new Promise((resolve) => setTimeout(resolve, 100));
    }
    // Time for the copy's word to reach the page.
    await new Promise((resolve) => setTimeout(resolve, 1000));
    const seen = await told(page);
    assert.equal(seen.alerts.length, 1, `alerts: ${JSON.stringify(seen.alerts)}`);
    assert.match(seen.alerts[0], /^The game could not be loaded.*Check your connection, then reload the page\.$/);
  } finally {
    server.close();
    await page.close();
  }
});

test(
  'with scripts off, the page says that it needs JavaScript, and offers no keys to tap',
  { skip: leftOut('scriptsOff') },
  async () => {
    const server = await serveDist();
    const page = await browser.newPage();
    await page.setViewport(phones.upright);
    await page.setJavaScriptEnabled(false);
    await page.goto(server.url);
    // Past the time when a page whose scripts did not run tells it.
    await new Promise((resolve) => setTimeout(resolve, 7000));
    const seen = await told(page);
    const shown = await page.$$eval('.problem', (problems) =>
      problems.filter((problem) => problem.getClientRects().length > 0).map((problem) => problem.textContent),
    );
    assert.equal(shown.length, 1);
    assert.match(shown[0], /needs JavaScript/);
    assert.equal(seen.keysShown, 0, 'keys to tap shown');
    await page.close();
    server.close();
  },
);

// Where the page's modules cannot run at all, its classic script tells why
// at once (page/early_notes.js): a page opened from the disk, and a server
// that sends the scripts as plain text.
test('opened from the disk, the page plays, or says at once that a web server must serve it, and how', async () => {
  const page = await browser.newPage();
  try {
    await page.goto(pathToFileURL(path.join(distDir, 'index.html')).href);
    await page.waitForFunction(
      () => (typeof coins === 'object' && coins.waiting) || document.getElementById('problem').textContent !== '',
      { timeout: 3000 },
    );
    const plays = await page.evaluate(() => typeof coins === 'object' && coins.waiting);
    const seen = await told(page);
    if (plays) {
      assert.deepEqual(seen.alerts, [], 'a game that plays is told it cannot');
    } else {
      assert.equal(seen.alerts.length, 1, `alerts: ${JSON.stringify(seen.alerts)}`);
      assert.match(seen.alerts[0], /must be served by a web server/);
      assert.match(seen.alerts[0], /python3 -m http\.server 8000/);
    }
  } finally {
    await page.close();
  }
});

test("a server that sends the scripts as plain text is told as the server's fault, at once", async () => {
  const server = await serveDist(undefined, { types: { '.js': 'text/plain' } });
  const page = await browser.newPage();
  try {
    await engine.beginLoad(page, server.url);
    await page.waitForFunction(() => document.getElementById('problem')?.textContent.includes('JavaScript'), {
      timeout: 3000,
    });
    const seen = await told(page);
    assert.equal(seen.alerts.length, 1, `alerts: ${JSON.stringify(seen.alerts)}`);
    assert.match(seen.alerts[0], /sends \S+\.js as text\/plain, not as JavaScript/);
    assert.equal(seen.keysLive, 0, 'keys to tap left live');
  } finally {
    server.close();
    await page.close();
  }
});

// On a slow line the files keep coming: the note that shows after 6 s says
// the game is still loading, not to reload; it says so only once nothing
// has come for a while (the ways above).
test(
  'a first visit over a line of 2 KiB/s: the note says the game is still loading while its files come',
  { skip: leftOut('scriptWhileLoading') },
  async () => {
    const server = await serveDist(undefined, { rate: 2048 });
    const page = await browser.newPage();
    try {
      await engine.beginLoad(page, server.url);
      // The note shows 6 s after the page is first drawn, which waits for
      // its styles: over this line, 3 to 4 s after the start.
      await page.waitForFunction(
        () => {
          const note = document.getElementById('not-loaded');
          return note !== null && getComputedStyle(note).visibility === 'visible';
        },
        { timeout: 20000 },
      );
      const seen = await told(page);
      assert.equal(seen.alerts.length, 1, `alerts: ${JSON.stringify(seen.alerts)}`);
      assert.match(seen.alerts[0], /still loading/);
      assert.doesNotMatch(seen.alerts[0], /reload/);
    } finally {
      server.close();
      await page.close();
    }
  },
);
