#ifndef COINS_APP_COMMAND_LOOP_H
#define COINS_APP_COMMAND_LOOP_H

// Runs the program: the menu and its key commands, from the default setting
// until "q", the end of input or a failure of the console. Returns the exit
// status: 0, or 1 after a failure of the console.
int runCommandLoop();

#endif
