#!/usr/bin/env node
// The picture of the page in README.md: a game in progress, typed key by key
// as the browser test types its sessions, and photographed as it shows.
//
//   node tools/picture.js [FILE]     (after web/build; default page.png)

import path from 'node:path';
import { fileURLToPath } from 'node:url';
import { launchBrowser, openGame, serveDist, typeKeys } from '../tests/page_session.js';

const web = path.resolve(path.dirname(fileURLToPath(import.meta.url)), '..');
const file = path.resolve(process.argv[2] ?? path.join(web, 'page.png'));

const server = await serveDist();
const browser = await launchBrowser();
try {
  const page = await openGame(browser, server.url);
  await page.setViewport({ width: 800, height: 600 });
  await typeKeys(page, 'n\n9\nm\n4\np\n2\n');
  const terminal = await page.$('#console');
  await terminal.screenshot({ path: file });
  console.log(`${file}: ${await page.evaluate(() => coins.screenText().split('\n').slice(-3).join(' | '))}`);
} finally {
  await browser.close();
  server.close();
}
