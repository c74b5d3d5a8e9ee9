// The games of the page, each played in the page's one worker (game.js),
// off the page's own thread: the page answers a key while the game
// computes. gameWorker(address, code) starts the worker, hands it the
// game's compiled code once that comes (a promise), and resolves, once it
// runs, to play(console), which begins a new game, a fresh instance of the
// code, whose writes and reads go to the console (session.js). It returns
// { started, ended }: promises of the game's start, and of its exit
// status. A game before it is left where it waits, its messages
// unanswered: the page has ended it.

export function gameWorker(address, code) {
  const worker = new Worker(address, { type: 'module' });
  code.then(
    (compiled) => worker.postMessage({ code: compiled }),
    () => {},
  );
  let playing = null;
  let games = 0;

  const play = (console) => {
    games += 1;
    const game = games;
    const started = settled();
    const ended = settled();
    const fail = (error) => {
      started.reject(error);
      ended.reject(error);
    };
    playing = { game, console, started, ended, fail };
    worker.postMessage({ play: game });
    return { started: started.promise, ended: ended.promise };
  };

  return new Promise((resolve, reject) => {
    // A worker that cannot run (its script missing, cut short or not a
    // script) fails the load; one that fails later, the game in play.
    worker.addEventListener('error', (event) => {
      event.preventDefault();
      const error = new Error(`game.js: ${event.message || 'the worker could not run'}`);
      if (playing) {
        playing.fail(error);
      } else {
        reject(error);
      }
    });
    worker.addEventListener('message', ({ data }) => {
      if (data.ready) {
        resolve(play);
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
    });
  });
}

// A promise, with the functions that settle it.
function settled() {
  const settle = {};
  settle.promise = new Promise((resolve, reject) => Object.assign(settle, { resolve, reject }));
  return settle;
}
