#ifndef COINS_APP_MENU_H
#define COINS_APP_MENU_H

#include "game/setting.h"

// Writes the key commands and the current setting.
void showMenu(const CurrentSetting& setting);

#endif
