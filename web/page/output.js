// The last step of a key's way: the game's answer, from its worker through
// the session (session.js), on its way to the terminal. It goes to the terminal
// itself, not through the pty, whose buffers cost the square of what passes
// at once; the terminal takes its line ends as CR LF (page.js). What the
// game writes goes as one write while the terminal is not busy with the
// last, and never ahead of the echo of keys typed before it: while the pty
// has echo on its way, the output waits. Ctrl-S stops the output as it
// stops the echo, and Ctrl-Q lets both go on, the echo first: the pty
// hands it on once the flow is on again. Where the terminal is narrower
// than a line, the output wraps at spaces (see wrappedAtSpaces), and again
// when its width changes: the terminal's size follows the page
// (followThePage).

import { joined, kLineFeed, wrappedAtSpaces } from '../common/bytes.js';
import { holdWaiting, screenText } from './record.js';

// A large output goes to the terminal in writes of about kParseMs of its
// work each, at the speed it parsed the last large one: the echo of a key
// typed meanwhile waits no longer than that, and each write's end costs a
// frame, so the fewer the better. The first is kFirstAtOnce bytes, about
// 20 ms of the terminal's work on a desktop; none is less than
// kLeastAtOnce or more than kMostAtOnce.
export const kParseMs = 80;
export const kFirstAtOnce = 256 << 10; // bytes
export const kLeastAtOnce = 64 << 10;
export const kMostAtOnce = 1 << 20;

// The size of the next large write, after one of written bytes that took
// ms from the write to its end; a small write tells too little to go by.
export function nextAtOnce(atOnce, written, ms) {
  if (written < kLeastAtOnce || !(ms > 0)) {
    return atOnce;
  }
  return Math.min(kMostAtOnce, Math.max(kLeastAtOnce, Math.round((written / ms) * kParseMs)));
}

// Where a write of bytes that hold more than atOnce ends: after the last
// line end within them, or else after the first one past them (a longer
// line whole); 0 if it need not be cut or has no line end to cut at.
export function endOfWrite(bytes, atOnce = kFirstAtOnce) {
  if (bytes.length <= atOnce) {
    return 0;
  }
  return bytes.lastIndexOf(kLineFeed, atOnce - 1) + 1 || bytes.indexOf(kLineFeed, atOnce) + 1;
}

// The output of the terminal and the pty's master side, which echoes typed
// keys: show(bytes) sends the game's bytes on, whenDrawn(action) runs the
// action once all that is sent is on screen, and drop() forgets what is
// not sent yet.
export function terminalOutput(terminal, master) {
  // What the game wrote and is not yet given to the terminal, and how many
  // writes to it, the echo's and the output's, are not yet drawn.
  const unsent = [];
  let echoUndrawn = 0;
  let outputUndrawn = 0;
  const drawnActions = [];

  const runIfDrawn = () => {
    if (echoUndrawn === 0 && outputUndrawn === 0 && unsent.length === 0) {
      drawnActions.splice(0).forEach((action) => action());
    }
  };

  // Where the next output begins: the cursor's column once all is drawn;
  // while an output is still being drawn (and no echo after it, which the
  // output would wait for), the column that output ends at.
  let endOfOutput = 0;
  let atOnce = kFirstAtOnce;
  const write = (
    bytes,
    { from = outputUndrawn > 0 ? endOfOutput : terminal.buffer.active.cursorX, before = '', done = () => {} } = {},
  ) => {
    outputUndrawn += 1;
    const wrapped = wrappedAtSpaces(bytes, from, terminal.cols);
    endOfOutput = wrapped.column;
    if (before) {
      terminal.write(before);
    }
    const start = performance.now();
    terminal.write(wrapped.bytes, () => {
      atOnce = nextAtOnce(atOnce, wrapped.bytes.length, performance.now() - start);
      outputUndrawn -= 1;
      done();
      send();
      runIfDrawn();
    });
  };

  // One write at a time, all that has come since the last, or a large
  // output's next atOnce bytes up to a line end (a longer line whole):
  // the terminal parses a write whole before it draws or takes a key, and a
  // player's key waits no longer than that. Only the pieces that hold those
  // bytes are joined, not all that waits: a large output would be copied
  // again at each write.
  const send = () => {
    if (unsent.length === 0 || echoUndrawn > 0 || outputUndrawn > 0 || !master.ldisc.flow) {
      return;
    }
    let size = 0;
    let pieces = 0;
    while (pieces < unsent.length && size <= atOnce) {
      size += unsent[pieces++].length;
    }
    const first = joined(unsent.slice(0, pieces));
    const cut = endOfWrite(first, atOnce);
    if (cut > 0) {
      unsent.splice(0, pieces);
      if (cut < first.length) {
        unsent.unshift(first.subarray(cut));
      }
      write(first.subarray(0, cut));
    } else {
      const output = pieces === unsent.length ? first : joined(unsent);
      unsent.length = 0;
      write(output);
    }
  };

  master.ldisc.onFlowActivated(() => queueMicrotask(send));
  master.onWrite(() => {
    echoUndrawn += 1;
    terminal.write('', () => {
      echoUndrawn -= 1;
      send();
      runIfDrawn();
    });
  });

  return {
    show(bytes) {
      if (unsent.length === 0) {
        queueMicrotask(send);
      }
      unsent.push(bytes);
    },
    whenDrawn(action) {
      drawnActions.push(action);
      runIfDrawn();
    },
    drop() {
      unsent.length = 0;
    },
    // A new width for the terminal: once all is drawn, its text is taken,
    // resize() called, and the text written again, wrapped at the new
    // width, the cursor where it was (a terminal's own reflow of the line
    // the cursor is on leaves the cursor behind). Until it is drawn again,
    // coins.waiting is false: the output is not on screen as it waits.
    rewrap(resize) {
      drawnActions.push(() => {
        const columns = terminal.cols;
        const text = screenText(terminal.buffer.active, { toTheCursor: true });
        resize();
        if (terminal.cols !== columns && text !== '') {
          const resumeWaiting = holdWaiting();
          // The screen and its scrollback erased, as a terminal's clear
          // does, and the text written from the top; then the view at the
          // cursor, once the terminal has laid out its new size (until then
          // it may set the view back to the top).
          write(new TextEncoder().encode(text), {
            from: 0,
            before: '\x1b[H\x1b[2J\x1b[3J',
            done: () =>
              requestAnimationFrame(() => {
                terminal.scrollToBottom();
                resumeWaiting();
              }),
          });
        }
      });
      runIfDrawn();
    },
  };
}

// The terminal takes the part of the page it is given: as many rows and
// columns as fit there, refitted whenever that part changes (a turned
// phone, a resized window, a soft keyboard that shrinks what is visible).
// Lines longer than the width wrap. A new width is taken by rewrap(resize),
// which calls resize() when the terminal's text can be written again at it.
export function followThePage(terminal, fit, widest, rewrap) {
  const box = terminal.element.parentElement;
  const wanted = () => {
    const size = fit.proposeDimensions();
    return size && size.cols > 0 && size.rows > 0 ? { cols: Math.min(size.cols, widest), rows: size.rows } : null;
  };
  const resize = () => {
    const size = wanted();
    if (size) {
      terminal.resize(size.cols, size.rows);
    }
  };
  const refit = () => {
    const size = wanted();
    if (size && size.cols === terminal.cols) {
      terminal.resize(size.cols, size.rows);
    } else if (size) {
      rewrap(resize);
    }
  };
  const followViewport = () => {
    const height = window.visualViewport?.height ?? window.innerHeight;
    document.documentElement.style.setProperty('--page-height', `${height}px`);
    refit();
  };
  new ResizeObserver(refit).observe(box);
  window.visualViewport?.addEventListener('resize', followViewport);
  window.addEventListener('resize', followViewport);
  followViewport();
}
