// The first step of a key's way: the player's keys on their way to the
// terminal's line discipline (then to the session, session.js): typed on a
// keyboard, real or soft, tapped on the page's keys, typed while a
// screen reader has the focus on one of the terminal's rows, or after a
// click anywhere beside the terminal.

// The terminal, the page's keys to tap, whether a game takes keys now, and
// the button that starts a new one, to which Tab goes once a game has
// ended (while a game runs, the terminal keeps Tab for it). take(taking)
// turns the terminal's input and the keys to tap on or off.
export function playersKeys(terminal, keys, playing, playAgain) {
  terminal.element.addEventListener(
    'keydown',
    (event) => {
      if (event.key === 'Tab' && !event.shiftKey && !playing() && playAgain.offsetParent !== null) {
        event.preventDefault();
        event.stopPropagation();
        playAgain.focus();
      }
    },
    true,
  );
  terminal.attachCustomKeyEventHandler((event) => !namesNoCharacter(event));
  passOnSoftKeyboardText(terminal);
  typeTappedKeys(terminal, keys, playing);
  bringKeysBackToTheGame(terminal);
  keepKeysWithTheGame(terminal);
  return {
    take(taking) {
      terminal.options.disableStdin = !taking;
      for (const key of keys.querySelectorAll('button')) {
        key.disabled = !taking;
      }
    },
  };
}

// In screenReaderMode xterm.js takes typed text from key events only, and
// ignores text that comes as an input event with no key press before it:
// the way a soft keyboard, dictation or a paste by the system types. That
// text is passed on here, as the key it stands for.
function passOnSoftKeyboardText(terminal) {
  const input = terminal.textarea;
  let keyPressed = false;
  input.addEventListener('keydown', () => {
    keyPressed = false;
  });
  // A character past U+FFFF, typed, comes in Firefox as two key presses,
  // one for each half of its UTF-16 pair, which xterm.js would pass on as
  // two broken characters: they go on as the one they make. (Caught on the
  // way to the input, before xterm.js sees them.)
  let firstHalf = null;
  terminal.element.addEventListener(
    'keypress',
    (event) => {
      keyPressed = true;
      const half = String.fromCharCode(event.charCode);
      const first = /[\uD800-\uDBFF]/.test(half);
      if (!first && !(firstHalf && /[\uDC00-\uDFFF]/.test(half))) {
        firstHalf = null;
        return;
      }
      event.preventDefault();
      event.stopImmediatePropagation();
      if (first) {
        firstHalf = half;
      } else {
        terminal.input(firstHalf + half);
        firstHalf = null;
      }
    },
    true,
  );
  input.addEventListener('input', (event) => {
    const typedByKey = keyPressed;
    keyPressed = false;
    if (!typedByKey && event.inputType === 'insertText' && event.data) {
      terminal.input(event.data);
    }
  });
}

// A tap on a key goes through the line discipline as the same key typed.
// The key takes no focus: the keyboard stays where it was, so keys typed
// after a tap still reach the terminal.
function typeTappedKeys(terminal, keys, playing) {
  keys.addEventListener('mousedown', (event) => event.preventDefault());
  keys.addEventListener('click', (event) => {
    const key = event.target.closest('button[data-key]');
    if (key && playing()) {
      terminal.input(key.dataset.key);
    }
  });
}

// The key a key event stands for, as the terminal would take it typed:
// undefined for one it takes no part of (a key with Alt or Meta, Ctrl with
// a letter other than C, D and U, a key that names no character).
export function keyTyped({ key, ctrlKey, altKey, metaKey }) {
  if (altKey || metaKey) {
    return undefined;
  }
  if (ctrlKey) {
    return { c: '\x03', d: '\x04', u: '\x15' }[key.toLowerCase()];
  }
  if (key === 'Enter') {
    return '\r';
  }
  if (key === 'Backspace') {
    return '\x7f';
  }
  return [...key].length === 1 ? key : undefined;
}

// A key that names no character (an arrow, Home or End, Insert or Delete,
// Page Up or Down, Escape, F1 to F24) takes no part in a line: the terminal
// would send it on as an escape sequence, which the game takes as a wrong
// move or setting, never spoken. (With Orca in Firefox, an arrow meant for
// reading the rows in browse mode can reach the terminal.) Shift with Page
// Up or Down still scrolls the terminal. (WebKit sends Escape as a key
// press too.)
const kNamingNoCharacter = /^(Arrow(Up|Down|Left|Right)|Home|End|Insert|Delete|Page(Up|Down)|Escape|F\d+)$/;
export function namesNoCharacter({ type, key, shiftKey }) {
  return (
    (type === 'keydown' || type === 'keypress') && kNamingNoCharacter.test(key) && !(shiftKey && key.startsWith('Page'))
  );
}

// A screen reader that lets the player read the page leaves the focus
// where the reading stopped: on one of the terminal's rows, the heading, a
// link. A key typed there goes to the game, and the focus back to the
// terminal's input; but a control (a link, a button, the licences) keeps
// its own keys: Enter, Space, Tab, Escape.
// With Orca in Firefox, the key so passed on can also come to the terminal's
// input, now that it has the focus: the same key there within kSameKey is
// that one again, and goes no further.
const kSameKey = 100; // ms
function bringKeysBackToTheGame(terminal) {
  let passedOn = null;
  document.addEventListener('keydown', (event) => {
    if (event.target === terminal.textarea || event.defaultPrevented || event.target.closest?.('dialog')) {
      return;
    }
    const control = event.target.closest?.('a, button, input, textarea, select, summary');
    const data = keyTyped(event);
    if (data === undefined || (control && (data === '\r' || data === ' '))) {
      return;
    }
    event.preventDefault();
    terminal.focus();
    terminal.input(data);
    passedOn = { key: event.key, until: performance.now() + kSameKey };
  });
  const again = (event) => {
    const key = event.type === 'beforeinput' ? event.data : event.key;
    if (passedOn && key === passedOn.key && performance.now() < passedOn.until) {
      event.preventDefault();
      event.stopImmediatePropagation();
      if (event.type !== 'keydown') {
        passedOn = null;
      }
    }
  };
  for (const type of ['keydown', 'keypress', 'beforeinput']) {
    terminal.textarea.addEventListener(type, again, true);
  }
}

// A click or a tap anywhere beside the terminal that is not on a control,
// and selects no text, gives the terminal the keyboard: keys typed after a
// click on the margin or the heading reach the game.
// (Told at pointerup, not at click: Chromium calls a page that listens for
// clicks on its document clickable in every focusable part, and Orca says
// so of each.)
function keepKeysWithTheGame(terminal) {
  document.addEventListener('pointerup', (event) => {
    const control = event.target.closest?.('a, button, input, textarea, select, dialog, [contenteditable]');
    if (!control && document.getSelection()?.isCollapsed !== false && !terminal.element.contains(event.target)) {
      terminal.focus();
    }
  });
}

// The terminal as the pty's master side is given it, with the text typed
// or pasted handed on to the line discipline at most kKeysAtOnce
// characters at a time, one piece to a task, in order: the line discipline
// takes a character at a time, and a paste of megabytes taken at once
// would hold the page for seconds, its keys and its drawing too. Text that
// comes while none waits, a key typed, goes on at once. began() is called
// before text is left waiting, ended() once none waits.
export const kKeysAtOnce = 32 << 10; // characters, about 10 ms of the line discipline's work
export function pacedTerminal(terminal, { began, ended }) {
  return {
    write: (data, done) => terminal.write(data, done),
    onData: (listener) => terminal.onData(paced(listener, { began, ended })),
    onBinary: (listener) => terminal.onBinary(listener),
    onResize: (listener) => terminal.onResize(listener),
  };
}

// The listener, given text in pieces: the first at once, each next one in
// a task of its own (a message to itself: a timer would wait 4 ms a time),
// none cut between the halves of a UTF-16 pair. The channel is closed once
// nothing waits, so that it keeps nothing running.
export function paced(listener, { began = () => {}, ended = () => {} } = {}) {
  const waiting = [];
  let channel = null;
  const next = () => {
    let piece = waiting[0];
    if (piece.length > kKeysAtOnce) {
      const cut = /[\uD800-\uDBFF]/.test(piece[kKeysAtOnce - 1]) ? kKeysAtOnce - 1 : kKeysAtOnce;
      waiting[0] = piece.slice(cut);
      piece = piece.slice(0, cut);
    } else {
      waiting.shift();
    }
    if (waiting.length > 0) {
      if (!channel) {
        channel = new MessageChannel();
        channel.port1.onmessage = next;
      }
      channel.port2.postMessage(null);
    }
    listener(piece);
    if (waiting.length === 0 && channel) {
      channel.port1.close();
      channel = null;
      ended();
    }
  };
  return (text) => {
    waiting.push(text);
    if (waiting.length === 1) {
      if (text.length > kKeysAtOnce) {
        began();
      }
      next();
    }
  };
}
