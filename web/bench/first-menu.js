#!/usr/bin/env node
// Figures for the page, not a test: in headless Chromium, with web/dist/ on
// a plain static server (python3 -m http.server), the time from navigation
// until the whole first menu is on screen, over cold loads, and the page's
// transfer: every file it loads, each compressed with gzip -9.
//
//   node bench/first-menu.js [LOADS]     (after web/build; default 11 loads)

import { spawn } from 'node:child_process';
import { once } from 'node:events';
import path from 'node:path';
import { fileURLToPath } from 'node:url';
import { gzipSync } from 'node:zlib';
import { launchBrowser } from '../tests/page_session.js';

const loads = Number(process.argv[2] ?? 11);
const dist = path.resolve(path.dirname(fileURLToPath(import.meta.url)), '..', 'dist');
const port = 8000 + Math.floor(Math.random() * 1000);
const server = spawn('python3', ['-u', '-m', 'http.server', String(port), '--bind', '127.0.0.1', '--directory', dist], {
  stdio: ['ignore', 'pipe', 'ignore'],
});
await once(server.stdout, 'data'); // it tells its address once it listens
const url = `http://127.0.0.1:${port}/`;

const browser = await launchBrowser();
const times = [];
const transfer = new Map();
for (let i = 0; i < loads; i++) {
  const context = await browser.createBrowserContext();
  const page = await context.newPage();
  await page.setCacheEnabled(false);
  const bodies = [];
  page.on('response', (response) => bodies.push(response));
  // The menu is on screen at the first frame after its last line has
  // reached the terminal's rows.
  await page.evaluateOnNewDocument(() => {
    new MutationObserver((changes, observer) => {
      const rows = document.querySelector('.xterm-rows');
      if (rows?.textContent.includes('USER to make the first move')) {
        observer.disconnect();
        requestAnimationFrame((frame) => {
          window.menuShownAt = frame;
        });
      }
    }).observe(document, { childList: true, subtree: true, characterData: true });
  });
  await page.goto(url, { waitUntil: 'domcontentloaded' });
  const shownAt = await page.waitForFunction(() => window.menuShownAt, { timeout: 10000 });
  times.push(await shownAt.jsonValue());
  for (const response of bodies) {
    const name = new URL(response.url()).pathname.replace(/^\/$/, '/index.html').slice(1);
    transfer.set(name, gzipSync(await response.buffer(), { level: 9 }).length);
  }
  await context.close();
}
await browser.close();
server.kill();

times.sort((a, b) => a - b);
const median = times[Math.floor(times.length / 2)];
const kib = (bytes) => (bytes / 1024).toFixed(1);
const total = [...transfer.values()].reduce((a, b) => a + b, 0);
const game = (transfer.get('coins.js') ?? 0) + (transfer.get('coins.wasm') ?? 0);
console.log(`first menu on screen: median ${median.toFixed(0)} ms of ${loads} cold loads ` +
  `(${times[0].toFixed(0)} to ${times[times.length - 1].toFixed(0)} ms)`);
console.log(`transfer, gzip -9: ${kib(total)} KiB in all; the game's wasm and glue ${kib(game)} KiB`);
for (const [name, bytes] of [...transfer].sort((a, b) => b[1] - a[1])) {
  console.log(`  ${name.padEnd(16)} ${kib(bytes).padStart(6)} KiB`);
}
