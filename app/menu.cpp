/*
 * Prints the key commands and then the setting the next game would use, all to std::cout. The
 * command loop calls it before each key it reads, and once more after an unknown key, so a change
 * made by one command shows up in the following menu. It reads no input and leaves the setting as
 * it is.
 */
#include "app/menu.h"

#include <iostream>

// With the setting 12, 3, W, U the last block shows n=12, m=3, the WINNER line and the USER line.
// Each choice tests for one value, so an enumerator added later would show as LOSER or COMPUTER.
// The text has to finish with a line end, which the fuzz target checks for after "q".
void showMenu(const CurrentSetting& setting) {
  // The first line end closes a line left open by a confirmation.
  std::cout << std::endl
            << "Ordinary Version:   Key commands : n,m, w,l, c,u, p, q:" << std::endl
            << std::endl
            << "*************** About coins ********************************" << std::endl
            << "n: set the NUMBER of coins in the BEGIINING of the game" << std::endl
            << "m: set the MAXIMUM number of coins allowed to take each time" << std::endl
            << "**************  About the end game *************************" << std::endl
            << "w: WIN the game when taking the last coin" << std::endl
            << "l: LOSE the game when taking the last coin" << std::endl
            << "**************  About the first move ***********************" << std::endl
            << "c: COMPUTER makes the first move" << std::endl
            << "u: USER makes the first move" << std::endl
            << std::endl
            << "**************  Play the game or Quit **********************" << std::endl
            << "p: PLAY the game according to the current setting" << std::endl
            << "q: QUIT the program" << std::endl
            << std::endl
            << "*************** Current Setting ****************************" << std::endl
            << "n=" << setting.coinCount << ": Number of conins in the beginning" << std::endl
            << "m=" << setting.maxTake
            << ": Maximum number of coins allowed each time: " << std::endl
            << (setting.endRule == EndRule::W ? "WINNER: the player who takes the last coin"
                                              : "LOSER: the player who takes the last coin")
            << std::endl
            << (setting.firstMover == Side::U ? "USER to make the first move "
                                              : "COMPUTER to make the first move ")
            << std::endl
            << "************************************************************" << std::endl
            << std::endl;
}
