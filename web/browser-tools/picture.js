#!/usr/bin/env node
// The pictures of the page in README.md: a game in progress, typed key by
// key as the browser tests type their sessions, and photographed as it
// shows at a desktop's size (page.png) and on a phone (page-phone.png),
// into web/ or the folder given. CI makes them into a folder of its own, so
// that a change that breaks this tool fails there.
//
//   node browser-tools/picture.js [DIR]     (after web/build)

import path from 'node:path';
import { fileURLToPath } from 'node:url';
import { launchBrowser, openGame, phones, tapKeys, typeKeys } from '../harness/play.js';
import { serveDist } from '../harness/server.js';

const web = path.resolve(path.dirname(fileURLToPath(import.meta.url)), '..');
const into = process.argv[2] ?? web;
const pictures = [
  { file: 'page.png', viewport: { width: 800, height: 600 }, enter: typeKeys },
  { file: 'page-phone.png', viewport: { ...phones.upright, deviceScaleFactor: 2 }, enter: tapKeys },
];

const server = await serveDist();
const browser = await launchBrowser();
try {
  for (const { file, viewport, enter } of pictures) {
    const page = await openGame(browser, server.url, viewport);
    await enter(page, 'n\n9\nm\n4\np\n2\n');
    await page.screenshot({ path: path.join(into, file) });
    const last = await page.evaluate(() => coins.screenText().split('\n').slice(-3).join(' | '));
    console.log(`${file}: ${last}`);
    await page.close();
  }
} finally {
  await browser.close();
  server.close();
}
