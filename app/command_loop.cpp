#include "app/command_loop.h"

#include <cstdint>
#include <iostream>

#include "app/menu.h"
#include "game/console_io.h"
#include "game/game.h"
#include "game/setting.h"

namespace {

constexpr CurrentSetting kDefaultSetting{12, 3, EndRule::W, Side::U};

// Asks for the number of coins or the most per move: any number of at least
// one, with no upper bound.
bool askForSettingNumber(const char* prompt, const char* refusal, std::int32_t& field) {
  const auto isAtLeastOne = [](std::int32_t number) { return number >= 1; };
  std::int32_t number = 0;
  if (!askForNumber(prompt, refusal, isAtLeastOne, number)) {
    return false;
  }
  field = number;
  return true;
}

// Carries out one key command. Returns false when the program is to end.
bool carryOutCommand(char key, CurrentSetting& setting) {
  switch (key) {
    case 'n':
      return askForSettingNumber("How many coins in the beginning do you want?",
                                 "!!! No way !!! At least one or more coins must be there.",
                                 setting.coinCount);
    case 'm':
      return askForSettingNumber(
          "What is the maximum number of coins allowed to take on each turn?",
          "!!! No way !!! At least one or more coins must be taken", setting.maxTake);
    case 'w':
      setting.endRule = EndRule::W;
      std::cout << "Taking the last coin ==> WINNING the game.";
      return true;
    case 'l':
      setting.endRule = EndRule::L;
      std::cout << "Taking the last coin ==> LOSING the game.";
      return true;
    case 'c':
      setting.firstMover = Side::C;
      std::cout << "The COMPUTER will be the first to start the game.";
      return true;
    case 'u':
      setting.firstMover = Side::U;
      std::cout << "The USER will be the first to start the game.";
      return true;
    case 'p':
      playGame(setting);
      return !readingHasStopped();
    case 'q':
      return false;
    default:
      // An unknown key changes nothing; the menu is shown twice in a row.
      showMenu(setting);
      return true;
  }
}

}  // namespace

int runCommandLoop() {
  CurrentSetting setting = kDefaultSetting;
  char key = 0;
  bool goesOn = true;
  while (goesOn) {
    showMenu(setting);
    goesOn = readKey(key) && carryOutCommand(key, setting);
  }
  return finishConsole();
}
