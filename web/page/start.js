// Before a key's way begins: the page's first script, which starts what the
// first menu waits for longest, the game's worker and the game's code, before the terminal and
// the page's own script have come. index.html runs it as soon as it comes;
// page.js takes the games from it (game_worker.js), as a module of the
// same address, which a page runs once.

import { addressInThisBuild, kBuild } from './addresses.js';
import { gameWorker } from './game_worker.js';

// The game's code as it comes (game_worker.js compiles it, or the worker).
// Each piece of it that comes is marked on the page (data-arrived, in
// performance.now() time), so that a slow line is told as a load still
// going on (early_notes.js), not as one to begin again.
async function theGamesCode() {
  const response = await fetch(`coins.wasm${kBuild}`);
  if (!response.ok) {
    throw new Error(`coins.wasm: ${response.status} ${response.statusText}`);
  }
  const pieces = response.clone().body?.getReader();
  const arrived = () =>
    pieces?.read().then(
      ({ done }) => {
        if (!done) {
          document.documentElement.dataset.arrived = String(performance.now());
          arrived();
        }
      },
      () => {},
    );
  arrived();
  return response.arrayBuffer();
}

// play(streams), once the worker runs and has the code; a failure of either
// is told by page.js, which waits for it.
export const whenPlayable = gameWorker(addressInThisBuild('game.js'), theGamesCode());
whenPlayable.catch(() => {});
