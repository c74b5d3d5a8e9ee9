// The page is the game's text console, and this module the start of a
// key's way: the player's keys (input.js) go to an xterm.js terminal whose
// line discipline (echo, Backspace, Ctrl-U, Ctrl-D, Ctrl-C) is xterm-pty's,
// as a terminal in line mode has it; each line it gives goes to the game in
// play (session.js), which hands it to the game's worker (game_worker.js,
// which start.js starts before this script comes), and what the game writes
// comes back to the terminal (output.js) and the spoken log (speech.js).
// The terminal is as wide and tall as the page allows (at most 80 columns,
// the console the game was made for); on a touch screen, keys to tap stand
// under it. This module loads the parts and wires them together, with the
// licences beside the game (licences.js) and the record that tests watch
// (record.js); it holds nothing of a game.
//
// Each part of the page may fail to come (missing, cut short, not what it
// should be): whichever does, the player is told, and the keys to tap stay
// off as index.html has them. A part that never comes, or this script
// itself, is told by index.html alone, after a while.

import { addressInThisBuild } from './addresses.js';
import { pacedTerminal, playersKeys } from './input.js';
import { followThePage, terminalOutput } from './output.js';
import { coins, endShown, holdWaiting, screenText, watchScreen } from './record.js';
import { gameSessions } from './session.js';
import { spokenLog } from './speech.js';
import { kNoCopy, kShown } from '../common/messages.js';

const moduleOfThisBuild = (name) => import(addressInThisBuild(name));
const kNotLoaded = 'The game could not be loaded, so it cannot start. Check your connection, then reload the page.';
const kNotStarted = 1; // the game could not be loaded or started
const kLicencesNotLoaded = 'The licences could not be loaded. Check your connection, then choose Licences again.';
const kNoCopyNote =
  'The game plays, but this page will not play offline: the server sent a file that is not the one it names';
const kWidestTerminal = 80;
// Spoken only: where the keys go now.
const kNewGame = 'A new game.';
const kBackToTheGame = 'Back to the game.';
// How long a screen reader is given to hear of one change to the page
// before the next (a focus moved, a part hidden or come back).
const kFocusToldFirst = 100; // ms

// Set once the game could not be loaded or started: a copy that cannot be
// kept is then not told, whose note says that the game plays.
let notLoaded = false;

window.coins = coins;
const { Terminal, FitAddon, openpty, whenPlayable } = await loadTheParts();

// The terminal's rows are for reading (screenReaderMode keeps them in the
// accessibility tree); what the game says is spoken from the page's log.
const terminal = new Terminal({
  scrollback: 100000,
  cursorBlink: false,
  screenReaderMode: true,
  // Fonts of fixed width whose glyphs fill a cell: a font that joins "fi"
  // into one glyph would be drawn with letters pulled apart.
  fontFamily: 'ui-monospace, Menlo, Consolas, "DejaVu Sans Mono", "Liberation Mono", "Noto Sans Mono", monospace',
  theme: { background: '#1e1e1e' },
  // Each line end the game writes also returns the carriage, as a
  // terminal's line discipline makes it (ONLCR): the terminal does it as it
  // parses, not the page's thread in a pass of its own over each output.
  convertEol: true,
});
const fit = new FitAddon();
terminal.loadAddon(fit);
const { master, slave } = openpty();
// While typed or pasted text waits to be handed to the line discipline, the
// game is not waiting for the player: watchers are told so, as they are
// while the terminal's text is written again (output.js).
let resumeWaiting = null;
master.activate(
  pacedTerminal(terminal, {
    began: () => (resumeWaiting = holdWaiting()),
    ended: () => resumeWaiting(),
  }),
);

terminal.open(document.getElementById('terminal'));
watchScreen(() => screenText(terminal.buffer.active));
const output = terminalOutput(terminal, master);
const log = spokenLog(document.getElementById('spoken'), terminal);
const playAgain = document.getElementById('play-again');
const keys = playersKeys(terminal, document.getElementById('keys'), () => games.inPlay(), playAgain);
const games = gameSessions({
  whenPlayable,
  terminal,
  output,
  log,
  keys,
  endedElement: document.getElementById('ended'),
  notLoaded: tellNotLoaded,
});
followThePage(terminal, fit, kWidestTerminal, output.rewrap);
followTheLicencesLink();
// The focus goes to the terminal a moment before Play again is hidden with
// the end of the game: a screen reader told first that the button has gone
// takes the focus for moved without a word, and stays out of the mode in
// which keys reach the terminal (Orca in Chromium did, told in that order
// of both changes made at once).
playAgain.addEventListener('click', () => {
  terminal.focus();
  setTimeout(() => games.start(kNewGame), kFocusToldFirst);
});
terminal.onData(() => log.keyTyped());
terminal.focus();

slave.onReadable(() => games.line(slave.read()));
slave.onSignal((signal) => {
  if (signal === 'SIGINT') {
    games.interrupt();
  }
});

// The licences open beside the game (licences.js), a module asked for at the
// first plain click on their link; a click that opens a new tab, or a page
// loaded again with them open, is the browser's. One that cannot come is
// told.
function followTheLicencesLink() {
  // The terminal takes the focus a moment after the panel has closed, as
  // Play again gives it: a screen reader told of the page come back takes
  // the focus given in the same moment for moved without a word, and stays
  // in the mode in which keys are its own (Orca in Firefox took the next
  // letter). A key typed in the meantime goes to the game all the same.
  const backToTheGame = () => {
    log.tell(kBackToTheGame);
    setTimeout(() => terminal.focus(), kFocusToldFirst);
  };
  const link = document.getElementById('licences-link');
  const panel = document.getElementById('licences');
  let licences = null;
  const theLicences = () =>
    (licences ??= moduleOfThisBuild('licences.js').then(({ licencesBeside }) =>
      licencesBeside(panel, panel.querySelector('pre'), backToTheGame, kLicencesNotLoaded),
    ));
  link.addEventListener('click', (event) => {
    if (event.button !== 0 || event.ctrlKey || event.metaKey || event.shiftKey || event.altKey) {
      return;
    }
    event.preventDefault();
    theLicences().then(
      (opened) => opened.openAsLinked(),
      () => {
        licences = null;
        document.getElementById('problem').textContent = kLicencesNotLoaded;
      },
    );
  });
  if (history.state?.licences) {
    theLicences();
  }
}

// The terminal (xterm.js with its fit addon), the pty, and the games
// (whenPlayable), which start.js has begun to load before this script came: each game is an
// instance of the game's code, compiled once, so that Play again needs
// nothing from the network and plays the build the page was loaded with,
// whatever has been deployed since. A part that fails is told, and nothing
// more runs.
//
// The terminal is set up once the worker runs, whose start the setup would
// hold back, but no later than the page's load: a screen reader that finds
// the focus outside the terminal when the page has loaded reads the page
// from its top, and stays out of the mode in which keys reach the terminal.
async function loadTheParts() {
  try {
    const [terminal, pty, { whenPlayable }] = await Promise.all([
      moduleOfThisBuild('xterm.js'),
      moduleOfThisBuild('xterm-pty.js'),
      moduleOfThisBuild('start.js'),
      documentParsed(),
    ]);
    await Promise.race([whenPlayable, pageLoaded()]);
    return { ...terminal, openpty: pty.openpty, whenPlayable };
  } catch (error) {
    await documentParsed();
    tellNotLoaded(error);
    return new Promise(() => {});
  }
}

// index.html runs this script as soon as it comes, before the page's
// elements may be there. The load's promise is resolved by the load event
// itself: what awaits it runs in the event's own task.
function documentParsed() {
  return untilEvent(document.readyState !== 'loading', document, 'DOMContentLoaded');
}
function pageLoaded() {
  return untilEvent(document.readyState === 'complete', window, 'load');
}
function untilEvent(already, target, event) {
  return already
    ? Promise.resolve()
    : new Promise((resolve) => target.addEventListener(event, resolve, { once: true }));
}

// The game could not be loaded or started: the player is told so where a
// screen reader says it at once, in place of index.html's own note.
function tellNotLoaded(error) {
  console.error(error);
  notLoaded = true;
  document.getElementById('not-loaded')?.remove();
  // What early_notes.js told (a page opened from the disk) says more.
  const problem = document.getElementById('problem');
  problem.textContent ||= kNotLoaded;
  endShown(kNotStarted);
}

// An offline copy of the page's files (worker.js), where the browser allows
// one, made once the page has loaded and the first menu is on screen (or
// the game could not be loaded), so that nothing the menu does not need is
// fetched before it. A browser may run this module only after the load
// event (WebKit does): then at once. The worker's address names the build
// (tools/stamp.js), so that the browser takes the worker of each new build,
// whatever dates a server gives. A worker that runs the page is told that
// its menu is on screen, and checks that the copy of its build is whole; one
// that can keep no copy says so, and the player is told, unless the game
// could not be loaded, which the player has been told instead.
function keepACopy() {
  const build = document.documentElement.dataset.build ?? '';
  const { serviceWorker } = navigator;
  if (!serviceWorker) {
    return;
  }
  serviceWorker.addEventListener('message', ({ data }) => {
    if (data?.kind === kNoCopy && !notLoaded) {
      document.getElementById('problem').textContent = `${kNoCopyNote} (${data.error})`;
    }
  });
  serviceWorker.register(`worker.js?build=${encodeURIComponent(build)}`, { updateViaCache: 'none' }).catch(() => {});
  serviceWorker.controller?.postMessage({ kind: kShown, build });
}
pageLoaded().then(() => log.settle());
Promise.all([pageLoaded(), games.firstShown]).then(keepACopy);

games.start();
