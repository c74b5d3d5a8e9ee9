// The games of the page, each played in the page's one worker (game.js),
// off the page's own thread: the page answers a key while the game
// computes. gameWorker(address, code) starts the worker, hands it the
// game's code once that comes (a promise of its bytes; compiled, if the
// page has compiled it by then), and resolves, once it runs and has the
// code, to play(console), which begins a new game, a fresh instance of the
// code, whose writes and reads go to the console (session.js). It returns
// { started, ended }: promises of the game's start, and of its exit status.
// A game before it is left where it waits, its messages unanswered: the
// page has ended it.
// The first game is begun with the code, before the page asks for it: it
// runs to its first read while the page sets up its terminal, and what it
// has said waits for the console the first play() gives it.

export function gameWorker(address, code) {
  const worker = new Worker(address, { type: 'module' });
  let games = 0;
  // The first game's messages, and a failure of the worker, until play()
  // gives it a console.
  let ahead = null;
  let playing = null;

  const play = (console) => {
    const begun = ahead;
    ahead = null;
    if (!begun) {
      games += 1;
    }
    const game = begun?.game ?? games;
    const started = settled();
    const ended = settled();
    const fail = (error) => {
      started.reject(error);
      ended.reject(error);
    };
    playing = { game, console, started, ended, fail };
    if (begun) {
      begun.messages.forEach(handle);
      if (begun.failed) {
        fail(begun.failed);
      }
    } else {
      worker.postMessage({ play: game });
    }
    return { started: started.promise, ended: ended.promise };
  };

  // A message of a game: the game in play's goes to its console.
  const handle = (data) => {
    if (ahead?.game === data.game) {
      ahead.messages.push(data);
      return;
    }
    if (playing?.game !== data.game) {
      return;
    }
    const { game, console } = playing;
    if (data.write !== undefined) {
      console.write(data.write, data.bytes);
    } else if (data.read !== undefined) {
      console.read(data.read).then((line) => {
        if (playing?.game === game) {
          worker.postMessage({ game, line }, [line.buffer]);
        }
      });
    } else if (data.started) {
      playing.started.resolve();
    } else if (data.status !== undefined) {
      playing.ended.resolve(data.status);
    } else if (data.error !== undefined) {
      playing.fail(new Error(data.error));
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
      worker.postMessage({ code: compiled ?? bytes });
      games = 1;
      ahead = { game: games, messages: [] };
      worker.postMessage({ play: games });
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
      if (data.ready) {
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
