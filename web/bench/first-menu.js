#!/usr/bin/env node
// Figures for the page, not a test: with web/dist/ on a plain static server
// (python3 -m http.server), the time from navigation until the first menu
// is on screen and the game waits for the player (the page's user timing
// mark "coins: ready for input"), over cold loads, each in a browser of its
// own, in the engine COINS_BROWSER names; and the page's transfer: every
// file it loads by then, each compressed with gzip -9.
//
//   node bench/first-menu.js [LOADS]     (after web/build; default 11 loads)

import { readFileSync } from 'node:fs';
import path from 'node:path';
import { fileURLToPath } from 'node:url';
import { gzipSync } from 'node:zlib';
import { engine, launchBrowser } from '../harness/play.js';
import { pythonServer } from '../harness/server.js';

const loads = Number(process.argv[2] ?? 11);
const dist = path.resolve(path.dirname(fileURLToPath(import.meta.url)), '..', 'dist');
const server = await pythonServer(dist);
const { url } = server;

const times = [];
let loaded = [];
for (let i = 0; i < loads; i++) {
  const browser = await launchBrowser();
  const page = await browser.newPage();
  await page.setViewport({ width: 1366, height: 768 });
  await page.goto(url);
  const ready = await page.waitForFunction(() => performance.getEntriesByName('coins: ready for input')[0]?.startTime, {
    timeout: 10000,
  });
  times.push(await ready.jsonValue());
  // What the page loads for its first menu; the browser may fetch more for
  // itself later (a manifest's icon for its install prompt).
  loaded = await page.evaluate(
    (readyAt) => [
      'index.html',
      ...performance
        .getEntriesByType('resource')
        .filter((entry) => entry.startTime <= readyAt)
        .map((entry) => new URL(entry.name).pathname.slice(1)),
    ],
    times[times.length - 1],
  );
  await browser.close();
}
server.close();

const transfer = new Map(
  [...new Set(loaded)].map((name) => [name, gzipSync(readFileSync(path.join(dist, name)), { level: 9 }).length]),
);
times.sort((a, b) => a - b);
const median = times[Math.floor(times.length / 2)];
const kib = (bytes) => (bytes / 1024).toFixed(1);
const total = [...transfer.values()].reduce((a, b) => a + b, 0);
const game = (transfer.get('coins.js') ?? 0) + (transfer.get('coins.wasm') ?? 0);
console.log(
  `${engine.name}: first menu on screen: median ${median.toFixed(0)} ms of ${loads} cold loads ` +
    `(${times[0].toFixed(0)} to ${times[times.length - 1].toFixed(0)} ms)`,
);
console.log(`transfer, gzip -9: ${kib(total)} KiB in all; the game's wasm and glue ${kib(game)} KiB`);
for (const [name, bytes] of [...transfer].sort((a, b) => b[1] - a[1])) {
  console.log(`  ${name.padEnd(16)} ${kib(bytes).padStart(6)} KiB`);
}
