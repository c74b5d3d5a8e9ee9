#!/usr/bin/env node
// Figures for the page, not a test: how long the page takes to draw a large
// output against how long xterm.js alone takes to draw the same bytes.
// The output is the game's answer to one line of 1000 keys that are no
// command (each answered with the menu), pasted at the menu. The page's
// time runs from the paste until that output is on screen and the game
// waits again; xterm.js's, in a page of its own with the same terminal
// (the page's build of it, dist/xterm.js; screenReaderMode, convertEol,
// the same size), from one write of the bytes the page's terminal was
// given until they are drawn. Each is the median of RUNS fresh pages, in
// the engine COINS_BROWSER names. A third figure parts the page's time from
// the price of taking keys while it draws: the terminal alone given the
// same bytes as the page gives them once the game has written them all,
// cut as the page cuts them (endOfWrite, each write's size from the time
// the last took: nextAtOnce), each write when the last is parsed.
//
//   node bench/large-output.js [RUNS]     (after web/build; default 7)

import { copyFileSync, mkdtempSync, rmSync, writeFileSync } from 'node:fs';
import { tmpdir } from 'node:os';
import path from 'node:path';
import { fileURLToPath } from 'node:url';
import { engine, launchBrowser, openGame, pasteInPage, written } from '../harness/play.js';
import { serveDist } from '../harness/server.js';
import { kLineFeed } from '../common/bytes.js';
import { endOfWrite, kFirstAtOnce, kLeastAtOnce, kMostAtOnce, kParseMs, nextAtOnce } from '../page/output.js';

const runs = Number(process.argv[2] ?? 7);
const web = path.resolve(path.dirname(fileURLToPath(import.meta.url)), '..');
const kViewport = { width: 1366, height: 768 };
const line = 'x'.repeat(1000);

// xterm.js alone: the same terminal as the page's, in a box of the page's
// size, drawing what it is given.
const alone = mkdtempSync(path.join(tmpdir(), 'coins-xterm-alone-'));
copyFileSync(path.join(web, 'dist/xterm.js'), path.join(alone, 'xterm.js'));
copyFileSync(path.join(web, 'dist/xterm.css'), path.join(alone, 'xterm.css'));
writeFileSync(
  path.join(alone, 'index.html'),
  `<!doctype html><html><head><meta charset="utf-8"><link rel="stylesheet" href="xterm.css">
<style>html,body{margin:0;background:#1e1e1e}#terminal{width:744px;height:700px}</style></head>
<body><div id="terminal"></div><script type="module" src="alone.js"></script></body></html>`,
);
writeFileSync(
  path.join(alone, 'alone.js'),
  `import { Terminal } from './xterm.js';
const terminal = new Terminal({ scrollback: 100000, cursorBlink: false, screenReaderMode: true, convertEol: true,
  fontFamily: 'ui-monospace, Menlo, Consolas, "DejaVu Sans Mono", "Liberation Mono", "Noto Sans Mono", monospace',
  theme: { background: '#1e1e1e' }, cols: 80, rows: 40 });
terminal.open(document.getElementById('terminal'));
// The terminal as the page's is before the paste, the menu on it; then the
// time from the first of the writes given until all are drawn, in ms, each
// written when the last is parsed.
window.draw = (before, writes, rows) => new Promise((resolve) => {
  terminal.resize(80, rows);
  const pieces = writes.map((text) => new TextEncoder().encode(text));
  terminal.write(before, () => requestAnimationFrame(() => {
    const start = performance.now();
    const next = (k) => terminal.write(pieces[k], () => k + 1 < pieces.length
      ? next(k + 1) : requestAnimationFrame(() => resolve(performance.now() - start)));
    next(0);
  }));
});
// The same, the output cut as the page cuts it (page/output.js), each
// write's size from the time the last took.
const kLineFeed = ${kLineFeed};
const [kFirstAtOnce, kLeastAtOnce, kMostAtOnce, kParseMs] = [${kFirstAtOnce}, ${kLeastAtOnce}, ${kMostAtOnce}, ${kParseMs}];
${nextAtOnce}
${endOfWrite}
window.drawInWrites = (before, echo, answer, rows) => new Promise((resolve) => {
  terminal.resize(80, rows);
  const bytes = new TextEncoder().encode(answer);
  terminal.write(before, () => requestAnimationFrame(() => {
    const start = performance.now();
    let atOnce = kFirstAtOnce;
    let from = 0;
    const next = () => {
      const end = from + (endOfWrite(bytes.subarray(from), atOnce) || bytes.length - from);
      const piece = bytes.subarray(from, end);
      const began = performance.now();
      from = end;
      terminal.write(piece, () => {
        atOnce = nextAtOnce(atOnce, piece.length, performance.now() - began);
        if (from < bytes.length) {
          next();
        } else {
          requestAnimationFrame(() => resolve(performance.now() - start));
        }
      });
    };
    terminal.write(echo, next);
  }));
});
`,
);

// The page: the line pasted at the menu, until its answer is on screen.
function timePage(page) {
  return page.evaluate(
    (text) =>
      new Promise((resolve) => {
        const start = performance.now();
        const commits = coins.commits;
        window.paste(text);
        // performance.now(), not the frame's time: a frame held up by a
        // long task is stamped with the time it was due.
        const check = () => {
          if (coins.commits > commits && coins.waiting && coins.waitedAfter === coins.commits) {
            resolve(performance.now() - start);
          } else {
            requestAnimationFrame(check);
          }
        };
        requestAnimationFrame(check);
      }),
    `${line}\r`,
  );
}

// The terminal alone, in a fresh page: the time it takes to draw, by the
// page's function of that name (draw or drawInWrites).
async function timeAlone(browser, url, drawing, ...args) {
  const page = await browser.newPage();
  await page.setViewport(kViewport);
  await page.goto(url);
  await page.waitForFunction(() => typeof window.drawInWrites === 'function');
  const time = await page.evaluate((name, ...rest) => window[name](...rest), drawing, ...args);
  await page.close();
  return time;
}

const crlf = (text) => text.replace(/\n/g, '\r\n');
const median = (values) => [...values].sort((a, b) => a - b)[Math.floor(values.length / 2)];

const pageServer = await serveDist();
const aloneServer = await serveDist(alone);
const browser = await launchBrowser();
const pageTimes = [];
const aloneTimes = [];
const writesTimes = [];
let bytes = 0;
try {
  for (let i = 0; i < runs; i++) {
    const page = await openGame(browser, pageServer.url, kViewport);
    await page.evaluate(`window.paste = ${pasteInPage}`);
    const menu = await written(page);
    const rows = await page.evaluate(() => document.querySelector('.xterm-rows').children.length);
    pageTimes.push(await timePage(page));
    const answer = (await written(page)).slice(menu.length);
    bytes = answer.length;
    await page.close();
    // What the page's terminal was given: the echoed line, its line end
    // the pty's CR LF, then the output as the game wrote it.
    const echo = crlf(`${line}\n`);
    aloneTimes.push(await timeAlone(browser, aloneServer.url, 'draw', crlf(menu), [`${echo}${answer}`], rows));
    writesTimes.push(await timeAlone(browser, aloneServer.url, 'drawInWrites', crlf(menu), echo, answer, rows));
  }
} finally {
  await browser.close();
  pageServer.close();
  aloneServer.close();
  rmSync(alone, { recursive: true, force: true });
}

const pageMedian = median(pageTimes);
const aloneMedian = median(aloneTimes);
const writesMedian = median(writesTimes);
console.log(`${engine.name}: ${(bytes / 1e6).toFixed(2)} MB of output for ${line.length} refused keys, ${runs} runs`);
console.log(`  the page:        median ${pageMedian.toFixed(0)} ms (${pageTimes.map((t) => t.toFixed(0)).join(' ')})`);
console.log(
  `  xterm.js alone:  median ${aloneMedian.toFixed(0)} ms (${aloneTimes.map((t) => t.toFixed(0)).join(' ')})`,
);
console.log(
  `  xterm.js alone, in the page's writes: median ${writesMedian.toFixed(0)} ms ` +
    `(${writesTimes.map((t) => t.toFixed(0)).join(' ')})`,
);
// Each run's figures against the terminal alone right after its page, which
// the machine's load of the moment touches alike: their median and quartiles.
const quartile = (sorted, q) => sorted[Math.floor((sorted.length - 1) * q)];
const runByRun = (times) => {
  const ratios = times.map((time, i) => time / aloneTimes[i]).sort((a, b) => a - b);
  return `run by run: median ${quartile(ratios, 0.5).toFixed(2)}, quartiles ${quartile(ratios, 0.25).toFixed(2)} and ${quartile(ratios, 0.75).toFixed(2)}`;
};
console.log(`  the page / xterm.js alone: ${(pageMedian / aloneMedian).toFixed(2)}; ${runByRun(pageTimes)}`);
console.log(
  `  xterm.js in the page's writes / alone: ${(writesMedian / aloneMedian).toFixed(2)}; ${runByRun(writesTimes)}`,
);
