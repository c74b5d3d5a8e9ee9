// Builds the page's terminal, xterm.js with its fit addon, from the
// TypeScript sources their npm packages ship, into one module (OUT) that
// exports Terminal and FitAddon. One build of both lets the private names
// (those that begin with "_") be shortened together: the fit addon reads
// the terminal's own, and each name stays the same on both sides. The
// notices of both packages, and of their sources, stand in licenses.txt
// (notices.js), which the file's first line names.
//
// Usage: node tools/terminal.js OUT

import { build } from 'esbuild';
import { existsSync, readFileSync } from 'node:fs';
import path from 'node:path';
import { fileURLToPath } from 'node:url';
import { leftOut, mended } from './left-out.js';

const web = path.dirname(path.dirname(fileURLToPath(import.meta.url)));
const xterm = path.join(web, 'node_modules/@xterm/xterm/src');
const fit = path.join(web, 'node_modules/@xterm/addon-fit/src/FitAddon.ts');
const versionOf = (name) =>
  JSON.parse(readFileSync(path.join(web, 'node_modules', name, 'package.json'), 'utf8')).version;

// xterm.js names its own files from the root of its sources ("common/...",
// "browser/..."). Two of them are declarations only (Types.d.ts) whose
// enums are constants that the TypeScript compiler writes into the code
// that uses them: they are compiled as code here, for the same effect.
const xtermSources = {
  name: 'xterm-sources',
  setup(builder) {
    builder.onResolve({ filter: /^(common|browser)\// }, ({ path: name }) => {
      if (name in leftOut) {
        return { path: name, namespace: 'left-out' };
      }
      const file = path.join(xterm, name);
      return { path: existsSync(`${file}.ts`) ? `${file}.ts` : `${file}.d.ts` };
    });
    // A file named from beside it (./Linkifier), as xterm.js's own sources
    // sometimes name one, is left out by its name from the root too.
    builder.onResolve({ filter: /^\.\.?\// }, ({ path: relative, resolveDir }) => {
      const name = path.relative(xterm, path.join(resolveDir, relative));
      return name in leftOut ? { path: name, namespace: 'left-out' } : undefined;
    });
    builder.onLoad({ filter: /\.d\.ts$/ }, () => ({ loader: 'ts' }));
    builder.onLoad({ filter: /\.ts$/ }, ({ path: file }) => {
      const name = path.relative(xterm, file).replace(/\.ts$/, '');
      if (!(name in mended)) {
        return undefined;
      }
      let contents = readFileSync(file, 'utf8');
      for (const lines of mended[name]) {
        if (contents.split(lines).length !== 2) {
          throw new Error(`${name}.ts no longer holds, once, the lines left-out.js takes out of it`);
        }
        contents = contents.replace(lines, '');
      }
      return { contents, loader: 'ts' };
    });
    builder.onLoad({ filter: /.*/, namespace: 'left-out' }, ({ path: name }) => ({
      contents: leftOut[name],
      loader: 'ts',
      resolveDir: xterm,
    }));
  },
};

const out = process.argv[2];
if (!out) {
  console.error('usage: node tools/terminal.js OUT');
  process.exit(2);
}
await build({
  stdin: {
    contents: [
      `export { Terminal } from ${JSON.stringify(path.join(xterm, 'browser/public/Terminal.ts'))};`,
      `export { FitAddon } from ${JSON.stringify(fit)};`,
    ].join('\n'),
    resolveDir: web,
    loader: 'ts',
  },
  bundle: true,
  format: 'esm',
  target: 'es2021',
  minify: true,
  mangleProps: /^_/,
  legalComments: 'none',
  banner: {
    js:
      `/*! @xterm/xterm ${versionOf('@xterm/xterm')} and @xterm/addon-fit ${versionOf('@xterm/addon-fit')}, ` +
      'built from their sources: MIT; their notices are in licenses.txt */',
  },
  // xterm.js's injected services are named by parameter decorators, and its
  // fields are set as its TypeScript build sets them: in the constructor.
  tsconfigRaw: { compilerOptions: { experimentalDecorators: true, useDefineForClassFields: false } },
  plugins: [xtermSources],
  outfile: out,
  logLevel: 'warning',
});
