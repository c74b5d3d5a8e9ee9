// Before a key's way begins: the page's first script, which starts what the
// first menu waits for longest, the game's worker and the game's code, before the terminal and
// the page's own script have come. index.html runs it as soon as it comes;
// page.js takes the games from it (game_worker.js), as a module of the
// same address, which a page runs once.

import { addressInThisBuild, kBuild } from './addresses.js';
import { gameWorker } from './game_worker.js';

// The game's code as it comes (game_worker.js compiles it, or the worker).
async function theGamesCode() {
  const response = await fetch(`coins.wasm${kBuild}`);
  if (!response.ok) {
    throw new Error(`coins.wasm: ${response.status} ${response.statusText}`);
  }
  return response.arrayBuffer();
}

// play(streams), once the worker runs and has the code; a failure of either
// is told by page.js, which waits for it.
export const whenPlayable = gameWorker(addressInThisBuild('game.js'), theGamesCode());
whenPlayable.catch(() => {});
