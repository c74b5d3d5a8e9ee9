#ifndef COINS_APP_COMMAND_LOOP_H
#define COINS_APP_COMMAND_LOOP_H

// Runs the program: the menu and its key commands, from the default setting
// until "q" or the end of input. Returns the exit status, 0.
int runCommandLoop();

#endif
