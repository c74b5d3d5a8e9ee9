// The game in a worker of its own, so that the page answers the player
// while the game computes. web/build bundles this script with the game's
// glue (coins.js, which emscripten makes). What passes between the page
// (games.js) and here:
// - the page posts { play, code } to begin game number play, a fresh
//   instance of the compiled code, and { game, line } to answer the read
//   that game waits in;
// - this worker posts { ready } once it runs, and for each
//   game { game, started }, then { game, write, bytes } for each write and
//   { game, read } for a read of at most that many bytes, which waits, and
//   at its end { game, status } or { game, error }.
// A new game leaves the one before where it waits: the page has ended it.

import createCoins from 'coins-glue';

// The read that waits, of the game in play.
let waiting = null;

self.onmessage = ({ data }) => {
  if (data.play !== undefined) {
    play(data.play, data.code);
  } else if (waiting?.game === data.game) {
    const { resolve } = waiting;
    waiting = null;
    resolve(data.line);
  }
};

function play(game, code) {
  waiting = null;
  const failed = (error) => postMessage({ game, error: String(error) });
  const console = {
    write(fd, bytes) {
      postMessage({ game, write: fd, bytes }, [bytes.buffer]);
    },
    read(capacity) {
      return new Promise((resolve) => {
        waiting = { game, resolve };
        postMessage({ game, read: capacity });
      });
    },
  };
  const instantiateWasm = (imports, receive) => {
    WebAssembly.instantiate(code, imports).then((instance) => receive(instance, code), failed);
    return {};
  };
  createCoins({ console, instantiateWasm })
    .then((module) => {
      postMessage({ game, started: true });
      return module.ccall('main', 'number', [], [], { async: true });
    })
    .then((status) => postMessage({ game, status }), failed);
}

postMessage({ ready: true });
