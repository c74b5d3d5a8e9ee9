// A first visit whose load fails: whichever of the page's scripts or its
// WebAssembly is missing, cut short, not the file it should be or never
// comes, the player is told in words, in an alert, within 10 s, and the keys
// to tap are off. The page with scripts off says that it needs them, and
// offers no keys.

import assert from 'node:assert/strict';
import { after, before, test } from 'node:test';
import { engine, launchBrowser, leftOut, phones } from '../harness/play.js';
import { serveDist } from '../harness/server.js';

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
