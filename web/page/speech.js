// Beside the last step of a key's way, the output: the spoken log, what the
// game says, spoken by a screen reader as a polite log. The terminal's rows are for reading; xterm.js's own live region,
// which gives up on a menu as "too much output", is silenced and kept empty.

import { joined } from '../common/bytes.js';

// The lines of the game's text as the log speaks them: each line that holds
// a letter or a digit, in order, with its runs of stars and arrows
// ("*****", "==>") left out, which a screen reader would spell out.
export function spokenLines(text) {
  const lines = [];
  for (const line of text.split('\n')) {
    if (/[\p{L}\p{N}]/u.test(line)) {
      const plain = /[*=>]{2}/.test(line) ? line.replace(/[*=>]{2,}/g, ' ') : line;
      lines.push((/\s\s/.test(plain) ? plain.replace(/\s+/g, ' ') : plain).trim());
    }
  }
  return lines;
}

// A menu begins with the line that names the key commands.
const kMenuStart = 'Key commands';
// The page's own words for a key the menu does not name, in speech only.
export const kNotAKey = 'Not a key of the menu.';

// What the log says of a piece of the game's output, given the menu heard
// last (its spoken lines, or null): the lines before a menu, as they are;
// a menu heard before, as what changed in it (the new setting) and then
// its first line, which names the keys; a menu not heard before, whole.
// A menu shown again as it was, in the same piece (the answer to a key the
// menu does not name), is told as kNotAKey, once, before its first line.
// Returns the lines and the menu heard now.
export function whatToSay(text, menuHeard) {
  // The text before the first menu, then each menu: from the start of the
  // line that begins it.
  const parts = [];
  let from = 0;
  for (let at = text.indexOf(kMenuStart); at !== -1; at = text.indexOf(kMenuStart, at + kMenuStart.length)) {
    const lineStart = text.lastIndexOf('\n', at) + 1;
    parts.push(text.slice(from, lineStart));
    from = lineStart;
  }
  parts.push(text.slice(from));
  const said = spokenLines(parts[0]);
  let heard = menuHeard;
  // A menu shown again as it was is made into lines once (a long pasted
  // line of unknown keys gives thousands).
  let last = { text: null, lines: null };
  let toldNotAKey = false;
  let lastPartAt = said.length; // where the lines of the last menu begin
  for (const part of parts.slice(1)) {
    const sameText = part === last.text;
    const menu = sameText ? last.lines : spokenLines(part);
    const again = sameText || (last.lines !== null && menu.join('\n') === last.lines.join('\n'));
    last = { text: part, lines: menu };
    if (again) {
      // The menu was said as its first line alone: the cue goes before it.
      if (!toldNotAKey) {
        const alone = said.length === lastPartAt + 1 && said[lastPartAt] === menu[0];
        said.splice(alone ? lastPartAt : said.length, alone ? 1 : 0, kNotAKey, menu[0]);
        toldNotAKey = true;
      }
      continue;
    }
    lastPartAt = said.length;
    if (!heard) {
      said.push(...menu);
    } else {
      said.push(...menu.filter((line) => !heard.includes(line)), menu[0]);
    }
    heard = menu;
  }
  return { said, menuHeard: heard };
}

// A screen reader told of many changes at once drops some of them: Orca,
// with more than 50 events waiting, drops those of text added, the log's
// among them. Each new output rewrites the terminal's rows, one change
// each, and a page that has just loaded brings a flood of its own. So the
// log is written once the rows have been still for kRowsStill, and not
// before kSettlingTime after the load. Pieces that came in the meantime
// (lines typed ahead) are written as one, in order. The first line of the
// page's first game is the exception: it is written at once, on its own,
// so that the player knows where the page is before the flood has passed;
// the rest follows.
const kRowsStill = 300; // ms
const kSettlingTime = 1000; // ms

// A screen reader stops speaking at a key, and drops what it had not said
// yet. A piece of the log that a key comes so soon after that its speech
// can hardly have begun (Orca begins about 0.6 to 0.9 s after it is
// written, once idle) is said again before the next piece: once, the piece
// alone, never what it carried again itself, so that no answer waits
// behind more than the one before it, unheard. A key later than that is
// the player's choice to go on.
const kBeforeSpeech = 1000; // ms

// Paragraphs of the log that newer ones follow are taken out a little later,
// not as the new one comes: a screen reader told of a paragraph taken out
// and one put in at once may miss the new one (Firefox with Orca did).
const kOldKept = 2000; // ms

// The page's own words are written this long after what made them.
const kToldApart = 100; // ms

// A screen reader may take a paragraph of the same text as the one before
// for the same news, and not say it (Orca does, in Chromium and Firefox):
// every second paragraph ends in a character that is not heard.
const kUnheardMark = '\u200b';

// The log element and the terminal: say(pieces) speaks what the game said
// (the bytes it wrote, in pieces), tell(words) speaks the page's own words
// a moment later, keyTyped() tells of a key the player typed, clear(words) begins
// the log anew for a new game, with the words given first, settle() is
// called at the load.
export function spokenLog(log, terminal) {
  let settled = false;
  let stillTimer = null;
  // What the game said and the log has not yet written, as it came: made
  // into lines only when the log is written, not while the game waits for
  // the player (a large output takes milliseconds to shape).
  const unheard = [];
  let menuHeard = null;
  let firstLineApart = true; // whether the game's first line is yet to be said on its own
  let firstLine = null; // that line, said, to be left out of the rest
  let lead = null; // the page's words before the game's first menu
  let written = null; // the newest piece, its own text (without a piece said again) and when
  let cutShort = null; // a piece to say again
  let marked = false;

  // Only the newest paragraph stays in the log, so that reading the page
  // does not meet the game's text twice over.
  const append = (text) => {
    marked = !marked;
    const piece = document.createElement('p');
    piece.textContent = marked ? text + kUnheardMark : text;
    log.append(piece);
    setTimeout(() => {
      while (log.firstChild !== log.lastChild) {
        log.firstChild.remove();
      }
    }, kOldKept);
  };

  // The game's first line, at once.
  const sayTheFirstLine = (pieces) => {
    firstLineApart = false;
    const [first] = spokenLines(new TextDecoder().decode(joined(pieces)));
    if (first !== undefined) {
      append(first);
    }
    return first ?? null;
  };

  // All that is unheard, as one paragraph. (Given a paragraph a line, a
  // screen reader says them in the order the browser reports them, which
  // is not always theirs.)
  const write = () => {
    const said = [];
    for (const output of unheard.splice(0)) {
      const shaped = whatToSay(new TextDecoder().decode(joined(output)), menuHeard);
      menuHeard = shaped.menuHeard;
      if (firstLine !== null && shaped.said[0] === firstLine) {
        shaped.said.shift();
      }
      firstLine = null;
      if (shaped.said.length > 0) {
        said.push(shaped.said.join('\n'));
      }
    }
    if (said.length === 0) {
      return;
    }
    const fresh = [lead, ...said].filter(Boolean).join('\n');
    lead = null;
    append([cutShort, fresh].filter(Boolean).join('\n'));
    cutShort = null;
    written = { text: fresh, at: Date.now() };
  };

  const waitForStillRows = () => {
    clearTimeout(stillTimer);
    if (settled && unheard.length > 0) {
      stillTimer = setTimeout(write, kRowsStill);
    }
  };

  // The log speaks for the terminal: xterm.js's own live region, which the
  // page's build of it no longer feeds (tools/left-out.js), stays out of
  // what a screen reader reads.
  const region = terminal.element.querySelector('.live-region');
  region.setAttribute('aria-live', 'off');
  region.setAttribute('aria-hidden', 'true');

  // The rows are read, not focused: xterm.js makes each focusable, so that
  // a screen reader that reads them moves the focus along, which at the top
  // or the bottom row scrolls the terminal under it; and Orca calls each
  // focusable row inside the terminal, which takes clicks, "clickable".
  const rows = terminal.element.querySelector('.xterm-accessibility-tree');
  const unfocusable = () => {
    for (const row of rows.querySelectorAll('[tabindex]')) {
      row.removeAttribute('tabindex');
    }
  };
  unfocusable();
  new MutationObserver(unfocusable).observe(rows, { childList: true });
  // The terminal's scrolling box holds no text, only the room the rows
  // scroll in; as a box that scrolls, browsers let the keyboard focus it,
  // and a screen reader reads it as an empty "clickable" thing. It is left
  // out of Tab's order and of what a screen reader reads.
  const scroller = terminal.element.querySelector('.xterm-viewport');
  scroller.tabIndex = -1;
  scroller.setAttribute('aria-hidden', 'true');

  return {
    say(pieces) {
      if (pieces.length === 0) {
        return;
      }
      if (firstLineApart) {
        firstLine = sayTheFirstLine(pieces);
        written = { text: firstLine, at: Date.now() };
      }
      unheard.push(pieces);
      waitForStillRows();
    },
    // What the log held goes at once: the licences' dialog hid it from
    // screen readers, and a screen reader told that it is there again, as
    // the dialog closes, would say it again (Orca in Chromium did). The
    // words come a moment later, once the page is back: given with it,
    // they are part of the page come back, not news (Orca in Firefox
    // said nothing).
    tell(words) {
      log.replaceChildren();
      written = null;
      setTimeout(() => append(words), kToldApart);
    },
    keyTyped() {
      if (written && Date.now() - written.at < kBeforeSpeech) {
        cutShort = written.text;
      }
      written = null;
    },
    clear(words = null) {
      unheard.length = 0;
      menuHeard = null;
      // A new game after another has its terminal written again, every
      // row, a flood in which a paragraph written at once is lost (Orca in
      // Firefox lost it): the words and the first menu wait for the rows
      // to be still, as any answer does.
      firstLineApart = words === null;
      firstLine = null;
      lead = words;
      written = null;
      cutShort = null;
      // What the log holds of the last game goes as the new game's first
      // paragraph comes, a little later (kOldKept): taken out just before
      // it, it made Orca in Firefox miss the new game's first line.
    },
    settle() {
      new MutationObserver(waitForStillRows).observe(rows, { childList: true, subtree: true, characterData: true });
      setTimeout(() => {
        settled = true;
        waitForStillRows();
      }, kSettlingTime);
    },
  };
}
