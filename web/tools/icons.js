#!/usr/bin/env node
// The page's icons: a pile of coins, drawn as SVG, which the tab shows
// (icon.svg), and photographed by headless Chromium at the sizes an
// installed app needs (icon-192.png, icon-512.png).
//
//   node tools/icons.js

import { writeFileSync } from 'node:fs';
import path from 'node:path';
import { fileURLToPath } from 'node:url';
import { launchBrowser } from '../tests/page_session.js';

const web = path.resolve(path.dirname(fileURLToPath(import.meta.url)), '..');
const coin = (x, y) =>
  `<ellipse cx="${x}" cy="${y + 6}" rx="26" ry="10" fill="#9a6b00"/>` +
  `<rect x="${x - 26}" y="${y}" width="52" height="6" fill="#9a6b00"/>` +
  `<ellipse cx="${x}" cy="${y}" rx="26" ry="10" fill="#f2c230" stroke="#b88a00" stroke-width="2"/>`;
const pile = [0, 1, 2, 3].map((i) => coin(36, 66 - i * 10)).join('') + [0, 1].map((i) => coin(64, 76 - i * 10)).join('');
const svg =
  '<svg xmlns="http://www.w3.org/2000/svg" viewBox="0 0 100 100">' +
  `<rect width="100" height="100" fill="#1e1e1e"/>${pile}</svg>`;

writeFileSync(path.join(web, 'icon.svg'), `${svg}\n`);
const browser = await launchBrowser();
try {
  const page = await browser.newPage();
  for (const size of [192, 512]) {
    await page.setViewport({ width: size, height: size });
    await page.setContent(`<body style="margin:0">${svg.replace('<svg ', `<svg width="${size}" height="${size}" `)}</body>`);
    const file = path.join(web, `icon-${size}.png`);
    await page.screenshot({ path: file });
    console.log(file);
  }
} finally {
  await browser.close();
}
