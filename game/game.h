#ifndef COINS_GAME_GAME_H
#define COINS_GAME_GAME_H

#include "game/setting.h"

// Plays one game of the user against the computer, from the first move to the
// last coin and the key that continues. It works on its own copy of the
// setting. When reading stops it returns early (see console_io.h).
void playGame(CurrentSetting setting);

#endif
