// The game's texts, as tests/expected_text.json writes them out by hand for
// the C++ suite and these tests alike, and builders for the texts that
// repeat with other numbers.

import { readFileSync } from 'node:fs';

const texts = JSON.parse(readFileSync(new URL('../../tests/expected_text.json', import.meta.url), 'utf8'));

// A text is a string, or a list of lines joined by line ends; {name} is
// filled in from the fields.
function text(name, fields = {}) {
  const value = texts[name];
  const joined = Array.isArray(value) ? value.join('\n') : value;
  return joined.replace(/\{(\w+)\}/g, (mark, field) => (field in fields ? String(fields[field]) : mark));
}

// The menu for a setting: the end rule 'W' or 'L', the first mover 'U' or 'C'.
export function menu(coins, maxTake, endRule, firstMover) {
  return text('menu', {
    coins,
    maxTake,
    endRule: texts.menuEndRule[endRule],
    firstMover: texts.menuFirstMover[firstMover],
  });
}

export const defaultMenu = menu(12, 3, 'W', 'U');

export const coinPrompt = text('coinPrompt');
export const coinRefusal = text('coinRefusal');
export const maxPrompt = text('maxPrompt');
export const maxRefusal = text('maxRefusal');

export const winning = text('winning');
export const losing = text('losing');
export const computerFirst = text('computerFirst');
export const userFirst = text('userFirst');

export const banner = text('banner');
export const userPrompt = text('userPrompt');
export const ruleViolation = text('ruleViolation');
export const winningComment = text('winningComment');
export const randomComment = text('randomComment');

export const userWinsByLastCoin = text('userWinsByLastCoin');
export const userLosesByLastCoin = text('userLosesByLastCoin');
export const computerWinsByLastCoin = text('computerWinsByLastCoin');
export const computerLosesByLastCoin = text('computerLosesByLastCoin');

// The banner of a user's turn and its prompt.
export function userTurn(turn) {
  return `${banner}${turn}: ${userPrompt}`;
}

export function userTook(take, from) {
  return text('userTook', { take, from, left: from - take });
}

export function computerTook(turn, take, from) {
  return text('computerTook', { turn, take, from, left: from - take });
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
  return `\n${note} To play again, choose Play again.\n`;
}
