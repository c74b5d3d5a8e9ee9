#!/usr/bin/env node
// What a first visit transfers before the game's first menu, against the
// page's budget: every file of the built page but those it asks for only
// later, each compressed with gzip -9 as a server would send it, and with
// brotli -q 11 too, the touch icon among them (Firefox asks for it at
// once). Left out: the large icon, which a browser asks for to install the
// page; the licences, which only their link opens; and the offline copy's
// worker and its list, asked for once the first menu is on screen. Any
// other file counts, a new one too. Exits 1 over the budget. The page's
// tests hold each browser's own fetches to the same list and budget.
//
//   node tools/transfer.js DIST

import { readFileSync, readdirSync } from 'node:fs';
import path from 'node:path';
import { pathToFileURL } from 'node:url';
import { brotliCompressSync, constants, gzipSync } from 'node:zlib';

export const kBudget = 110 * 1024; // bytes, gzip -9

// Asked for only later: the large icon, to install the page; the licences,
// by their link; the offline copy's worker and its list, once the first
// menu is on screen.
const kLater = new Set(['icon-512.png', 'licences.js', 'licenses.html', 'licenses.txt', 'worker.js', 'build.json']);

// The size of bytes, and of a file, as a server sends them, gzip -9.
const gzipSize = (bytes) => gzipSync(bytes, { level: 9 }).length;
export const gzipped = (file) => gzipSize(readFileSync(file));

// The files of DIST a first visit asks for before the first menu, and what
// they weigh: as they are, gzip -9 and brotli -q 11.
export function firstVisit(dist) {
  const files = readdirSync(dist)
    .filter((name) => !kLater.has(name))
    .sort();
  let raw = 0;
  let gzip = 0;
  let brotli = 0;
  for (const name of files) {
    const bytes = readFileSync(path.join(dist, name));
    raw += bytes.length;
    gzip += gzipSize(bytes);
    brotli += brotliCompressSync(bytes, { params: { [constants.BROTLI_PARAM_QUALITY]: 11 } }).length;
  }
  return { files, raw, gzip, brotli };
}

export const kib = (bytes) => (bytes / 1024).toFixed(1);

if (import.meta.url === pathToFileURL(process.argv[1] ?? '').href) {
  const dist = process.argv[2];
  if (!dist) {
    console.error('usage: node tools/transfer.js DIST');
    process.exit(2);
  }
  const { files, raw, gzip, brotli } = firstVisit(dist);
  console.log(
    `the first visit transfers ${kib(gzip)} KiB gzip -9 (brotli -q 11: ${kib(brotli)} KiB; ${kib(raw)} KiB uncompressed), ` +
      `the budget ${kib(kBudget)}: ${files.join(' ')}`,
  );
  if (gzip > kBudget) {
    console.error(`over the page's budget of ${kib(kBudget)} KiB`);
    process.exit(1);
  }
}
