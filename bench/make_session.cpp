// Writes a scripted session of complete games to standard output: settings
// changed between games, refused inputs mixed in, and "q" at the end. The
// computer's moves are foreseen by calling the game's own computer player in
// the same order as the program will, so both draw the same rand() values.
//
//   make_session [GAMES]

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <iostream>
#include <random>
#include <sstream>
#include <string>

#include "game/computer_player.h"
#include "game/setting.h"

namespace {

// The script's own choices, apart from the game's rand().
std::mt19937 choices(2026);

bool chance(int percent) { return std::uniform_int_distribution<int>(1, 100)(choices) <= percent; }

std::int32_t between(std::int32_t low, std::int32_t high) {
  return std::uniform_int_distribution<std::int32_t>(low, high)(choices);
}

std::int32_t foreseeComputerTake(std::int32_t remaining, std::int32_t maxTake, EndRule endRule) {
  std::ostringstream comment;
  std::streambuf* const saved = std::cout.rdbuf(comment.rdbuf());
  const std::int32_t take = chooseComputerTake(remaining, maxTake, endRule);
  std::cout.rdbuf(saved);
  return take;
}

void appendSettingChanges(std::string& script, CurrentSetting& setting) {
  if (chance(50)) {
    if (chance(20)) {
      script += "n\n0\n";  // refused
    }
    setting.coinCount = between(1, 40);
    script += "n\n" + std::to_string(setting.coinCount) + "\n";
  }
  if (chance(40)) {
    if (chance(20)) {
      script += "m\nsome\n";  // not a number: refused
    }
    setting.maxTake = between(1, 6);
    script += "m\n" + std::to_string(setting.maxTake) + "\n";
  }
  if (chance(30)) {
    setting.endRule = chance(50) ? EndRule::W : EndRule::L;
    script += setting.endRule == EndRule::W ? "w\n" : "l\n";
  }
  if (chance(30)) {
    setting.firstMover = chance(50) ? Side::U : Side::C;
    script += setting.firstMover == Side::U ? "u\n" : "c\n";
  }
  if (chance(5)) {
    script += "P\n";  // no command: the menu twice
  }
}

void appendGame(std::string& script, const CurrentSetting& setting) {
  script += "p\n";
  std::int32_t remaining = setting.coinCount;
  Side toMove = setting.firstMover;
  while (remaining > 0) {
    if (toMove == Side::U) {
      if (chance(10)) {
        script += std::to_string(remaining + setting.maxTake) + "\n";  // too many: refused
      }
      const std::int32_t take = between(1, std::min(remaining, setting.maxTake));
      script += std::to_string(take) + "\n";
      remaining -= take;
      toMove = Side::C;
    } else {
      remaining -= foreseeComputerTake(remaining, setting.maxTake, setting.endRule);
      toMove = Side::U;
    }
  }
  script += "c\n";
}

}  // namespace

int main(int argc, char** argv) {
  const int gameCount = argc > 1 ? std::atoi(argv[1]) : 2000;
  std::string script;
  CurrentSetting setting{12, 3, EndRule::W, Side::U};
  for (int game = 0; game < gameCount; ++game) {
    appendSettingChanges(script, setting);
    appendGame(script, setting);
  }
  script += "q\n";
  std::cout << script;
  return 0;
}
