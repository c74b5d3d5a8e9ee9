// The page's end of the game's worker (game/game.js), on a key's way from
// the session (session.js) to the game and back: each game is played in the
// page's one worker, off the page's own thread, so that the page answers a
// key while the game computes. gameWorker(address, code) starts the worker,
// hands it the game's code once that comes (a promise of its bytes;
// compiled, if the page has compiled it by then), and resolves, once it
// runs and has the code, to play(streams), which begins a new game, a fresh
// instance of the code, whose writes and reads go to the streams (the
// session's console). It returns { started, ended }: promises of the game's
// start, and of its exit status. A game before it is left where it waits,
// its messages unanswered: the page has ended it. What passes is named in
// common/messages.js.
// The first game is begun with the code, before the page asks for it: it
// runs to its first read while the page sets up its terminal, and what it
// has said waits for the streams the first play() gives it.

import { kCode, kExited, kFailed, kLine, kPlay, kRead, kReady, kStarted, kWrite } from '../common/messages.js';

export function gameWorker(address, code) {
  const worker = new Worker(address, { type: 'module' });
  // The number of the last game begun.
  let lastGame = 0;
  // The game begun ahead: its number, its messages and a failure of the
  // worker, kept until play() gives it streams; then the game in play, the
  // one whose messages are answered.
  let ahead = null;
  let playing = null;

  const play = (streams) => {
    const begun = ahead;
    ahead = null;
    if (!begun) {
      lastGame += 1;
    }
    const game = begun?.game ?? lastGame;
    const started = settled();
    const ended = settled();
    const fail = (error) => {
      started.reject(error);
      ended.reject(error);
    };
    playing = { game, streams, started, ended, fail };
    if (begun) {
      begun.messages.forEach(handle);
      if (begun.failed) {
        fail(begun.failed);
      }
    } else {
      worker.postMessage({ kind: kPlay, game });
    }
    return { started: started.promise, ended: ended.promise };
  };

  // A message of a game: the game in play's goes to its streams.
  const handle = (data) => {
    if (ahead?.game === data.game) {
      ahead.messages.push(data);
      return;
    }
    if (playing?.game !== data.game) {
      return;
    }
    const { game, streams } = playing;
    switch (data.kind) {
      case kWrite:
        streams.write(data.fd, data.bytes);
        break;
      case kRead:
        streams.read(data.capacity).then((line) => {
          if (playing?.game === game) {
            worker.postMessage({ kind: kLine, game, line }, [line.buffer]);
          }
        });
        break;
      case kStarted:
        playing.started.resolve();
        break;
      case kExited:
        playing.ended.resolve(data.status);
        break;
      case kFailed:
        playing.fail(new Error(data.error));
        break;
    }
  };

  return new Promise((resolve, reject) => {
    // The code and the first game are posted once the worker runs: a
    // message posted before waits on the page's side until the page has a
    // moment, which its setup may not leave it. play is resolved in a task
    // of its own, once this one has ended and what it posted has gone: the
    // page's setup runs then, the game beside it.
    // The code goes compiled if the page has compiled it by then (Firefox
    // runs the worker late), else as it came, for the worker to compile: the
    // end of a compile here waits for the page's thread, which WebKit gives
    // it only after the setup.
    let running = false;
    let bytes = null;
    let compiled = null;
    const beginAhead = () => {
      if (!running || !bytes) {
        return;
      }
      worker.postMessage({ kind: kCode, code: compiled ?? bytes });
      lastGame = 1;
      ahead = { game: lastGame, messages: [] };
      worker.postMessage({ kind: kPlay, game: lastGame });
      const after = new MessageChannel();
      after.port1.onmessage = () => {
        after.port1.close();
        resolve(play);
      };
      after.port2.postMessage(null);
    };
    code.then((received) => {
      bytes = received;
      WebAssembly.compile(bytes).then(
        (module) => (compiled = module),
        () => {},
      );
      beginAhead();
    }, reject);
    // A worker that cannot run (its script missing, cut short or not a
    // script) fails the load; one that fails later, the game in play.
    worker.addEventListener('error', (event) => {
      event.preventDefault();
      const error = new Error(`game.js: ${event.message || 'the worker could not run'}`);
      if (playing) {
        playing.fail(error);
      } else {
        if (ahead) {
          ahead.failed = error;
        }
        reject(error);
      }
    });
    worker.addEventListener('message', ({ data }) => {
      if (data.kind === kReady) {
        running = true;
        beginAhead();
      } else {
        handle(data);
      }
    });
  });
}

// A promise, with the functions that settle it.
function settled() {
  const settle = {};
  settle.promise = new Promise((resolve, reject) => Object.assign(settle, { resolve, reject }));
  return settle;
}
