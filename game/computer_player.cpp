#include "game/computer_player.h"

#include <cstdlib>
#include <iostream>

namespace {

// The take that wins at once, or 0 when no single move wins. Under L the
// computer wins by leaving exactly one coin, which the user must then take.
std::int32_t findWinningTake(std::int32_t remaining, std::int32_t maxTake, EndRule endRule) {
  if (endRule == EndRule::W) {
    return maxTake >= remaining ? remaining : 0;
  }
  return remaining > 1 && maxTake >= remaining - 1 ? remaining - 1 : 0;
}

}  // namespace

std::int32_t chooseComputerTake(std::int32_t remaining, std::int32_t maxTake, EndRule endRule) {
  const std::int32_t winningTake = findWinningTake(remaining, maxTake, endRule);
  if (winningTake > 0) {
    std::cout << std::endl << "I see I can win in one move!" << std::endl;
    return winningTake;
  }
  std::cout << std::endl
            << "I am a computer that acts like an ordinary person." << std::endl
            << "I could not win in one move." << std::endl
            << "So let me make a random move." << std::endl;
  const std::int32_t limit = remaining < maxTake ? remaining : maxTake;
  return std::rand() % limit + 1;
}
