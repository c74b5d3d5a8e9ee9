// The build's name, as tools/stamp.js writes it into a built page: into
// every address and every import of the page's modules, the same for the
// same files, new for any change, and no build at all when index.html
// would leave a module that page.js imports to be found late.

import assert from 'node:assert/strict';
import { spawnSync } from 'node:child_process';
import { cpSync, mkdtempSync, readFileSync, readdirSync, rmSync, writeFileSync } from 'node:fs';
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

test("every import of the page's modules, and every address in index.html, names the build", () => {
  const build = buildIn(distDir);
  const modules = readdirSync(distDir).filter((name) =>
    /\bfrom '\.\//.test(readFileSync(path.join(distDir, name), 'utf8')),
  );
  assert.ok(modules.includes('page.js') && modules.length > 1, `modules: ${modules}`);
  for (const name of modules) {
    const text = readFileSync(path.join(distDir, name), 'utf8');
    for (const [, address] of text.matchAll(/\bfrom '(\.\/[^']*)'/g)) {
      assert.match(address, new RegExp(`^\\./[\\w-]+\\.js\\?build=${build}$`), `${name}: ${address}`);
    }
  }
  const index = readFileSync(path.join(distDir, 'index.html'), 'utf8');
  for (const [, address] of index.matchAll(/(?:href|src)="([^"]+\.(?:css|js|wasm)(?:\?[^"]*)?)"/g)) {
    assert.ok(address.endsWith(`?build=${build}`), `index.html: ${address}`);
  }
});

test('stamped again, the same files keep their name; a module changed makes a new one', () => {
  const dir = copyOfThePage();
  const before = buildIn(dir);
  assert.equal(stamp(dir).status, 0);
  assert.equal(buildIn(dir), before);
  assert.equal(readFileSync(path.join(dir, 'page.js'), 'utf8'), readFileSync(path.join(distDir, 'page.js'), 'utf8'));
  edit(dir, 'output.js', (text) => `${text}\n`);
  assert.equal(stamp(dir).status, 0);
  assert.notEqual(buildIn(dir), before);
  assert.match(
    readFileSync(path.join(dir, 'page.js'), 'utf8'),
    new RegExp(`'\\./output\\.js\\?build=${buildIn(dir)}'`),
  );
});

test('a module that page.js imports, directly or not, and index.html does not preload, is no build', () => {
  for (const module of ['session.js', 'bytes.js']) {
    const dir = copyOfThePage();
    edit(dir, 'index.html', (text) =>
      text.replace(new RegExp(`<link rel="modulepreload" href="${module}[^"]*">\\n`), ''),
    );
    const run = stamp(dir);
    assert.notEqual(run.status, 0, `built without preloading ${module}`);
    assert.match(run.stderr, new RegExp(`page\\.js imports ${module.replace('.', '\\.')}`));
  }
});
