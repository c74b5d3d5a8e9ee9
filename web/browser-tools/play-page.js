#!/usr/bin/env node
// Plays a game in a built page folder as a player does: served by python3
// -m http.server, opened in the engine COINS_BROWSER names (as the tests
// do), the keys of a whole game typed. Fails, naming the folder, unless the
// page comes to its menu and answers every move as the game should.
//
//   node browser-tools/play-page.js DIR

import { launchBrowser, playSession, userTakesAllThree } from '../harness/play.js';
import { pythonServer } from '../harness/server.js';

const dir = process.argv[2];
if (!dir) {
  console.error('usage: node browser-tools/play-page.js DIR');
  process.exit(2);
}
const server = await pythonServer(dir);
const browser = await launchBrowser();
try {
  await playSession(browser, server.url, userTakesAllThree);
  console.log(`${dir}: the page came to its menu and played a game to its end`);
} catch (error) {
  console.error(`${dir}: the page does not play a game: ${error.message.split('\n')[0]}`);
  process.exitCode = 1;
} finally {
  await browser.close();
  server.close();
}
