#ifndef COINS_TESTS_EXPECTED_TEXT_H
#define COINS_TESTS_EXPECTED_TEXT_H

// The game's texts, as tests/expected_text.json writes them out by hand,
// and builders for the texts that repeat with other numbers.

#include <map>
#include <string>

// What a text's {field} marks stand for.
using TextFields = std::map<std::string, std::string>;

// The text of that name, with its fields filled in.
std::string gameText(const std::string& name, const TextFields& fields = {});

// The menu for a setting: the end rule 'W' or 'L', the first mover 'U' or
// 'C'.
std::string menu(int coins, int maxTake, char endRule, char firstMover);

// The banner of a user's turn and its prompt.
std::string userTurn(int turn);

// The report of a user's move, and of a computer's.
std::string userTook(int take, int from);
std::string computerTook(int turn, int take, int from);

// The one line on standard error when the console cannot be written
// ("write") or read ("read"), with the C library's reason.
std::string failureReport(const char* operation, const char* reason);

inline const std::string kDefaultMenu = gameText("defaultMenu");

inline const std::string kCoinPrompt = gameText("coinPrompt");
inline const std::string kCoinRefusal = gameText("coinRefusal");
inline const std::string kMaxPrompt = gameText("maxPrompt");
inline const std::string kMaxRefusal = gameText("maxRefusal");

inline const std::string kWinning = gameText("winning");
inline const std::string kLosing = gameText("losing");
inline const std::string kComputerFirst = gameText("computerFirst");
inline const std::string kUserFirst = gameText("userFirst");

inline const std::string kBanner = gameText("banner");
inline const std::string kUserPrompt = gameText("userPrompt");
inline const std::string kRuleViolation = gameText("ruleViolation");
inline const std::string kWinningComment = gameText("winningComment");
inline const std::string kRandomComment = gameText("randomComment");

inline const std::string kUserWinsByLastCoin = gameText("userWinsByLastCoin");
inline const std::string kUserLosesByLastCoin = gameText("userLosesByLastCoin");
inline const std::string kComputerWinsByLastCoin = gameText("computerWinsByLastCoin");
inline const std::string kComputerLosesByLastCoin = gameText("computerLosesByLastCoin");

#endif
