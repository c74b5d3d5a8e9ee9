// One game's session: the lines the terminal has handed it and it has not
// read yet, the read that waits for one, and whether it has ended; and the
// console its module writes and reads through (coins_io.js). A game that
// has ended, or been replaced by a new one, writes and reads no more.

import { takeLine } from './bytes.js';
import { coins, recordStdout } from './record.js';

const kStandardOutput = 1;
export const kInterrupted = 130; // what a shell reports for a program ended by Ctrl-C

export function newSession() {
  // unspoken: what the game has written since it last waited, to be spoken
  return { lines: [], resumeRead: null, over: false, unspoken: [] };
}

// A line from the terminal (an empty one is the end of input), which a
// read that waits takes at once.
export function giveLine(session, line) {
  session.lines.push(line);
  coins.commits += 1;
  if (session.resumeRead) {
    const resume = session.resumeRead;
    session.resumeRead = null;
    coins.waiting = false;
    resume();
  }
}

// What the game has written since it last waited, its pieces, taken.
export function takeUnspoken(session) {
  const pieces = session.unspoken;
  session.unspoken = [];
  return pieces;
}

// The console of the session: show(bytes) puts what the game writes on
// screen, whenDrawn(action) runs once it is there, and waits(session) runs
// when the game waits for a line, all it wrote before being on screen.
export function gameConsole(session, { show, whenDrawn, waits }) {
  return {
    write(fd, bytes) {
      if (session.over) {
        return;
      }
      if (fd === kStandardOutput) {
        recordStdout(bytes);
        session.unspoken.push(bytes);
      }
      show(bytes);
    },
    read(capacity) {
      if (session.over) {
        return new Promise(() => {});
      }
      if (session.lines.length > 0) {
        return Promise.resolve(takeLine(session.lines, capacity));
      }
      coins.waitedAfter = coins.commits;
      return new Promise((resolve) => {
        const resume = () => resolve(takeLine(session.lines, capacity));
        session.resumeRead = resume;
        whenDrawn(() => {
          if (session.resumeRead === resume) {
            coins.waiting = true;
            waits(session);
          }
        });
      });
    },
  };
}

// How a game ended, in the player's words, as the page's note after it.
export function endNote(status) {
  if (status === 0) {
    return 'The game is over. Thank you for playing!';
  }
  if (status === kInterrupted) {
    return 'You stopped the game with Ctrl-C.';
  }
  return `The game stopped with an error (exit status ${status}).`;
}
