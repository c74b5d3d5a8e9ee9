#ifndef COINS_TESTS_EXPECTED_TEXT_H
#define COINS_TESTS_EXPECTED_TEXT_H

// The program's texts, written out by hand, for building expected transcripts.

#include <string>

inline std::string menu(int coins, int maxTake, char endRule, char firstMover) {
  return std::string("\n") +
         "Ordinary Version:   Key commands : n,m, w,l, c,u, p, q:\n"
         "\n"
         "*************** About coins ********************************\n"
         "n: set the NUMBER of coins in the BEGIINING of the game\n"
         "m: set the MAXIMUM number of coins allowed to take each time\n"
         "**************  About the end game *************************\n"
         "w: WIN the game when taking the last coin\n"
         "l: LOSE the game when taking the last coin\n"
         "**************  About the first move ***********************\n"
         "c: COMPUTER makes the first move\n"
         "u: USER makes the first move\n"
         "\n"
         "**************  Play the game or Quit **********************\n"
         "p: PLAY the game according to the current setting\n"
         "q: QUIT the program\n"
         "\n"
         "*************** Current Setting ****************************\n"
         "n=" +
         std::to_string(coins) +
         ": Number of conins in the beginning\n"
         "m=" +
         std::to_string(maxTake) + ": Maximum number of coins allowed each time: \n" +
         (endRule == 'W' ? "WINNER: the player who takes the last coin\n"
                         : "LOSER: the player who takes the last coin\n") +
         (firstMover == 'U' ? "USER to make the first move \n"
                            : "COMPUTER to make the first move \n") +
         "************************************************************\n"
         "\n";
}

inline const std::string kDefaultMenu = menu(12, 3, 'W', 'U');

inline const std::string kCoinPrompt = "How many coins in the beginning do you want?";
inline const std::string kCoinRefusal =
    "\n!!! No way !!! At least one or more coins must be there.\n"
    "Try it again, please.\n\n";
inline const std::string kMaxPrompt =
    "What is the maximum number of coins allowed to take on each turn?";
inline const std::string kMaxRefusal =
    "\n!!! No way !!! At least one or more coins must be taken\n"
    "Try it again, please.\n\n";

inline const std::string kBanner = "\n*****************************************\n";
inline const std::string kUserPrompt = "User's turn: How many coins do you want to take?";
inline const std::string kRuleViolation =
    "\nComputer's comments: Rule violation !!! Not a valid move.\n"
    "Try it again, please.\n\n";
inline const std::string kWinningComment = "\nI see I can win in one move!\n";
inline const std::string kRandomComment =
    "\nI am a computer that acts like an ordinary person.\n"
    "I could not win in one move.\n"
    "So let me make a random move.\n";

inline const std::string kUserWinsByLastCoin =
    "\n\nComputer's comments: You just took the last coin\n"
    "What a great player you are! You won.\n"
    "Press c to continue. ";
inline const std::string kUserLosesByLastCoin =
    "\n\nComputer's comments: You just took the last coin\n"
    "You lost. But we have played a good game! \n"
    "Press c to continue. ";
inline const std::string kComputerWinsByLastCoin =
    "\n\nComputer's comments: I just took the last coin\n"
    "You lost. But we have played a good game! \n"
    "Enter c to continue. ";
inline const std::string kComputerLosesByLastCoin =
    "\n\nComputer's comments: I just took the last coin\n"
    "What a great player you are! You won.\n"
    "Enter c to continue. ";

#endif
