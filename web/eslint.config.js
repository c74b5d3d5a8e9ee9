// The linter's rules for the page's JavaScript and its tests, tools and
// benches (npm run lint): ESLint's recommended rules, with the globals of
// where each file runs.

import js from '@eslint/js';
import globals from 'globals';

// What emscripten gives a library of the game's module (game/coins_io.js).
const emscriptenLibrary = {
  mergeInto: 'readonly',
  LibraryManager: 'readonly',
  HEAPU8: 'readonly',
  HEAPU32: 'readonly',
  Module: 'readonly',
  Asyncify: 'readonly',
};

export default [
  { ignores: ['dist/', '**/node_modules/'] },
  js.configs.recommended,
  {
    linterOptions: { reportUnusedDisableDirectives: 'error' },
    rules: { 'no-unused-vars': ['error', { args: 'after-used', caughtErrors: 'none' }] },
  },
  // Each room with the globals of where its code runs: the page's thread,
  // the game's worker, the offline copy's worker, and both of the first two.
  { files: ['page/**/*.js'], languageOptions: { globals: globals.browser } },
  { files: ['page/early_notes.js'], languageOptions: { sourceType: 'script' } },
  { files: ['game/**/*.js'], languageOptions: { globals: globals.worker } },
  { files: ['game/coins_io.js'], languageOptions: { sourceType: 'script', globals: emscriptenLibrary } },
  { files: ['offline/**/*.js'], languageOptions: { globals: globals.serviceworker } },
  { files: ['common/**/*.js'], languageOptions: { globals: globals['shared-node-browser'] } },
  // Run in node, with functions that run in the page (page.evaluate), where
  // window.coins is the page's record.
  {
    files: ['tests/**/*.js', 'harness/**/*.js', 'browser-tools/**/*.js', 'bench/**/*.js', 'eslint.config.js'],
    languageOptions: { globals: { ...globals.node, ...globals.browser, coins: 'readonly' } },
  },
  // What web/build runs, in node and with no browser: nothing of the
  // harness, which drives one.
  {
    files: ['tools/**/*.js'],
    languageOptions: { globals: globals.node },
    rules: { 'no-restricted-imports': ['error', { patterns: ['**/harness/**', 'puppeteer-core'] }] },
  },
];
