#!/usr/bin/env node
// Figures for the page, not a test: with web/dist/ on a plain static server
// (python3 -m http.server), the time from navigation until the first menu
// is on screen and the game waits for the player (the page's user timing
// mark "coins: ready for input"), over cold loads, each in a browser of its
// own, in the engine COINS_BROWSER names; and the page's transfer: every
// file it loads by then, each compressed with gzip -9. Against its floor:
// the same terminal (dist/xterm.js) and the same game (its worker,
// game.js, and coins.wasm) alone in a bare page, the terminal focused and
// the menu written straight to it, timed to the same mark once the
// terminal has it; the page's loads and the floor's in turns, and each
// load of the page against the floor's beside it.
//
//   node bench/first-menu.js [LOADS]     (after web/build; default 11 loads)

import { copyFileSync, mkdtempSync, rmSync, writeFileSync } from 'node:fs';
import { tmpdir } from 'node:os';
import path from 'node:path';
import { fileURLToPath } from 'node:url';
import { engine, launchBrowser } from '../harness/play.js';
import { gzipped, kib } from '../tools/transfer.js';
import { pythonServer } from '../harness/server.js';
import { kCode, kPlay, kRead, kReady, kWrite } from '../common/messages.js';

const loads = Number(process.argv[2] ?? 11);
const dist = path.resolve(path.dirname(fileURLToPath(import.meta.url)), '..', 'dist');

// The floor: a bare page with the page's terminal and game, nothing else.
const floor = mkdtempSync(path.join(tmpdir(), 'coins-floor-'));
for (const name of ['xterm.js', 'xterm.css', 'game.js', 'coins.wasm']) {
  copyFileSync(path.join(dist, name), path.join(floor, name));
}
writeFileSync(
  path.join(floor, 'index.html'),
  `<!doctype html><html><head><meta charset="utf-8"><link rel="stylesheet" href="xterm.css">
<link rel="preload" href="coins.wasm" as="fetch" type="application/wasm" crossorigin>
<style>html,body{margin:0;height:100%;background:#1e1e1e}#terminal{height:100%}</style></head>
<body><div id="terminal"></div><script type="module" src="floor.js"></script></body></html>`,
);
// The game's worker as the page runs it (game/game.js, its messages those
// of common/messages.js), given its code
// (compiled, if the page has compiled it by then) and its first game as
// soon as it runs and the code has come, the terminal set up meanwhile and
// given the focus, as a terminal that takes the player's keys must be
// (Firefox makes a text field's editor at its first focus); the game's
// writes go straight into the terminal.
writeFileSync(
  path.join(floor, 'floor.js'),
  `const worker = new Worker('game.js', { type: 'module' });
const code = fetch('coins.wasm').then((response) => response.arrayBuffer());
let compiled = null;
code.then((bytes) => WebAssembly.compile(bytes)).then((module) => (compiled = module));
const early = [];
let handle = (data) => early.push(data);
worker.onmessage = ({ data }) => {
  if (data.kind === ${JSON.stringify(kReady)}) {
    code.then((bytes) => {
      worker.postMessage({ kind: ${JSON.stringify(kCode)}, code: compiled ?? bytes });
      worker.postMessage({ kind: ${JSON.stringify(kPlay)}, game: 1 });
    });
  } else {
    handle(data);
  }
};
const { Terminal, FitAddon } = await import('./xterm.js');
const terminal = new Terminal({ scrollback: 100000, cursorBlink: false, screenReaderMode: true,
  fontFamily: 'ui-monospace, Menlo, Consolas, "DejaVu Sans Mono", "Liberation Mono", "Noto Sans Mono", monospace',
  theme: { background: '#1e1e1e' } });
const fit = new FitAddon();
terminal.loadAddon(fit);
terminal.open(document.getElementById('terminal'));
fit.fit();
terminal.focus();
handle = (data) => {
  if (data.kind === ${JSON.stringify(kWrite)}) {
    terminal.write(new TextDecoder().decode(data.bytes).replace(/\\n/g, '\\r\\n'));
  } else if (data.kind === ${JSON.stringify(kRead)}) {
    terminal.write('', () => performance.mark('coins: ready for input'));
  }
};
early.splice(0).forEach(handle);
`,
);

// The time to the mark, in a browser of its own; and the files loaded by
// then.
async function coldLoad(url) {
  const browser = await launchBrowser();
  const page = await browser.newPage();
  await page.setViewport({ width: 1366, height: 768 });
  await page.goto(url);
  const ready = await page.waitForFunction(() => performance.getEntriesByName('coins: ready for input')[0]?.startTime, {
    timeout: 10000,
  });
  const time = await ready.jsonValue();
  // What the page loads for its first menu; the browser may fetch more for
  // itself later (a manifest's icon for its install prompt).
  const loaded = await page.evaluate(
    (readyAt) => [
      'index.html',
      ...performance
        .getEntriesByType('resource')
        .filter((entry) => entry.startTime <= readyAt)
        .map((entry) => new URL(entry.name).pathname.slice(1)),
    ],
    time,
  );
  await browser.close();
  return { time, loaded };
}

const server = await pythonServer(dist);
const floorServer = await pythonServer(floor);
const times = [];
const floorTimes = [];
let loaded = [];
for (let i = 0; i < loads; i++) {
  const load = await coldLoad(server.url);
  times.push(load.time);
  loaded = load.loaded;
  floorTimes.push((await coldLoad(floorServer.url)).time);
}
server.close();
floorServer.close();
rmSync(floor, { recursive: true, force: true });

const transfer = new Map([...new Set(loaded)].map((name) => [name, gzipped(path.join(dist, name))]));
// Each load of the page against the floor's load after it, which the
// machine's load of the moment touches alike: their median and quartiles.
const ratios = times.map((time, i) => time / floorTimes[i]).sort((a, b) => a - b);
const quartile = (sorted, q) => sorted[Math.floor((sorted.length - 1) * q)];
times.sort((a, b) => a - b);
const median = times[Math.floor(times.length / 2)];
const total = [...transfer.values()].reduce((a, b) => a + b, 0);
const game = (transfer.get('game.js') ?? 0) + (transfer.get('coins.wasm') ?? 0);
console.log(
  `${engine.name}: first menu on screen: median ${median.toFixed(0)} ms of ${loads} cold loads ` +
    `(${times[0].toFixed(0)} to ${times[times.length - 1].toFixed(0)} ms)`,
);
floorTimes.sort((a, b) => a - b);
const floorMedian = floorTimes[Math.floor(floorTimes.length / 2)];
console.log(
  `the floor (the terminal and the game alone): median ${floorMedian.toFixed(0)} ms ` +
    `(${floorTimes[0].toFixed(0)} to ${floorTimes[floorTimes.length - 1].toFixed(0)} ms); ` +
    `the page / the floor: ${(median / floorMedian).toFixed(2)}; load by load: median ` +
    `${quartile(ratios, 0.5).toFixed(2)}, quartiles ${quartile(ratios, 0.25).toFixed(2)} and ${quartile(ratios, 0.75).toFixed(2)}`,
);
console.log(`transfer, gzip -9: ${kib(total)} KiB in all; the game's wasm and glue ${kib(game)} KiB`);
for (const [name, bytes] of [...transfer].sort((a, b) => b[1] - a[1])) {
  console.log(`  ${name.padEnd(16)} ${kib(bytes).padStart(6)} KiB`);
}
