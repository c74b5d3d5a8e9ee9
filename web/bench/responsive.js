#!/usr/bin/env node
// Figures for the page, not a test: how long a key typed while the page is
// busy would wait, in the engine COINS_BROWSER names. A key waits for the
// task the page is running to end, so the figure is the longest time the
// page's thread went without running a timer set to fire at once (a probe
// set again each time it runs), from the moment of the work until it is
// on screen and the game waits again. Two kinds of work:
// - a paste of 5 MB at the coin prompt (a number of 5 MB's digits, answered
//   with the menu), which the terminal echoes and the game reads;
// - the answer to one pasted line of 1000 keys that are no command, each
//   answered with the menu: 1.8 MB of output.
// Each the median of RUNS fresh pages (default 5).
//
//   node bench/responsive.js [RUNS]     (after web/build)

import { engine, launchBrowser, openGame, pasteInPage, typeKeys } from '../harness/play.js';
import { serveDist } from '../harness/server.js';

const runs = Number(process.argv[2] ?? 5);

// In the page: the work begun, until the game waits again, with the probe
// running; the longest gap between its runs, and the time it all took.
function busy(page, text) {
  return page.evaluate(
    (text) =>
      new Promise((resolve) => {
        const start = performance.now();
        const commits = coins.commits;
        let last = start;
        let longest = 0;
        let done = false;
        const probe = () => {
          const now = performance.now();
          longest = Math.max(longest, now - last);
          last = now;
          if (!done) {
            setTimeout(probe, 0);
          }
        };
        setTimeout(probe, 0);
        window.paste(text);
        const check = () => {
          if (coins.commits > commits && coins.waiting && coins.waitedAfter === coins.commits) {
            done = true;
            resolve({ longest: Math.max(longest, performance.now() - last), took: performance.now() - start });
          } else {
            requestAnimationFrame(check);
          }
        };
        requestAnimationFrame(check);
      }),
    text,
  );
}

const median = (values) => [...values].sort((a, b) => a - b)[Math.floor(values.length / 2)];
const server = await serveDist();
const browser = await launchBrowser();
const figures = { paste: [], output: [] };
try {
  for (let i = 0; i < runs; i++) {
    const page = await openGame(browser, server.url, { width: 1366, height: 768 });
    await page.evaluate(`window.paste = ${pasteInPage}`);
    await typeKeys(page, 'n\n');
    figures.paste.push(await busy(page, `${'0'.repeat((5 << 20) - 1)}5\r`));
    figures.output.push(await busy(page, `${'x'.repeat(1000)}\r`));
    await page.close();
  }
} finally {
  await browser.close();
  server.close();
}
const show = (name, list) =>
  console.log(
    `  ${name}: the longest wait ${median(list.map((f) => f.longest)).toFixed(0)} ms ` +
      `(${list.map((f) => f.longest.toFixed(0)).join(' ')}), all of it ${median(list.map((f) => f.took)).toFixed(0)} ms`,
  );
console.log(`${engine.name}: a key typed while the page is busy waits at most, medians of ${runs} pages:`);
show('a paste of 5 MB', figures.paste);
show('an output of 1.8 MB', figures.output);
