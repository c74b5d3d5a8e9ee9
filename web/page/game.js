// The game in a worker of its own, so that the page answers the player
// while the game computes. web/build bundles this script with the game's
// glue (coins.js, which emscripten makes). What passes between the page
// (games.js) and here:
// - the page posts { code }, the game's code (compiled, or its bytes),
//   once; then { play } to begin game number play, a fresh instance of the
//   code, and { game, line } to answer the read that game waits in;
// - this worker posts { ready } once it runs, and for each game
//   { game, started }, then { game, write, bytes } for what it wrote (to
//   standard output, 1, or standard error, 2) and { game, read } for a
//   read of at most that many bytes of a line, which waits, and at its end
//   { game, status } or { game, error }.
// A new game leaves the one before where it waits: the page has ended it.

import createCoins from 'coins-glue';

// The read that waits, of the game in play.
let waiting = null;

// The game's compiled code (a promise: compiled here, once, if it came as
// bytes), and the instance the next game will be, made as soon as the code
// comes and again as each game begins, so that a game begins without
// waiting for one.
let code = null;
let next = null;

self.onmessage = ({ data }) => {
  if (data.code !== undefined) {
    code = data.code instanceof WebAssembly.Module ? Promise.resolve(data.code) : WebAssembly.compile(data.code);
    next = anInstance();
  } else if (data.play !== undefined) {
    const { begin } = next;
    next = anInstance();
    begin(data.play);
  } else if (waiting?.game === data.game) {
    const { resolve } = waiting;
    waiting = null;
    resolve(data.line);
  }
};

// What a game writes between two reads goes to the page as one message, or
// while it computes longer, one message for each kStreamed ms of it: a
// message for each of the game's lines would cost the page a draw for each.
const kStreamed = 4; // ms

// A read asks the page for as much as this of a line, and the next reads
// take the rest here: a pasted line of megabytes would otherwise cross to
// the page and back for each of the game's reads, a kilobyte each.
const kLineAtOnce = 1 << 20; // bytes

function anInstance() {
  // The game's number, once it begins.
  let game = null;
  // An instance that could not be made, told once its game begins.
  let failedEarly = null;
  let unsent = [];
  let unsentBytes = 0;
  let unsentTo = null;
  // When the first of the bytes not yet sent was written.
  let unsentSince = 0;
  // What the game has not yet read of the line the page handed over.
  let rest = null;
  const send = () => {
    if (unsent.length === 0) {
      return;
    }
    const bytes = new Uint8Array(unsentBytes);
    let at = 0;
    for (const piece of unsent) {
      bytes.set(piece, at);
      at += piece.length;
    }
    postMessage({ game, write: unsentTo, bytes }, [bytes.buffer]);
    unsent = [];
    unsentBytes = 0;
  };
  const failed = (error) => {
    if (game === null) {
      failedEarly = error;
      return;
    }
    send();
    postMessage({ game, error: String(error) });
  };
  const console = {
    write(fd, bytes) {
      if (fd !== unsentTo) {
        send();
        unsentTo = fd;
      }
      if (unsent.length === 0) {
        unsentSince = performance.now();
      }
      unsent.push(bytes);
      unsentBytes += bytes.length;
      if (performance.now() - unsentSince >= kStreamed) {
        send();
      }
    },
    read(capacity) {
      send();
      if (rest) {
        const taken = rest.subarray(0, capacity);
        rest = rest.length > capacity ? rest.subarray(capacity) : null;
        return Promise.resolve(taken);
      }
      return new Promise((resolve) => {
        waiting = {
          game,
          resolve: (line) => {
            rest = line.length > capacity ? line.subarray(capacity) : null;
            resolve(line.subarray(0, capacity));
          },
        };
        postMessage({ game, read: kLineAtOnce });
      });
    },
  };
  const instantiateWasm = (imports, receive) => {
    code
      .then((module) => WebAssembly.instantiate(module, imports).then((instance) => receive(instance, module)))
      .catch(failed);
    return {};
  };
  const instance = createCoins({ console, instantiateWasm });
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
          postMessage({ game, started: true });
          return module.ccall('main', 'number', [], [], { async: true });
        })
        .then((status) => {
          send();
          postMessage({ game, status });
        }, failed);
    },
  };
}

postMessage({ ready: true });
