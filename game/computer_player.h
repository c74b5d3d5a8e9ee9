#ifndef COINS_GAME_COMPUTER_PLAYER_H
#define COINS_GAME_COMPUTER_PLAYER_H

#include <cstdint>

#include "game/setting.h"

// Writes the computer's comment and returns how many coins it takes, from 1
// to the smaller of remaining and maxTake (both at least 1). It wins in one
// move when it can; otherwise it takes a random number of coins.
std::int32_t chooseComputerTake(std::int32_t remaining, std::int32_t maxTake, EndRule endRule);

#endif
