// The game's output on its way to the terminal. It goes to the terminal
// itself, not through the pty, whose buffers cost the square of what passes
// at once, with its line ends turned into CR LF. All the game writes before
// it waits goes as one write, and never ahead of the echo of keys typed
// before it: while the pty has echo on its way, the output waits. Ctrl-S
// stops the output as it stops the echo, and Ctrl-Q lets both go on, the
// echo first: the pty hands it on once the flow is on again.

import { joined, withCrLf } from './bytes.js';

// The output of the terminal and the pty's master side, which echoes typed
// keys: show(bytes) sends the game's bytes on, whenDrawn(action) runs the
// action once all that is sent is on screen, and drop() forgets what is
// not sent yet.
export function terminalOutput(terminal, master) {
  // What the game wrote and is not yet given to the terminal, and how many
  // writes to it, the echo's and the output's, are not yet drawn.
  const unsent = [];
  let echoUndrawn = 0;
  let outputUndrawn = 0;
  const drawnActions = [];

  const runIfDrawn = () => {
    if (echoUndrawn === 0 && outputUndrawn === 0 && unsent.length === 0) {
      drawnActions.splice(0).forEach((action) => action());
    }
  };

  const send = () => {
    if (unsent.length === 0 || echoUndrawn > 0 || !master.ldisc.flow) {
      return;
    }
    const output = joined(unsent);
    unsent.length = 0;
    outputUndrawn += 1;
    terminal.write(withCrLf(output), () => {
      outputUndrawn -= 1;
      runIfDrawn();
    });
  };

  master.ldisc.onFlowActivated(() => queueMicrotask(send));
  master.onWrite(() => {
    echoUndrawn += 1;
    terminal.write('', () => {
      echoUndrawn -= 1;
      send();
      runIfDrawn();
    });
  });

  return {
    show(bytes) {
      if (unsent.length === 0) {
        queueMicrotask(send);
      }
      unsent.push(bytes);
    },
    whenDrawn(action) {
      drawnActions.push(action);
      runIfDrawn();
    },
    drop() {
      unsent.length = 0;
    },
  };
}
