#include "game/game.h"

#include <cstdint>
#include <iostream>

#include "game/computer_player.h"
#include "game/console_io.h"

namespace {

const char* const kUserPrompt = "User's turn: How many coins do you want to take?";

bool playUserTurn(std::int32_t turnNumber, std::int32_t maxTake, std::int32_t& remaining) {
  // A move is valid when it takes at least one coin, at most maxTake, and no
  // more than are left.
  const auto isValidMove = [maxTake, remaining](std::int32_t take) {
    return take >= 1 && take <= maxTake && take <= remaining;
  };
  std::int32_t take = 0;
  // Only the first prompt of a move carries its number.
  std::cout << turnNumber << ": ";
  if (!askForNumber(kUserPrompt, "Computer's comments: Rule violation !!! Not a valid move.",
                    isValidMove, take)) {
    return false;
  }
  remaining -= take;
  // The move that takes the last coin gets no report: the end of the game
  // follows at once.
  if (remaining > 0) {
    std::cout << "You took " << take << " coins from " << remaining + take << " coins; now "
              << remaining << " coins are left" << std::endl;
  }
  return true;
}

void playComputerTurn(std::int32_t turnNumber, std::int32_t maxTake, EndRule endRule,
                      std::int32_t& remaining) {
  const std::int32_t take = chooseComputerTake(remaining, maxTake, endRule);
  std::cout << std::endl
            << turnNumber << ": Computer's turn: Took " << take << " coins from " << remaining
            << " coins; now " << remaining - take << " coins are left" << std::endl;
  remaining -= take;
}

void finishGame(Side lastMover, EndRule endRule) {
  const bool userTookLast = lastMover == Side::U;
  const bool userWon = userTookLast == (endRule == EndRule::W);
  std::cout << std::endl
            << std::endl
            << (userTookLast ? "Computer's comments: You just took the last coin"
                             : "Computer's comments: I just took the last coin")
            << std::endl
            << (userWon ? "What a great player you are! You won."
                        : "You lost. But we have played a good game! ")
            << std::endl
            << (userTookLast ? "Press c to continue. " : "Enter c to continue. ");
  // Any key continues, and at the end of input the game is over all the same.
  char key = 0;
  static_cast<void>(readKey(key));
}

}  // namespace

void playGame(CurrentSetting setting) {
  std::int32_t remaining = setting.coinCount;
  Side toMove = setting.firstMover;
  std::int32_t turnNumber = 0;
  while (remaining > 0) {
    ++turnNumber;
    std::cout << std::endl << "*****************************************" << std::endl;
    if (toMove == Side::U) {
      if (!playUserTurn(turnNumber, setting.maxTake, remaining)) {
        return;
      }
    } else {
      playComputerTurn(turnNumber, setting.maxTake, setting.endRule, remaining);
    }
    if (remaining == 0) {
      finishGame(toMove, setting.endRule);
    } else {
      toMove = toMove == Side::U ? Side::C : Side::U;
    }
  }
}
