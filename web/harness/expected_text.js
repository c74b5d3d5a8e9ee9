// The game's texts, as tests/expected_text.json writes them out by hand for
// the C++ suite and these tests alike: text(name, fields) fills a text's
// fields in, and t holds each text that has none, by name (t.coinPrompt).

import { readFileSync } from 'node:fs';

const texts = JSON.parse(readFileSync(new URL('../../tests/expected_text.json', import.meta.url), 'utf8'));

// A text is a string, a list of lines joined by line ends, or another text
// with its fields given. Each {name} is filled in, the innermost first, so
// that {menuEndRule{endRule}} becomes {menuEndRuleW} and then that text.
export function text(name, fields = {}) {
  const value = texts[name];
  if (value === undefined) throw new Error(`tests/expected_text.json has no text ${name}`);
  if (!Array.isArray(value) && typeof value === 'object') return text(value.text, value.fields);
  let filled = Array.isArray(value) ? value.join('\n') : value;
  for (let mark; (mark = /\{(\w+)\}/.exec(filled));) {
    const [whole, inner] = mark;
    const part = inner in fields ? String(fields[inner]) : text(inner, fields);
    filled = filled.slice(0, mark.index) + part + filled.slice(mark.index + whole.length);
  }
  return filled;
}

// The setting a game starts with, as the default menu shows it.
export const defaultSetting = texts.defaultMenu.fields;

export const t = {};
for (const name of Object.keys(texts)) {
  Object.defineProperty(t, name, { get: () => text(name), enumerable: true });
}

// The page's note below the game's last output, in the player's words: the
// page's own text.
export function endNote(status) {
  const note =
    status === 0
      ? 'The game is over. Thank you for playing!'
      : status === 130
        ? 'You stopped the game with Ctrl-C.'
        : `The game stopped with an error (exit status ${status}).`;
  return `\n${note} To play again, choose Play again (Tab, then Enter).\n`;
}
