#!/usr/bin/env node
// Writes the offline worker into a built page folder: web/worker.js with
// the list of the folder's files and a cache name made from their contents,
// so that each build that changes a file is a new cache.
//
//   node tools/stamp.js DIST

import { createHash } from 'node:crypto';
import { readdirSync, readFileSync, writeFileSync } from 'node:fs';
import path from 'node:path';
import { fileURLToPath } from 'node:url';

const web = path.resolve(path.dirname(fileURLToPath(import.meta.url)), '..');
const dist = path.resolve(process.argv[2] ?? path.join(web, 'dist'));
const worker = 'worker.js';

const files = readdirSync(dist)
  .filter((name) => name !== worker)
  .sort();
const hash = createHash('sha256');
for (const name of files) {
  hash.update(`${name}\0`).update(readFileSync(path.join(dist, name))).update('\0');
}
const cacheName = `coins-${hash.digest('hex').slice(0, 16)}`;
const source = readFileSync(path.join(web, worker), 'utf8')
  .replace("const cacheName = 'coins-unbuilt';", `const cacheName = '${cacheName}';`)
  .replace('const files = [];', `const files = ${JSON.stringify(['./', ...files])};`);
if (!source.includes(cacheName) || source.includes('const files = [];')) {
  throw new Error(`${worker}: the cache name or the file list was not written in`);
}
writeFileSync(path.join(dist, worker), source);
console.log(`${path.join(dist, worker)}: ${cacheName}, ${files.length} files`);
