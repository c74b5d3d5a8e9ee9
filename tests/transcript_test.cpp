// Whole sessions: the built program is run with piped standard input and its
// standard output is compared byte for byte with transcripts written by hand.
// Piped input is not echoed, so a prompt is followed directly by whatever
// the program writes next.

#include <gtest/gtest.h>

#include <algorithm>
#include <iterator>
#include <string>
#include <vector>

#include "expected_text.h"
#include "run_coins.h"
#include "under_test.h"

namespace {

struct Session {
  const char* name;
  std::string input;
  std::string output;
};

// The coin prompt, a refusal, the prompt again, and the menu with the coins
// then set.
std::string coinsSetAfterARefusal(int coins) {
  return kCoinPrompt + kCoinRefusal + kCoinPrompt + menu(coins, 3, 'W', 'U');
}

void expectSessions(const std::vector<Session>& sessions) {
  for (const Session& session : sessions) {
    SCOPED_TRACE(session.name);
    const CoinsRun run = runCoins(session.input);
    EXPECT_EQ(run.output, session.output);
    EXPECT_EQ(run.errors, "");
    EXPECT_TRUE(run.exited);
    EXPECT_EQ(run.status, 0);
  }
}

TEST(Transcript, SampleGameWithoutTheEcho) {
  expectSessions({{"sample", "n\n4\np\n5\n3\nc\nq\n",
                   kDefaultMenu + kCoinPrompt + menu(4, 3, 'W', 'U') + userTurn(1) +
                       kRuleViolation + kUserPrompt + userTook(3, 4) + kBanner + kWinningComment +
                       computerTook(2, 1, 1) + kComputerWinsByLastCoin + menu(4, 3, 'W', 'U')}});
}

TEST(Transcript, MenuCommands) {
  expectSessions({
      {"quit at once", "q\n", kDefaultMenu},
      {"upper-case P is no command: the menu twice, the setting unchanged", "P\nq\n",
       kDefaultMenu + kDefaultMenu + kDefaultMenu},
      {"unknown keys, each its own double menu", "Q 7\nq\n",
       kDefaultMenu + kDefaultMenu + kDefaultMenu + kDefaultMenu + kDefaultMenu},
      {"confirmations, several keys on one line", "w l c u\nl c c\nq\n",
       kDefaultMenu + kWinning + kDefaultMenu + kLosing + menu(12, 3, 'L', 'U') + kComputerFirst +
           menu(12, 3, 'L', 'C') + kUserFirst + menu(12, 3, 'L', 'U') + kLosing +
           menu(12, 3, 'L', 'U') + kComputerFirst + menu(12, 3, 'L', 'C') + kComputerFirst +
           menu(12, 3, 'L', 'C')},
      {"w and u set the rule and the first mover back", "l c w u q",
       kDefaultMenu + kLosing + menu(12, 3, 'L', 'U') + kComputerFirst + menu(12, 3, 'L', 'C') +
           kWinning + menu(12, 3, 'W', 'C') + kUserFirst + kDefaultMenu},
      {"refusals at both prompts; no upper bound, no comparison",
       "n\n0\n-2\n5\nm\n0\n20\nn 2147483647 q\n",
       kDefaultMenu + kCoinPrompt + kCoinRefusal + kCoinPrompt + kCoinRefusal + kCoinPrompt +
           menu(5, 3, 'W', 'U') + kMaxPrompt + kMaxRefusal + kMaxPrompt + menu(5, 20, 'W', 'U') +
           kCoinPrompt + menu(2147483647, 20, 'W', 'U')},
  });
}

TEST(Transcript, CommandLineArgumentsAreIgnored) {
  const CoinsRun run = runCoins("q\n", {"--help", "n", "-v"});
  EXPECT_EQ(run.output, kDefaultMenu);
  EXPECT_EQ(run.status, 0);
}

TEST(Transcript, BothEndRulesWithBothLastMovers) {
  expectSessions({
      {"W, the user takes the last coin and wins", "n 2 p 2 x q",
       kDefaultMenu + kCoinPrompt + menu(2, 3, 'W', 'U') + userTurn(1) + kUserWinsByLastCoin +
           menu(2, 3, 'W', 'U')},
      {"L, the user takes the last coin and loses", "l n 1 p 1 c q",
       kDefaultMenu + kLosing + menu(12, 3, 'L', 'U') + kCoinPrompt + menu(1, 3, 'L', 'U') +
           userTurn(1) + kUserLosesByLastCoin + menu(1, 3, 'L', 'U')},
      {"W, the computer takes the last coin and wins", "c n 3 p c q",
       kDefaultMenu + kComputerFirst + menu(12, 3, 'W', 'C') + kCoinPrompt + menu(3, 3, 'W', 'C') +
           kBanner + kWinningComment + computerTook(1, 3, 3) + kComputerWinsByLastCoin +
           menu(3, 3, 'W', 'C')},
      {"L, the computer must take the last coin and loses", "l c n 1 p c q",
       kDefaultMenu + kLosing + menu(12, 3, 'L', 'U') + kComputerFirst + menu(12, 3, 'L', 'C') +
           kCoinPrompt + menu(1, 3, 'L', 'C') + kBanner + kRandomComment + computerTook(1, 1, 1) +
           kComputerLosesByLastCoin + menu(1, 3, 'L', 'C')},
      {"L, the computer leaves the user one coin", "l n 5 p 1 1 c q",
       kDefaultMenu + kLosing + menu(12, 3, 'L', 'U') + kCoinPrompt + menu(5, 3, 'L', 'U') +
           userTurn(1) + userTook(1, 5) + kBanner + kWinningComment + computerTook(2, 3, 4) +
           userTurn(3) + kUserLosesByLastCoin + menu(5, 3, 'L', 'U')},
  });
}

TEST(Transcript, UsersMovesAreCheckedAgainstTheRules) {
  expectSessions({
      {"more than the maximum, zero and negative numbers are refused", "n 5 p 4 0 -1 3 c q",
       kDefaultMenu + kCoinPrompt + menu(5, 3, 'W', 'U') + userTurn(1) + kRuleViolation +
           kUserPrompt + kRuleViolation + kUserPrompt + kRuleViolation + kUserPrompt +
           userTook(3, 5) + kBanner + kWinningComment + computerTook(2, 2, 2) +
           kComputerWinsByLastCoin + menu(5, 3, 'W', 'U')},
      {"more than remain is refused", "n 3 m 5 p 4 3 c q",
       kDefaultMenu + kCoinPrompt + menu(3, 3, 'W', 'U') + kMaxPrompt + menu(3, 5, 'W', 'U') +
           userTurn(1) + kRuleViolation + kUserPrompt + kUserWinsByLastCoin + menu(3, 5, 'W', 'U')},
  });
}

std::vector<int> takesOf(const std::vector<int>& draws, int limit) {
  std::vector<int> takes;
  takes.reserve(draws.size());
  for (const int draw : draws) {
    takes.push_back(draw % limit + 1);
  }
  return takes;
}

std::string describe(const std::vector<int>& numbers) {
  std::string text;
  for (const int number : numbers) {
    text += std::to_string(number) + " ";
  }
  return text;
}

// A game the computer begins, on `coins` coins and at most `maxTake` a move,
// in which the user always takes one coin: the computer wins in one move
// when it can, and otherwise takes the next of the takes. Each key the user
// types is followed by `keyEnd`. The game stops at its end (true), or at the
// user's prompt once the takes are all used (false), where the input ends.
bool playComputerFirst(int coins, int maxTake, const std::vector<int>& takes, std::size_t& used,
                       const char* keyEnd, Session& session) {
  int remaining = coins;
  for (int turn = 1;; ++turn) {
    if (turn % 2 == 0) {
      session.output += userTurn(turn);
      if (used == takes.size()) {
        return false;
      }
      session.input += std::string("1") + keyEnd;
      remaining -= 1;
      if (remaining == 0) {
        session.output += kUserWinsByLastCoin;
        return true;
      }
      session.output += userTook(1, remaining + 1);
      continue;
    }
    const bool wins = remaining <= maxTake;
    const int take = wins ? remaining : takes.at(used++);
    session.output +=
        kBanner + (wins ? kWinningComment : kRandomComment) + computerTook(turn, take, remaining);
    remaining -= take;
    if (remaining == 0) {
      session.output += kComputerWinsByLastCoin;
      return true;
    }
  }
}

// The computer's random moves follow the program's own unseeded rand(),
// which is the C library's and the same as after srand(1). For each C
// library the first five takes of rand() % 3 + 1 are worked out by hand:
// two games the computer begins on the default 12 coins, one after another
// from the same setting, the input ending at the user's prompt after the
// fifth take.
TEST(Transcript, ComputerBeginsAndTheSettingSurvivesTheGame) {
  const std::vector<int> draws = randDraws(5);
  ASSERT_EQ(draws.size(), 5U) << "coins_draws printed no values";
  struct LibraryTakes {
    const char* library;
    std::vector<int> takes;
  };
  const LibraryTakes libraries[] = {
      {"glibc", {2, 2, 1, 2, 3}},
      {"msvcrt", {3, 3, 2, 2, 3}},
      {"emscripten", {1, 3, 3, 3, 1}},
  };
  const std::vector<int> takes = takesOf(draws, 3);
  const LibraryTakes* const library =
      std::find_if(std::begin(libraries), std::end(libraries),
                   [&takes](const LibraryTakes& worked) { return worked.takes == takes; });
  if (library != std::end(libraries)) {
    SCOPED_TRACE(library->library);
    const std::string computerMenu = menu(12, 3, 'W', 'C');
    Session session{"two games the computer begins", "c\np\n",
                    kDefaultMenu + kComputerFirst + computerMenu};
    std::size_t used = 0;
    while (playComputerFirst(12, 3, library->takes, used, "\n", session)) {
      session.input += "c\np\n";
      session.output += computerMenu;
    }
    session.output += "\n";
    expectSessions({session});
    return;
  }
  GTEST_SKIP() << "no transcript is worked out for this C library: its rand() % 3 + 1 begins "
               << describe(takes);
}

// A long game of random moves, each take worked out from the program's own
// draws: 40 coins, at most 5 a move, the computer first, and the user always
// taking one coin until one side takes the last.
TEST(Transcript, RandomMovesFollowTheProgramsOwnRand) {
  const std::vector<int> draws = randDraws(40);
  ASSERT_EQ(draws.size(), 40U) << "coins_draws printed no values";
  SCOPED_TRACE("draws " + describe(draws));
  Session session{"a long game", "n 40 m 5 c p ",
                  kDefaultMenu + kCoinPrompt + menu(40, 3, 'W', 'U') + kMaxPrompt +
                      menu(40, 5, 'W', 'U') + kComputerFirst + menu(40, 5, 'W', 'C')};
  std::size_t used = 0;
  ASSERT_TRUE(playComputerFirst(40, 5, takesOf(draws, 5), used, " ", session));
  session.input += "x q";
  session.output += menu(40, 5, 'W', 'C');
  expectSessions({session});
}

TEST(Transcript, EndOfInputWritesOneLineEndAndExitsWithZero) {
  expectSessions({
      {"no input at all", "", kDefaultMenu + "\n"},
      {"white space only", " \n\t\n", kDefaultMenu + "\n"},
      {"at the number prompt", "n", kDefaultMenu + kCoinPrompt + "\n"},
      {"at the number prompt after a refusal", "m 0",
       kDefaultMenu + kMaxPrompt + kMaxRefusal + kMaxPrompt + "\n"},
      {"at a move", "p\n", kDefaultMenu + userTurn(1) + "\n"},
      {"at a move after a violation", "p 9",
       kDefaultMenu + userTurn(1) + kRuleViolation + kUserPrompt + "\n"},
      {"at the continue key", "n 1 p 1",
       kDefaultMenu + kCoinPrompt + menu(1, 3, 'W', 'U') + userTurn(1) + kUserWinsByLastCoin +
           "\n"},
      {"after a whole game", "n 1 p 1 c",
       kDefaultMenu + kCoinPrompt + menu(1, 3, 'W', 'U') + userTurn(1) + kUserWinsByLastCoin +
           menu(1, 3, 'W', 'U') + "\n"},
  });
}

// A Windows console program meets the end of its input at a Ctrl-Z (byte
// 0x1A) at the start of a line, as a Unix terminal's does at Ctrl-D, and then
// ends as at any end of input. Elsewhere the byte is a character like any
// other: a key that is no command, or text that is no number.
TEST(Transcript, CtrlZAtTheStartOfALine) {
  struct Case {
    const char* name;
    std::string input;
    std::string onWindows;
    std::string elsewhere;
  };
  const std::string winning = kWinning;
  const std::vector<Case> cases = {
      {"at the menu", "\x1a\nq\n", kDefaultMenu + "\n", kDefaultMenu + kDefaultMenu + kDefaultMenu},
      {"after a command", "w\n\x1a\nq\n", kDefaultMenu + winning + kDefaultMenu + "\n",
       kDefaultMenu + winning + kDefaultMenu + kDefaultMenu + kDefaultMenu},
      {"at the number prompt", "n\n\x1a\n5\nq\n", kDefaultMenu + kCoinPrompt + "\n",
       kDefaultMenu + coinsSetAfterARefusal(5)},
  };
  for (const Case& c : cases) {
    expectSessions({{c.name, c.input, ctrlZEndsInput() ? c.onWindows : c.elsewhere}});
  }
}

TEST(Transcript, TextThatIsNoNumberIsRefusedAndItsLineDiscarded) {
  expectSessions({
      {"letters at the coins prompt", "n abc\n7\nq\n", kDefaultMenu + coinsSetAfterARefusal(7)},
      {"the rest of the line goes too", "n x 9 q\n5\nq\n", kDefaultMenu + coinsSetAfterARefusal(5)},
      {"a lone sign at the maximum prompt", "m -\n+\n4\nq\n",
       kDefaultMenu + kMaxPrompt + kMaxRefusal + kMaxPrompt + kMaxRefusal + kMaxPrompt +
           menu(12, 4, 'W', 'U')},
      {"out of the 32-bit range", "n 2147483648\n-2147483649\n6\nq\n",
       kDefaultMenu + kCoinPrompt + kCoinRefusal + kCoinPrompt + kCoinRefusal + kCoinPrompt +
           menu(6, 3, 'W', 'U')},
      {"in a game", "n 3 p 2147483648\nthree\n3\nc\nq\n",
       kDefaultMenu + kCoinPrompt + menu(3, 3, 'W', 'U') + userTurn(1) + kRuleViolation +
           kUserPrompt + kRuleViolation + kUserPrompt + kUserWinsByLastCoin + menu(3, 3, 'W', 'U')},
      {"then the end of input", "n abc",
       kDefaultMenu + kCoinPrompt + kCoinRefusal + kCoinPrompt + "\n"},
      {"a lone sign at the very end", "p -",
       kDefaultMenu + userTurn(1) + kRuleViolation + kUserPrompt + "\n"},
      {"a number followed by text leaves the text for the next read", "n 2w\nq\n",
       kDefaultMenu + kCoinPrompt + menu(2, 3, 'W', 'U') + kWinning + menu(2, 3, 'W', 'U')},
  });
}

// Numbers read as the standard extraction of a signed 32-bit integer reads
// them. The lowest one is a number, refused by the rule with the rest of its
// line kept; one below it is out of range, and its line goes.
TEST(Transcript, NumbersAreSigned32BitDecimals) {
  expectSessions({
      {"a plus sign", "n +7 q\n", kDefaultMenu + kCoinPrompt + menu(7, 3, 'W', 'U')},
      {"leading zeros", "m 0000000000005 q\n", kDefaultMenu + kMaxPrompt + menu(12, 5, 'W', 'U')},
      {"the lowest number", "n -2147483648 5\nq\n", kDefaultMenu + coinsSetAfterARefusal(5)},
      {"one below the lowest", "n -2147483649 5\n7\nq\n", kDefaultMenu + coinsSetAfterARefusal(7)},
      {"ten times the lowest", "n -21474836480 5\n7\nq\n", kDefaultMenu + coinsSetAfterARefusal(7)},
  });
}

}  // namespace
