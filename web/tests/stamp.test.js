// The build's name, as tools/stamp.js writes it into a built page: into
// every address of index.html, the same for the same files, new for any
// change.

import assert from 'node:assert/strict';
import { spawnSync } from 'node:child_process';
import { cpSync, mkdtempSync, readFileSync, rmSync, writeFileSync } from 'node:fs';
import { tmpdir } from 'node:os';
import path from 'node:path';
import { after, test } from 'node:test';
import { fileURLToPath } from 'node:url';
import { distDir } from '../harness/server.js';

const web = path.resolve(path.dirname(fileURLToPath(import.meta.url)), '..');
const copies = mkdtempSync(path.join(tmpdir(), 'coins-stamp-'));
after(() => rmSync(copies, { recursive: true, force: true }));

let copied = 0;
function copyOfThePage() {
  const dir = path.join(copies, String(copied++));
  cpSync(distDir, dir, { recursive: true });
  return dir;
}
const stamp = (dir) => spawnSync('node', [path.join(web, 'tools', 'stamp.js'), dir], { encoding: 'utf8' });
const buildIn = (dir) => JSON.parse(readFileSync(path.join(dir, 'build.json'), 'utf8')).build;
const edit = (dir, name, change) =>
  writeFileSync(path.join(dir, name), change(readFileSync(path.join(dir, name), 'utf8')));

test('every address in index.html names the build', () => {
  const build = buildIn(distDir);
  const index = readFileSync(path.join(distDir, 'index.html'), 'utf8');
  assert.match(index, new RegExp(`data-build="${build}"`));
  const addresses = [...index.matchAll(/(?:href|src)="([^"]+\.(?:css|js|wasm|json|svg|png|html)(?:\?[^"]*)?)"/g)];
  assert.ok(addresses.length >= 11, `${addresses.length} addresses`);
  for (const [, address] of addresses) {
    assert.ok(address.endsWith(`?build=${build}`), `index.html: ${address}`);
  }
});

test('stamped again, the same files keep their name; a file changed makes a new one', () => {
  const dir = copyOfThePage();
  const before = buildIn(dir);
  assert.equal(stamp(dir).status, 0);
  assert.equal(buildIn(dir), before);
  assert.equal(
    readFileSync(path.join(dir, 'index.html'), 'utf8'),
    readFileSync(path.join(distDir, 'index.html'), 'utf8'),
  );
  edit(dir, 'xterm-pty.js', (text) => `${text}\n`);
  assert.equal(stamp(dir).status, 0);
  assert.notEqual(buildIn(dir), before);
  assert.match(
    readFileSync(path.join(dir, 'index.html'), 'utf8'),
    new RegExp(`src="page\\.js\\?build=${buildIn(dir)}"`),
  );
});
