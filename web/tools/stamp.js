#!/usr/bin/env node
// Names a built page folder's build by its contents. The name, made from
// every file of the folder, goes into index.html: as data-build, which the
// page gives the worker it registers, and into the address of each file it
// names (page.css?build=NAME), from which page.js takes it for the files it
// asks for, so that no browser's cache can hand a page one build's file for
// another's. With the SHA-256 of each file the offline copy keeps, it also
// goes into build.json, which the worker reads to know the build a server
// now has and to check each file it takes of it. Stamping a folder again
// after a change names the new build.
//
//   node tools/stamp.js DIST

import { createHash } from 'node:crypto';
import { readdirSync, readFileSync, writeFileSync } from 'node:fs';
import path from 'node:path';
import { fileURLToPath } from 'node:url';

const web = path.resolve(path.dirname(fileURLToPath(import.meta.url)), '..');
const dist = path.resolve(process.argv[2] ?? path.join(web, 'dist'));
const index = 'index.html';
const manifest = 'build.json';
// The browser keeps the worker itself: it is not a file of the copy, but a
// change to it is a new build.
const worker = 'worker.js';
const unnamed = 'data-build=""';
const nameIn = /data-build="[^"]*"/;
// Every file index.html names: the scripts, styles and the game's code, and
// also the manifest, the icons and the licences' page, so that each request
// of a page names its build, and the offline copy answers it from that
// build whatever it has been through since.
const addresses = /((?:href|src)="[^"?#/]+\.(?:css|js|wasm|json|svg|png|html))(?:\?build=[0-9a-f]*)?"/g;

const sha256 = (bytes) => createHash('sha256').update(bytes).digest('hex');
const read = (name) => readFileSync(path.join(dist, name));

const names = readdirSync(dist)
  .filter((name) => name !== manifest)
  .sort();
const page = read(index).toString('utf8');
if (!nameIn.test(page)) {
  throw new Error(`${index}: no ${unnamed} to write the build's name in`);
}
const unnamedPage = page.replace(nameIn, unnamed).replace(addresses, '$1"');
const hash = createHash('sha256');
for (const name of names) {
  const bytes = name === index ? unnamedPage : read(name);
  hash.update(`${name}\0`).update(bytes).update('\0');
}
const build = hash.digest('hex').slice(0, 16);
const namedPage = unnamedPage.replace(unnamed, `data-build="${build}"`).replace(addresses, `$1?build=${build}"`);
writeFileSync(path.join(dist, index), namedPage);

const files = {};
for (const name of names.filter((name) => name !== worker)) {
  files[name] = sha256(read(name));
}
writeFileSync(path.join(dist, manifest), `${JSON.stringify({ build, files }, null, 1)}\n`);
console.log(`${path.join(dist, manifest)}: build ${build}, ${Object.keys(files).length} files`);
