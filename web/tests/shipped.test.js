// What web/dist ships: the notices of every part, linked from the page, and
// files whose types any static server knows.

import assert from 'node:assert/strict';
import { mkdirSync, mkdtempSync, readFileSync, readdirSync, rmSync, writeFileSync } from 'node:fs';
import { tmpdir } from 'node:os';
import path from 'node:path';
import { fileURLToPath } from 'node:url';
import { test } from 'node:test';
import { carriedNotice, carriedNotices, sourcesNotices } from '../tools/notices.js';
import { openGame, phones } from '../harness/play.js';
import { contentTypes, distDir } from '../harness/server.js';
import { servedPage } from './served_page.js';

const served = servedPage();
const web = path.resolve(path.dirname(fileURLToPath(import.meta.url)), '..');
const notices = () => readFileSync(path.join(distDir, 'licenses.txt'), 'utf8');
const squeezed = (text) => text.replace(/\s+/g, ' ').trim();

// Every npm package the page copies in is one of package.json's dependencies.
test("licenses.txt holds each shipped package's own licence file", () => {
  const { dependencies } = JSON.parse(readFileSync(path.join(web, 'package.json'), 'utf8'));
  assert.ok(Object.keys(dependencies).length >= 3);
  for (const name of Object.keys(dependencies)) {
    const folder = path.join(web, 'node_modules', name);
    const licence = readdirSync(folder).find((file) => file.toUpperCase().startsWith('LICENSE'));
    assert.ok(licence, `${name} has no licence file`);
    const text = readFileSync(path.join(folder, licence), 'utf8');
    assert.ok(squeezed(notices()).includes(squeezed(text)), `${name}'s ${licence} is not in licenses.txt`);
  }
});

// The terminal is built from its packages' sources: a holder that a source
// file names and the package's licence file does not is told too, once.
test("licenses.txt tells the holders of the terminal's sources that their licence files leave out", () => {
  const sources = mkdtempSync(path.join(tmpdir(), 'coins-sources-'));
  try {
    mkdirSync(path.join(sources, 'common'));
    const header = (line) => `/**\n * ${line}\n * @license MIT\n */\nexport const x = 1;\n`;
    writeFileSync(path.join(sources, 'a.ts'), header('Copyright (c) 2019 The xterm.js authors. All rights reserved.'));
    writeFileSync(
      path.join(sources, 'common', 'b.ts'),
      header('Copyright (c) Microsoft Corporation. All rights reserved.'),
    );
    writeFileSync(
      path.join(sources, 'common', 'c.ts'),
      header('Copyright (c) Microsoft Corporation. All rights reserved.'),
    );
    writeFileSync(path.join(sources, 'd.ts'), header('Copyright (c) 2011 Fabrice Bellard'));
    const licence = 'Copyright (c) 2017-2019, The xterm.js authors (https://github.com/xtermjs/xterm.js)';
    assert.equal(
      sourcesNotices(sources, licence),
      '\n\nIts sources, which the page is built from, also carry:\n' +
        'Copyright (c) Microsoft Corporation. All rights reserved.\nCopyright (c) 2011 Fabrice Bellard',
    );
    assert.equal(sourcesNotices(path.join(sources, 'none'), licence), '');
  } finally {
    rmSync(sources, { recursive: true, force: true });
  }
  assert.ok(notices().includes('Copyright (c) Microsoft Corporation. All rights reserved.'));
});

test('licenses.txt holds the notices of coins and of what emscripten compiles in', () => {
  const shipped = squeezed(notices());
  for (const [part, text] of [
    ['coins', readFileSync(path.join(web, '..', 'LICENSE'), 'utf8')],
    ['musl', carriedNotice(carriedNotices.find(({ id }) => id === 'musl'))],
    ['Emscripten', 'Copyright 2010-2022 The Emscripten Authors'],
    ['the MIT licence', 'The above copyright notice and this permission notice shall be included in all copies'],
    ['libc++', 'Apache License 2.0 with LLVM Exceptions'],
  ]) {
    assert.ok(shipped.includes(squeezed(text)), `no notice of ${part}`);
  }
});

test('the page links its notices, readable on a phone, with a way back to the game', async () => {
  const page = await openGame(served.browser, served.server.url, phones.upright);
  const link = await page.$eval('header a', (a) => a.href);
  assert.equal(new URL(link).pathname, '/licenses.html');
  const response = await page.goto(link);
  assert.equal(response.status(), 200);
  const seen = await page.evaluate(() => ({
    text: document.querySelector('pre').innerText,
    width: innerWidth,
    scrollWidth: document.scrollingElement.scrollWidth,
    textSize: parseFloat(getComputedStyle(document.querySelector('pre')).fontSize),
    unstyled: getComputedStyle(document.querySelector('pre')).whiteSpace !== 'pre-wrap',
  }));
  assert.equal(squeezed(seen.text), squeezed(notices().replace(/^\uFEFF/, '')));
  assert.equal(seen.unstyled, false, 'its style was refused');
  assert.equal(seen.width, phones.upright.width, "not laid out at the phone's width");
  assert.ok(seen.scrollWidth <= seen.width, `${seen.scrollWidth} px wide`);
  assert.ok(seen.textSize >= 12, `text of ${seen.textSize} px`);
  await page.click('a[href="./"]');
  await page.waitForFunction(() => location.pathname === '/' && typeof coins === 'object' && coins.waiting, {
    timeout: 10000,
  });
  await page.close();
});

// licenses.txt, beside it, is the same text: served as text/plain with no
// charset, it is still read as UTF-8 ("Felker, et al." has a © before it).
test('licenses.txt reads as UTF-8 from a plain server', async () => {
  const page = await served.browser.newPage();
  const response = await page.goto(new URL('licenses.txt', served.server.url).href);
  assert.equal(response.status(), 200);
  assert.equal(
    squeezed(await page.evaluate(() => document.body.innerText)),
    squeezed(notices().replace(/^\uFEFF/, '')),
  );
  await page.close();
});

// A server that does not know .mjs sends it as application/octet-stream,
// and the browser refuses the module.
test('every file in web/dist has an extension that a plain static server types', () => {
  for (const file of readdirSync(distDir)) {
    assert.ok(path.extname(file) in contentTypes, file);
  }
});
