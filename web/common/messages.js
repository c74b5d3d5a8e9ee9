// What the page (page/game_worker.js) and the game's worker (game/game.js)
// say to each other: each message is { kind, ...fields }, its kind one of
// these. Every message of a game names it by its number (game); a new game
// leaves the one before where it waits, its messages unanswered, as the
// page has ended it.

// From the page.
export const kCode = 'code'; // { code }: the game's code, a WebAssembly.Module or its bytes; once
export const kPlay = 'play'; // { game }: begin game number game, a fresh instance of the code
export const kLine = 'line'; // { game, line }: the line (bytes) for the read the game waits in

// Between the page (page/page.js) and the offline copy's worker
// (offline/worker.js).
export const kShown = 'shown'; // { build }: the page's first menu is on screen; check its build's copy
export const kNoCopy = 'no-copy'; // { error }: no copy of the page can be kept, so it will not play offline

// From the game's worker.
export const kReady = 'ready'; // {}: the worker runs and takes messages
export const kStarted = 'started'; // { game }: the game's main has begun
export const kWrite = 'write'; // { game, fd, bytes }: what it wrote, to standard output (1) or error (2)
export const kRead = 'read'; // { game, capacity }: a read of at most capacity bytes of a line, which waits
export const kExited = 'exited'; // { game, status }: its main returned this exit status
export const kFailed = 'failed'; // { game, error }: it could not be made or run (error: its text)
