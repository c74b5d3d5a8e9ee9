#!/usr/bin/env node
// The page's icons: a pile of coins, drawn as SVG, which the tab shows
// (icon.svg), and drawn by headless Chromium at the sizes an installed app
// needs (icon-192.png, icon-512.png).
//
//   node browser-tools/icons.js

import { writeFileSync } from 'node:fs';
import { crc32, deflateSync } from 'node:zlib';
import path from 'node:path';
import { fileURLToPath } from 'node:url';
import { launchBrowser } from '../harness/play.js';

const web = path.resolve(path.dirname(fileURLToPath(import.meta.url)), '..');
const coin = (x, y) =>
  `<ellipse cx="${x}" cy="${y + 6}" rx="26" ry="10" fill="#9a6b00"/>` +
  `<rect x="${x - 26}" y="${y}" width="52" height="6" fill="#9a6b00"/>` +
  `<ellipse cx="${x}" cy="${y}" rx="26" ry="10" fill="#f2c230" stroke="#b88a00" stroke-width="2"/>`;
const pile =
  [0, 1, 2, 3].map((i) => coin(36, 66 - i * 10)).join('') + [0, 1].map((i) => coin(64, 76 - i * 10)).join('');
const svg =
  '<svg xmlns="http://www.w3.org/2000/svg" viewBox="0 0 100 100">' +
  `<rect width="100" height="100" fill="#1e1e1e"/>${pile}</svg>`;

// An indexed PNG of the pixels (RGBA, as a canvas gives them): the icon's
// few colours and their blends at the edges, rounded until at most 256,
// take a fraction of a full-colour PNG's bytes.
function indexedPng(width, height, rgba) {
  let shift = 0;
  let palette;
  let indices;
  for (;;) {
    const colours = new Map();
    indices = new Uint8Array(width * height);
    const round = (value) => Math.min(255, ((value >> shift) << shift) + ((1 << shift) >> 1));
    for (let i = 0; i < width * height; i++) {
      const colour = [0, 1, 2].map((c) => round(rgba[i * 4 + c])).join();
      if (!colours.has(colour)) {
        colours.set(colour, colours.size);
      }
      indices[i] = colours.get(colour) & 255;
    }
    if (colours.size <= 256) {
      palette = [...colours.keys()].flatMap((colour) => colour.split(',').map(Number));
      break;
    }
    shift += 1;
  }
  const chunk = (type, data) => {
    const length = Buffer.alloc(4);
    length.writeUInt32BE(data.length);
    const body = Buffer.concat([Buffer.from(type), data]);
    const crc = Buffer.alloc(4);
    crc.writeUInt32BE(crc32(body));
    return Buffer.concat([length, body, crc]);
  };
  const header = Buffer.alloc(13);
  header.writeUInt32BE(width, 0);
  header.writeUInt32BE(height, 4);
  header.set([8, 3, 0, 0, 0], 8); // 8 bits, indexed colour
  const rows = Buffer.alloc(height * (width + 1));
  for (let y = 0; y < height; y++) {
    rows.set(indices.subarray(y * width, (y + 1) * width), y * (width + 1) + 1);
  }
  return Buffer.concat([
    Buffer.from([0x89, 0x50, 0x4e, 0x47, 0x0d, 0x0a, 0x1a, 0x0a]),
    chunk('IHDR', header),
    chunk('PLTE', Buffer.from(palette)),
    chunk('IDAT', deflateSync(rows, { level: 9 })),
    chunk('IEND', Buffer.alloc(0)),
  ]);
}

writeFileSync(path.join(web, 'icon.svg'), `${svg}\n`);
const browser = await launchBrowser();
try {
  const page = await browser.newPage();
  for (const size of [192, 512]) {
    await page.setViewport({ width: size, height: size });
    await page.setContent('<body style="margin:0"></body>');
    const rgba = await page.evaluate(
      (source, size) =>
        new Promise((resolve, reject) => {
          const image = new Image(size, size);
          image.onload = () => {
            const canvas = document.createElement('canvas');
            canvas.width = canvas.height = size;
            const context = canvas.getContext('2d');
            context.drawImage(image, 0, 0, size, size);
            resolve([...context.getImageData(0, 0, size, size).data]);
          };
          image.onerror = reject;
          image.src = `data:image/svg+xml,${encodeURIComponent(source)}`;
        }),
      svg,
      size,
    );
    const file = path.join(web, `icon-${size}.png`);
    writeFileSync(file, indexedPng(size, size, rgba));
    console.log(file);
  }
} finally {
  await browser.close();
}
