#ifndef COINS_GAME_SETTING_H
#define COINS_GAME_SETTING_H

#include <cstdint>

// A player, stored as its upper-case letter.
enum class Side : char { U = 'U', C = 'C' };

// Whether taking the last coin wins (W) or loses (L) the game.
enum class EndRule : char { W = 'W', L = 'L' };

// The four settings a game is played with.
struct CurrentSetting {
  std::int32_t coinCount;  // coins on the pile at the start, at least 1
  std::int32_t maxTake;    // most coins one move may take, at least 1
  EndRule endRule;
  Side firstMover;
};

#endif
