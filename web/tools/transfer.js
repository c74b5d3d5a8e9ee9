#!/usr/bin/env node
// What a first visit transfers before the game's first menu, against the
// page's budget: every file of the built page but those it asks for only
// later, each compressed with gzip -9 as a server would send it, and with
// brotli -q 11 too. Left out: the touch icons, which a browser fetches for
// itself when it wants them; the licences, which only their link opens;
// and the offline copy's worker and its list, asked for once the page has
// loaded. Any other file counts, a new one too. Exits 1 over the budget.
//
//   node tools/transfer.js DIST

import { readFileSync, readdirSync } from 'node:fs';
import path from 'node:path';
import { brotliCompressSync, constants, gzipSync } from 'node:zlib';

const kBudget = 125 * 1024; // bytes, gzip -9

const dist = process.argv[2];
if (!dist) {
  console.error('usage: node tools/transfer.js DIST');
  process.exit(2);
}
const kLater = new Set(['licences.js', 'licenses.html', 'licenses.txt', 'worker.js', 'build.json']);
const files = readdirSync(dist)
  .filter((name) => !name.endsWith('.png') && !kLater.has(name))
  .sort();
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
