// The game's half of a key's way: the game in a worker of its own, so that
// the page answers the player while the game computes. A line the page
// hands over (page/game_worker.js) goes to the read the game waits in; what
// the game writes goes back to the page a few milliseconds' worth at a time.
// web/build bundles this script with the game's glue (coins.js, which
// emscripten makes, with coins_io.js for its streams); the messages are
// those of common/messages.js.

import createCoins from 'coins-glue';
import { takeLine } from '../common/bytes.js';
import { kCode, kExited, kFailed, kLine, kPlay, kRead, kReady, kStarted, kWrite } from '../common/messages.js';

// The read that waits, of the game in play.
let waiting = null;

// The game's compiled code (a promise: compiled here, once, if it came as
// bytes), and the instance the next game will be, made as soon as the code
// comes and again as each game begins, so that a game begins without
// waiting for one.
let code = null;
let next = null;

self.onmessage = ({ data }) => {
  if (data.kind === kCode) {
    code = data.code instanceof WebAssembly.Module ? Promise.resolve(data.code) : WebAssembly.compile(data.code);
    next = anInstance();
  } else if (data.kind === kPlay) {
    const { begin } = next;
    next = anInstance();
    begin(data.game);
  } else if (data.kind === kLine && waiting?.game === data.game) {
    warmingKeys = Infinity;
    const { resolve } = waiting;
    waiting = null;
    resolve(data.line);
  }
};

// What a game writes between two reads goes to the page as one message, or
// while it computes longer, one message for each kStreamed ms of it: a
// message for each of the game's lines would cost the page a draw for each.
// The first of an answer goes after kFirstStreamed ms, for the terminal to
// begin on while the game writes the rest.
const kStreamed = 4; // ms
const kFirstStreamed = 1; // ms

// A read asks the page for as much as this of a line, and the next reads
// take the rest here: a pasted line of megabytes would otherwise cross to
// the page and back for each of the game's reads, a kilobyte each.
const kLineAtOnce = 1 << 20; // bytes

// Room for what the game writes between two messages, to begin with.
const kUnsentAtFirst = 64 << 10; // bytes

function anInstance() {
  // The game's number, once it begins.
  let game = null;
  // An instance that could not be made, told once its game begins.
  let failedEarly = null;
  // What the game wrote and is not yet sent, in one buffer that grows as
  // it must: a line is copied into it once, with no array of its own.
  let unsent = new Uint8Array(kUnsentAtFirst);
  let unsentLength = 0;
  let unsentTo = null;
  // When the first of the bytes not yet sent was written, and whether
  // nothing has been sent since the game was handed its last line.
  let unsentSince = 0;
  let firstOfAnswer = false;
  // What the game has not yet read of the line the page handed over: the
  // line, as the reads of common/bytes.js take lines.
  const rest = [];
  const send = () => {
    if (unsentLength === 0) {
      return;
    }
    const bytes = unsent.slice(0, unsentLength);
    postMessage({ kind: kWrite, game, fd: unsentTo, bytes }, [bytes.buffer]);
    unsentLength = 0;
  };
  const failed = (error) => {
    if (game === null) {
      failedEarly = error;
      return;
    }
    send();
    postMessage({ kind: kFailed, game, error: String(error) });
  };
  const streams = {
    // bytes: a view of the game's memory, copied here before the game goes on
    write(fd, bytes) {
      if (fd !== unsentTo) {
        send();
        unsentTo = fd;
      }
      if (unsentLength === 0) {
        unsentSince = performance.now();
      }
      if (unsentLength + bytes.length > unsent.length) {
        const larger = new Uint8Array(Math.max(2 * unsent.length, unsentLength + bytes.length));
        larger.set(unsent.subarray(0, unsentLength));
        unsent = larger;
      }
      unsent.set(bytes, unsentLength);
      unsentLength += bytes.length;
      if (performance.now() - unsentSince >= (firstOfAnswer ? kFirstStreamed : kStreamed)) {
        firstOfAnswer = false;
        send();
      }
    },
    read(capacity) {
      send();
      warmTheCode();
      if (rest.length > 0) {
        return Promise.resolve(takeLine(rest, capacity));
      }
      return new Promise((resolve) => {
        waiting = {
          game,
          resolve: (line) => {
            firstOfAnswer = true;
            rest.push(line);
            resolve(takeLine(rest, capacity));
          },
        };
        postMessage({ kind: kRead, game, capacity: kLineAtOnce });
      });
    },
  };
  const instance = createCoins({ streams, instantiateWasm: instantiateWith(failed) });
  instance.catch(() => {});
  return {
    begin(number) {
      game = number;
      waiting = null;
      if (failedEarly) {
        failed(failedEarly);
        return;
      }
      instance
        .then((module) => {
          postMessage({ kind: kStarted, game });
          return module.ccall('main', 'number', [], [], { async: true });
        })
        .then((status) => {
          send();
          postMessage({ kind: kExited, game, status });
        }, failed);
    },
  };
}

// The module's instantiateWasm: a new instance of the code, or failed(error).
function instantiateWith(failed) {
  return (imports, receive) => {
    code
      .then((module) => WebAssembly.instantiate(module, imports).then((instance) => receive(instance, module)))
      .catch(failed);
    return {};
  };
}

// An engine runs fresh code slowly until it has compiled what runs most:
// WebKit interprets it at first, and the first 10 ms of a large answer
// wrote 4 KB, where the same code, once compiled, writes 300 KB in 2 ms.
// So once the first game waits for its first line, an instance of the code
// that no one plays answers lines of keys that are no command (each
// answered with the menu), its output dropped, a line a task, each twice
// the last, from kFirstWarmingKeys keys to kLastWarmingKeys: a line for the
// game in play is taken between two, and it ends the warming.
const kFirstWarmingKeys = 4;
const kLastWarmingKeys = 256;
let warmingBegun = false;
let warmingKeys = kFirstWarmingKeys;

function warmTheCode() {
  if (warmingBegun) {
    return;
  }
  warmingBegun = true;
  // The warming's one read that waits, answered in a task of its own.
  let answerRead = null;
  const nextTask = new MessageChannel();
  nextTask.port1.onmessage = () => answerRead();
  const streams = {
    write() {},
    read: () =>
      new Promise((resolve) => {
        answerRead = () => {
          const keys = warmingKeys <= kLastWarmingKeys ? warmingKeys : 0;
          warmingKeys *= 2;
          if (keys === 0) {
            nextTask.port1.close();
          }
          resolve(new TextEncoder().encode(keys > 0 ? `${'x'.repeat(keys)}\n` : ''));
        };
        nextTask.port2.postMessage(null);
      }),
  };
  createCoins({ streams, instantiateWasm: instantiateWith(() => {}) })
    .then((module) => module.ccall('main', 'number', [], [], { async: true }))
    .catch(() => {});
}

postMessage({ kind: kReady });
