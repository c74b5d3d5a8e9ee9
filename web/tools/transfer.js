#!/usr/bin/env node
// What a first visit transfers before the game's first menu, against the
// page's budget: index.html and every file it names (its styles, scripts,
// the game's code, the manifest and the icon), each compressed with gzip -9
// as a server would send it, and with brotli -q 11 too. The touch icons
// are left out, since a browser fetches them for itself when it wants
// them, and so is the page of licences, which only its link opens.
// Exits 1 over the budget.
//
//   node tools/transfer.js DIST

import { readFileSync } from 'node:fs';
import path from 'node:path';
import { brotliCompressSync, constants, gzipSync } from 'node:zlib';

const kBudget = 125 * 1024; // bytes, gzip -9

const dist = process.argv[2];
if (!dist) {
  console.error('usage: node tools/transfer.js DIST');
  process.exit(2);
}
const index = readFileSync(path.join(dist, 'index.html'), 'utf8');
const named = [...index.matchAll(/(?:href|src)="([^"?#/:]+\.[a-z]+)(?:\?[^"]*)?"/g)].map(([, name]) => name);
const files = ['index.html', ...new Set(named.filter((name) => !/\.(png|html)$/.test(name)))];
let gzip = 0;
let brotli = 0;
for (const name of files) {
  const bytes = readFileSync(path.join(dist, name));
  gzip += gzipSync(bytes, { level: 9 }).length;
  brotli += brotliCompressSync(bytes, { params: { [constants.BROTLI_PARAM_QUALITY]: 11 } }).length;
}
const kib = (bytes) => (bytes / 1024).toFixed(1);
console.log(
  `the first visit transfers ${kib(gzip)} KiB gzip -9 (brotli -q 11: ${kib(brotli)} KiB), ` +
    `the budget ${kib(kBudget)}: ${files.join(' ')}`,
);
if (gzip > kBudget) {
  console.error(`over the page's budget of ${kib(kBudget)} KiB`);
  process.exit(1);
}
