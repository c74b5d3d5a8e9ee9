// The spoken log: what the game says, spoken by a screen reader as a polite
// log. The terminal's rows are for reading; xterm.js's own live region,
// which gives up on a menu as "too much output", is silenced.

// The text as the log speaks it: each line that holds a letter or a digit,
// in order, one line each; '' when there is none.
export function spokenText(text) {
  return text
    .split('\n')
    .filter((line) => /[\p{L}\p{N}]/u.test(line))
    .join('\n');
}

// A screen reader told of many changes at once drops some of them: Orca,
// with more than 50 events waiting, drops those of text added, the log's
// among them. Each new output rewrites the terminal's rows, one change
// each, and a page that has just loaded brings a flood of its own. So the
// log is written once the rows have been still for kRowsStill, and not
// before kSettlingTime after the load. Pieces that came in the meantime
// (lines typed ahead) are written as one, in order.
const kRowsStill = 300; // ms
const kSettlingTime = 1000; // ms

// The log element and the terminal: say(text) speaks what the game said,
// clear() empties the log for a new game, settle() is called at the load.
export function spokenLog(log, terminal) {
  let settled = false;
  let stillTimer = null;
  const unheard = [];

  // All that is unheard, as one paragraph. (Given a paragraph a line, a
  // screen reader says them in the order the browser reports them, which
  // is not always theirs.) Only the newest piece stays in the log, so that
  // reading the page does not meet the game's text twice over.
  const waitForStillRows = () => {
    clearTimeout(stillTimer);
    if (settled && unheard.length > 0) {
      stillTimer = setTimeout(() => {
        const piece = document.createElement('p');
        piece.textContent = unheard.splice(0).join('\n');
        log.replaceChildren(piece);
      }, kRowsStill);
    }
  };

  const region = terminal.element.querySelector('.live-region');
  region.setAttribute('aria-live', 'off');
  region.setAttribute('aria-hidden', 'true');

  return {
    say(text) {
      const spoken = spokenText(text);
      if (spoken) {
        unheard.push(spoken);
        waitForStillRows();
      }
    },
    clear() {
      unheard.length = 0;
      log.replaceChildren();
    },
    settle() {
      const rows = terminal.element.querySelector('.xterm-accessibility-tree');
      new MutationObserver(waitForStillRows).observe(rows, { childList: true, subtree: true, characterData: true });
      setTimeout(() => {
        settled = true;
        waitForStillRows();
      }, kSettlingTime);
    },
  };
}
