// The page's half of a game, on a key's way from the terminal's line
// discipline (page.js) to the game's worker (game_worker.js) and back to
// the output (output.js): the one owner of the game in play. It begins a
// game (a fresh terminal, record and spoken log), hands it the lines the
// terminal gives, keeps the read that waits for one and what the game has
// said since it last waited, and ends it (its note, its status, the keys
// off), telling the record that watchers read (record.js) each step. No
// other module writes a session.

import { takeLine } from '../common/bytes.js';
import { freshRecord, gameStopped, endShown, lineGiven, recordStdout, waitBegun, waitShown } from './record.js';

const kStandardOutput = 1;
export const kInterrupted = 130; // what a shell reports for a program ended by Ctrl-C
// Once a game has ended, Tab goes from the terminal to Play again.
const kPlayAgainNote = 'To play again, choose Play again (Tab, then Enter).';
const kReadyMark = 'coins: ready for input';

// One game's session: the lines the terminal has handed it and it has not
// read yet, the read that waits for one, whether it has ended, and what it
// has written since it last waited, to be spoken.
export function newSession() {
  return { lines: [], resumeRead: null, over: false, unspoken: [] };
}

// A line from the terminal (an empty one is the end of input), which a
// read that waits takes at once.
export function giveLine(session, line) {
  session.lines.push(line);
  lineGiven();
  if (session.resumeRead) {
    const resume = session.resumeRead;
    session.resumeRead = null;
    resume();
  }
}

// What the game has written since it last waited, its pieces, taken.
export function takeUnspoken(session) {
  const pieces = session.unspoken;
  session.unspoken = [];
  return pieces;
}

// A session that has ended writes and reads no more, and its read that
// waits is forgotten.
export function stop(session) {
  session.over = true;
  session.resumeRead = null;
  gameStopped();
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
      waitBegun();
      return new Promise((resolve) => {
        const resume = () => resolve(takeLine(session.lines, capacity));
        session.resumeRead = resume;
        whenDrawn(() => {
          if (session.resumeRead === resume) {
            waitShown();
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

// The games of the page, one in play at a time, each a fresh instance of
// the game's module as on a fresh page: whenPlayable, a promise of
// play(streams) (game_worker.js); the terminal, its output and the spoken
// log; the keys, taken on and off; the element shown once a game has
// ended; and notLoaded(error), which tells a game that could not be loaded
// or started. Returns start(words), which begins a new game, line(bytes) and
// interrupt() for what the terminal gives, inPlay(), and firstShown: a
// promise that the first game's menu is on screen, or that it could not be
// loaded.
export function gameSessions({ whenPlayable, terminal, output, log, keys, endedElement, notLoaded }) {
  let session = null;
  let shown;
  const firstShown = new Promise((resolve) => (shown = resolve));
  // A terminal fresh from open() needs no reset, which would draw all its
  // rows again.
  let terminalUsed = false;

  const inPlay = () => session !== null && !session.over;

  // The game waits for a line, all it wrote before on screen: what it said
  // is spoken, and the first time, the page marks it for any tool that
  // measures the page (a user timing mark).
  const waits = (waiting) => {
    log.say(takeUnspoken(waiting));
    if (performance.getEntriesByName(kReadyMark).length === 0) {
      performance.mark(kReadyMark);
    }
    shown();
  };

  // Ends a game: a note in the player's words below its last output, set
  // apart from it, a terminal and keys that take no more, and the way to a
  // new game. The status is told once the note is on screen.
  const end = (ending, status, before = '') => {
    if (ending.over) {
      return;
    }
    stop(ending);
    keys.take(false);
    const bytes = new TextEncoder().encode(`${before}\n${endNote(status)} ${kPlayAgainNote}\n`);
    ending.unspoken.push(bytes);
    output.show(bytes);
    output.whenDrawn(() => {
      log.say(takeUnspoken(ending));
      endedElement.hidden = false;
      endShown(status);
    });
  };

  // A new game on the page as it was at load: an empty terminal, the keys
  // to tap live, the record as a fresh page has it, and the game's module
  // instantiated anew, so that nothing of the last game's run is left. The
  // words given, if any, are spoken before its first line.
  const start = async (words = null) => {
    const starting = newSession();
    session = starting;
    freshRecord();
    output.drop();
    if (terminalUsed) {
      terminal.reset();
    }
    terminalUsed = true;
    log.clear(words);
    endedElement.hidden = true;
    const streams = gameConsole(starting, { show: output.show, whenDrawn: output.whenDrawn, waits });
    let status;
    try {
      const play = await whenPlayable;
      const { started, ended } = play(streams);
      await started;
      document.getElementById('not-loaded')?.remove();
      keys.take(true);
      status = await ended;
    } catch (error) {
      stop(starting);
      keys.take(false);
      notLoaded(error);
      shown();
      return;
    }
    end(starting, status);
  };

  return {
    start,
    inPlay,
    firstShown,
    line(bytes) {
      if (inPlay()) {
        giveLine(session, bytes);
      }
    },
    // The terminal echoes ^C once the signal is on its way: the note
    // follows it.
    interrupt() {
      if (inPlay()) {
        const interrupted = session;
        queueMicrotask(() => end(interrupted, kInterrupted, '\n'));
      }
    },
  };
}
