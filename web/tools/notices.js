#!/usr/bin/env node
// Writes licenses.txt into a built page folder: the copyright and
// permission notices of everything the page ships; and licenses.html, the
// same text as a page that a phone shows at its own width, with a way back
// to the game. They are read from where
// each part comes from: coins' LICENSE, the LICENSE file of each npm package
// the page copies in (package.json's dependencies), and, for what emscripten
// compiles into game.js and coins.wasm, the notices that data/carried.json
// gives the page: Debian's copyright file of the emscripten package, musl's
// own COPYRIGHT, and a word on LLVM's runtime.
//
//   node tools/notices.js DIST

import { createHash } from 'node:crypto';
import { existsSync, readFileSync, readdirSync, writeFileSync } from 'node:fs';
import path from 'node:path';
import { fileURLToPath } from 'node:url';

const web = path.resolve(path.dirname(fileURLToPath(import.meta.url)), '..');
const dist = path.resolve(process.argv[2] ?? path.join(web, 'dist'));
// The notices of what the page carries besides its npm packages.
export const { notices: carriedNotices } = JSON.parse(
  readFileSync(path.join(web, '..', 'data', 'carried.json'), 'utf8'),
).page;

// The packages the page copies from node_modules, each with its licence file.
function shippedPackages() {
  const { dependencies } = JSON.parse(readFileSync(path.join(web, 'package.json'), 'utf8'));
  return Object.keys(dependencies).map((name) => {
    const folder = path.join(web, 'node_modules', name);
    const { version } = JSON.parse(readFileSync(path.join(folder, 'package.json'), 'utf8'));
    const licence = readdirSync(folder).find((file) => /^LICEN[CS]E(\.(txt|md))?$/i.test(file));
    if (!licence) {
      throw new Error(`${name}: no LICENSE file`);
    }
    const notice = readFileSync(path.join(folder, licence), 'utf8').trim();
    return { name, version, notice: notice + sourcesNotices(path.join(folder, 'src'), notice) };
  });
}

// "Copyright (c) 2011 Fabrice Bellard", its holder after the years.
const kCopyrightLine = /Copyright \(c\)(?: [\d, -]+)? ?([^.\n(]+)[^\n]*/g;

// The page builds its terminal from the sources of its packages
// (terminal.js), some of whose files carry the copyright of a holder that
// the package's licence file does not name (files taken from another
// project): those lines are told after it.
export function sourcesNotices(sources, notice) {
  if (!existsSync(sources)) {
    return '';
  }
  const lines = new Set();
  for (const file of readdirSync(sources, { recursive: true }).sort()) {
    if (!file.endsWith('.ts')) {
      continue;
    }
    for (const [line, holder] of readFileSync(path.join(sources, file), 'utf8').matchAll(kCopyrightLine)) {
      if (!notice.includes(holder.trim())) {
        lines.add(line.trim());
      }
    }
  }
  if (lines.size === 0) {
    return '';
  }
  return `\n\nIts sources, which the page is built from, also carry:\n${[...lines].join('\n')}`;
}

// A field of a paragraph of a Debian copyright file, its continuation lines
// unfolded (" ." is an empty line).
function field(paragraph, name) {
  const match = paragraph.match(new RegExp(`^${name}:(.*(?:\\n .*)*)`, 'm'));
  if (!match) {
    return undefined;
  }
  return match[1]
    .split('\n')
    .map((line) => (line.trim() === '.' ? '' : line.trim()))
    .join('\n')
    .trim();
}

// Emscripten's own code, its JavaScript runtime among it: Debian's
// "Files: *" paragraph names its authors, and its licence text stands in a
// paragraph of its own.
function emscriptenNotice(copyright) {
  const paragraphs = readFileSync(copyright, 'utf8').split(/\n\s*\n/);
  const all = paragraphs.find((paragraph) => field(paragraph, 'Files') === '*');
  const expat = paragraphs.find((paragraph) => /^License: Expat\n /.test(paragraph));
  if (!all || !expat) {
    throw new Error(`${copyright}: no paragraph for Files: * or License: Expat`);
  }
  const licence = field(expat, 'License').replace(/^Expat\n/, '');
  return (
    `Copyright ${field(all, 'Copyright')}\n\n` +
    'Emscripten is under the MIT licence or the University of Illinois/NCSA\n' +
    'Open Source License; the page takes it under the MIT licence:\n\n' +
    licence
  );
}

const rule = '='.repeat(72);
function section(title, body) {
  return `${rule}\n${title}\n${rule}\n\n${body.trim()}\n\n`;
}

// A notice of data/carried.json: a file, a Debian copyright file, or a text.
export function carriedNotice({ file, debianCopyright, text }) {
  if (debianCopyright) {
    return emscriptenNotice(debianCopyright);
  }
  return text ?? readFileSync(path.isAbsolute(file) ? file : path.join(web, '..', file), 'utf8');
}

// The notices as a page: the text wrapped at the screen's width, in the
// game's colours, its one style allowed by its hash.
function noticesPage(text) {
  const style =
    'body{margin:0 auto;max-width:760px;padding:8px 12px;background:#1e1e1e;color:#e8e8e8;font-family:sans-serif}' +
    'a{color:#9cdcfe;display:inline-block;min-height:24px;line-height:24px}' +
    'pre{white-space:pre-wrap;overflow-wrap:anywhere;font:14px/1.4 ui-monospace,Menlo,Consolas,"DejaVu Sans Mono",monospace}';
  const hash = createHash('sha256').update(style).digest('base64');
  const escaped = text.replace(/&/g, '&amp;').replace(/</g, '&lt;').replace(/>/g, '&gt;');
  return `<!doctype html>
<html lang="en">
<head>
<meta charset="utf-8">
<meta name="viewport" content="width=device-width, initial-scale=1">
<meta http-equiv="Content-Security-Policy" content="default-src 'none'; img-src 'self'; style-src 'sha256-${hash}'; base-uri 'none'; form-action 'none'">
<meta name="description" content="The copyright and permission notices of everything the coins page is made of.">
<title>coins: licences</title>
<link rel="icon" href="icon.svg" type="image/svg+xml">
<style>${style}</style>
</head>
<body>
<main>
<p><a href="./">Back to the game</a></p>
<h1>Licences</h1>
<pre>${escaped}</pre>
<p><a href="./">Back to the game</a></p>
</main>
</body>
</html>
`;
}

if (process.argv[1] === fileURLToPath(import.meta.url)) {
  let text = 'coins in a web page: the copyright and permission notices of everything\n' + 'the page is made of.\n\n';
  text += section(
    'coins (index.html, start.js and page.js with the modules they import, page.css, worker.js, manifest.json, the icons, and the game in game.js and coins.wasm)',
    readFileSync(path.join(web, '..', 'LICENSE'), 'utf8'),
  );
  for (const { name, version, notice } of shippedPackages()) {
    text += section(`${name} ${version}, from npm`, notice);
  }
  for (const notice of carriedNotices) {
    text += section(notice.title, carriedNotice(notice));
  }
  // The byte-order mark tells the browser the text is UTF-8 even when the
  // server sends it as text/plain with no charset, as plain servers do.
  writeFileSync(path.join(dist, 'licenses.txt'), `\uFEFF${text}`);
  writeFileSync(path.join(dist, 'licenses.html'), noticesPage(text));
  console.log(`${path.join(dist, 'licenses.txt')}, licenses.html: ${text.split('\n').length} lines`);
}
