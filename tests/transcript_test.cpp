// Whole sessions: the built program is run with piped standard input and its
// standard output is compared byte for byte with transcripts written by hand.
// Piped input is not echoed, so a prompt is followed directly by whatever
// the program writes next.

#include <gtest/gtest.h>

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
  expectSessions(
      {{"sample", "n\n4\np\n5\n3\nc\nq\n",
        kDefaultMenu + kCoinPrompt + menu(4, 3, 'W', 'U') + kBanner + "1: " + kUserPrompt +
            kRuleViolation + kUserPrompt + "You took 3 coins from 4 coins; now 1 coins are left\n" +
            kBanner + kWinningComment +
            "\n2: Computer's turn: Took 1 coins from 1 coins; now 0 "
            "coins are left\n" +
            kComputerWinsByLastCoin + menu(4, 3, 'W', 'U')}});
}

TEST(Transcript, MenuCommands) {
  expectSessions({
      {"quit at once", "q\n", kDefaultMenu},
      {"upper-case P is no command: the menu twice, the setting unchanged", "P\nq\n",
       kDefaultMenu + kDefaultMenu + kDefaultMenu},
      {"unknown keys, each its own double menu", "Q 7\nq\n",
       kDefaultMenu + kDefaultMenu + kDefaultMenu + kDefaultMenu + kDefaultMenu},
      {"confirmations, several keys on one line", "w l c u\nl c c\nq\n",
       kDefaultMenu + "Taking the last coin ==> WINNING the game." + kDefaultMenu +
           "Taking the last coin ==> LOSING the game." + menu(12, 3, 'L', 'U') +
           "The COMPUTER will be the first to start the game." + menu(12, 3, 'L', 'C') +
           "The USER will be the first to start the game." + menu(12, 3, 'L', 'U') +
           "Taking the last coin ==> LOSING the game." + menu(12, 3, 'L', 'U') +
           "The COMPUTER will be the first to start the game." + menu(12, 3, 'L', 'C') +
           "The COMPUTER will be the first to start the game." + menu(12, 3, 'L', 'C')},
      {"w and u set the rule and the first mover back", "l c w u q",
       kDefaultMenu + "Taking the last coin ==> LOSING the game." + menu(12, 3, 'L', 'U') +
           "The COMPUTER will be the first to start the game." + menu(12, 3, 'L', 'C') +
           "Taking the last coin ==> WINNING the game." + menu(12, 3, 'W', 'C') +
           "The USER will be the first to start the game." + kDefaultMenu},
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
       kDefaultMenu + kCoinPrompt + menu(2, 3, 'W', 'U') + kBanner + "1: " + kUserPrompt +
           kUserWinsByLastCoin + menu(2, 3, 'W', 'U')},
      {"L, the user takes the last coin and loses", "l n 1 p 1 c q",
       kDefaultMenu + "Taking the last coin ==> LOSING the game." + menu(12, 3, 'L', 'U') +
           kCoinPrompt + menu(1, 3, 'L', 'U') + kBanner + "1: " + kUserPrompt +
           kUserLosesByLastCoin + menu(1, 3, 'L', 'U')},
      {"W, the computer takes the last coin and wins", "c n 3 p c q",
       kDefaultMenu + "The COMPUTER will be the first to start the game." + menu(12, 3, 'W', 'C') +
           kCoinPrompt + menu(3, 3, 'W', 'C') + kBanner + kWinningComment +
           "\n1: Computer's turn: Took 3 coins from 3 coins; now 0 coins are "
           "left\n" +
           kComputerWinsByLastCoin + menu(3, 3, 'W', 'C')},
      {"L, the computer must take the last coin and loses", "l c n 1 p c q",
       kDefaultMenu + "Taking the last coin ==> LOSING the game." + menu(12, 3, 'L', 'U') +
           "The COMPUTER will be the first to start the game." + menu(12, 3, 'L', 'C') +
           kCoinPrompt + menu(1, 3, 'L', 'C') + kBanner + kRandomComment +
           "\n1: Computer's turn: Took 1 coins from 1 coins; now 0 coins are "
           "left\n" +
           kComputerLosesByLastCoin + menu(1, 3, 'L', 'C')},
      {"L, the computer leaves the user one coin", "l n 5 p 1 1 c q",
       kDefaultMenu + "Taking the last coin ==> LOSING the game." + menu(12, 3, 'L', 'U') +
           kCoinPrompt + menu(5, 3, 'L', 'U') + kBanner + "1: " + kUserPrompt +
           "You took 1 coins from 5 coins; now 4 coins are left\n" + kBanner + kWinningComment +
           "\n2: Computer's turn: Took 3 coins from 4 coins; now 1 coins are "
           "left\n" +
           kBanner + "3: " + kUserPrompt + kUserLosesByLastCoin + menu(5, 3, 'L', 'U')},
  });
}

TEST(Transcript, UsersMovesAreCheckedAgainstTheRules) {
  expectSessions({
      {"more than the maximum, zero and negative numbers are refused", "n 5 p 4 0 -1 3 c q",
       kDefaultMenu + kCoinPrompt + menu(5, 3, 'W', 'U') + kBanner + "1: " + kUserPrompt +
           kRuleViolation + kUserPrompt + kRuleViolation + kUserPrompt + kRuleViolation +
           kUserPrompt + "You took 3 coins from 5 coins; now 2 coins are left\n" + kBanner +
           kWinningComment +
           "\n2: Computer's turn: Took 2 coins from 2 coins; now 0 coins are "
           "left\n" +
           kComputerWinsByLastCoin + menu(5, 3, 'W', 'U')},
      {"more than remain is refused", "n 3 m 5 p 4 3 c q",
       kDefaultMenu + kCoinPrompt + menu(3, 3, 'W', 'U') + kMaxPrompt + menu(3, 5, 'W', 'U') +
           kBanner + "1: " + kUserPrompt + kRuleViolation + kUserPrompt + kUserWinsByLastCoin +
           menu(3, 5, 'W', 'U')},
  });
}

// The computer's random moves follow the program's own unseeded rand(),
// which is the C library's and the same as after srand(1). Each transcript
// below was worked out by hand for the first five takes of rand() % 3 + 1
// that one C library draws.
struct LibrarySession {
  const char* library;
  std::vector<int> takes;
  Session session;
};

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

TEST(Transcript, ComputerBeginsAndTheSettingSurvivesTheGame) {
  const std::vector<int> draws = randDraws(5);
  ASSERT_EQ(draws.size(), 5U) << "coins_draws printed no values";
  const std::string computerMenu = menu(12, 3, 'W', 'C');
  const std::string computerFirst =
      kDefaultMenu + "The COMPUTER will be the first to start the game." + computerMenu;
  const std::vector<LibrarySession> sessions = {
      {"glibc",
       {2, 2, 1, 2, 3},
       {"two games the computer begins", "c\np\n1\n1\n1\n1\nc\np\n",
        computerFirst +
            // first game
            kBanner + kRandomComment +
            "\n1: Computer's turn: Took 2 coins from 12 coins; now 10 coins are left\n" + kBanner +
            "2: " + kUserPrompt + "You took 1 coins from 10 coins; now 9 coins are left\n" +
            kBanner + kRandomComment +
            "\n3: Computer's turn: Took 2 coins from 9 coins; now 7 coins are left\n" + kBanner +
            "4: " + kUserPrompt + "You took 1 coins from 7 coins; now 6 coins are left\n" +
            kBanner + kRandomComment +
            "\n5: Computer's turn: Took 1 coins from 6 coins; now 5 coins are left\n" + kBanner +
            "6: " + kUserPrompt + "You took 1 coins from 5 coins; now 4 coins are left\n" +
            kBanner + kRandomComment +
            "\n7: Computer's turn: Took 2 coins from 4 coins; now 2 coins are left\n" + kBanner +
            "8: " + kUserPrompt + "You took 1 coins from 2 coins; now 1 coins are left\n" +
            kBanner + kWinningComment +
            "\n9: Computer's turn: Took 1 coins from 1 coins; now 0 coins are left\n" +
            kComputerWinsByLastCoin + computerMenu +
            // second game: 12 coins again, the computer first
            kBanner + kRandomComment +
            "\n1: Computer's turn: Took 3 coins from 12 coins; now 9 coins are left\n" + kBanner +
            "2: " + kUserPrompt + "\n"}},
      {"msvcrt",
       {3, 3, 2, 2, 3},
       {"two games the computer begins", "c\np\n1\n1\n1\nc\np\n1\n",
        computerFirst +
            // first game
            kBanner + kRandomComment +
            "\n1: Computer's turn: Took 3 coins from 12 coins; now 9 coins are left\n" + kBanner +
            "2: " + kUserPrompt + "You took 1 coins from 9 coins; now 8 coins are left\n" +
            kBanner + kRandomComment +
            "\n3: Computer's turn: Took 3 coins from 8 coins; now 5 coins are left\n" + kBanner +
            "4: " + kUserPrompt + "You took 1 coins from 5 coins; now 4 coins are left\n" +
            kBanner + kRandomComment +
            "\n5: Computer's turn: Took 2 coins from 4 coins; now 2 coins are left\n" + kBanner +
            "6: " + kUserPrompt + "You took 1 coins from 2 coins; now 1 coins are left\n" +
            kBanner + kWinningComment +
            "\n7: Computer's turn: Took 1 coins from 1 coins; now 0 coins are left\n" +
            kComputerWinsByLastCoin + computerMenu +
            // second game: 12 coins again, the computer first
            kBanner + kRandomComment +
            "\n1: Computer's turn: Took 2 coins from 12 coins; now 10 coins are left\n" + kBanner +
            "2: " + kUserPrompt + "You took 1 coins from 10 coins; now 9 coins are left\n" +
            kBanner + kRandomComment +
            "\n3: Computer's turn: Took 3 coins from 9 coins; now 6 coins are left\n" + kBanner +
            "4: " + kUserPrompt + "\n"}},
      {"emscripten",
       {1, 3, 3, 3, 1},
       {"two games the computer begins", "c\np\n1\n1\n1\nc\np\n1\n",
        computerFirst +
            // first game
            kBanner + kRandomComment +
            "\n1: Computer's turn: Took 1 coins from 12 coins; now 11 coins are left\n" + kBanner +
            "2: " + kUserPrompt + "You took 1 coins from 11 coins; now 10 coins are left\n" +
            kBanner + kRandomComment +
            "\n3: Computer's turn: Took 3 coins from 10 coins; now 7 coins are left\n" + kBanner +
            "4: " + kUserPrompt + "You took 1 coins from 7 coins; now 6 coins are left\n" +
            kBanner + kRandomComment +
            "\n5: Computer's turn: Took 3 coins from 6 coins; now 3 coins are left\n" + kBanner +
            "6: " + kUserPrompt + "You took 1 coins from 3 coins; now 2 coins are left\n" +
            kBanner + kWinningComment +
            "\n7: Computer's turn: Took 2 coins from 2 coins; now 0 coins are left\n" +
            kComputerWinsByLastCoin + computerMenu +
            // second game: 12 coins again, the computer first
            kBanner + kRandomComment +
            "\n1: Computer's turn: Took 3 coins from 12 coins; now 9 coins are left\n" + kBanner +
            "2: " + kUserPrompt + "You took 1 coins from 9 coins; now 8 coins are left\n" +
            kBanner + kRandomComment +
            "\n3: Computer's turn: Took 1 coins from 8 coins; now 7 coins are left\n" + kBanner +
            "4: " + kUserPrompt + "\n"}},
  };
  const std::vector<int> takes = takesOf(draws, 3);
  for (const LibrarySession& session : sessions) {
    if (session.takes == takes) {
      SCOPED_TRACE(session.library);
      expectSessions({session.session});
      return;
    }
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
  const int maxTake = 5;
  std::string input = "n 40 m 5 c p";
  std::string output = kDefaultMenu + kCoinPrompt + menu(40, 3, 'W', 'U') + kMaxPrompt +
                       menu(40, 5, 'W', 'U') + "The COMPUTER will be the first to start the game." +
                       menu(40, 5, 'W', 'C');
  int remaining = 40;
  std::size_t drawn = 0;
  for (int turn = 1; remaining > 0; ++turn) {
    output += kBanner;
    if (turn % 2 == 0) {
      input += " 1";
      output += std::to_string(turn) + ": " + kUserPrompt;
      remaining -= 1;
      output += remaining == 0
                    ? kUserWinsByLastCoin
                    : "You took 1 coins from " + std::to_string(remaining + 1) + " coins; now " +
                          std::to_string(remaining) + " coins are left\n";
      continue;
    }
    const bool wins = remaining <= maxTake;
    const int take = wins ? remaining : draws.at(drawn++) % maxTake + 1;
    output += (wins ? kWinningComment : kRandomComment) + "\n" + std::to_string(turn) +
              ": Computer's turn: Took " + std::to_string(take) + " coins from " +
              std::to_string(remaining) + " coins; now " + std::to_string(remaining - take) +
              " coins are left\n";
    remaining -= take;
    if (remaining == 0) {
      output += kComputerWinsByLastCoin;
    }
  }
  input += " x q";
  output += menu(40, 5, 'W', 'C');
  expectSessions({{"a long game", input, output}});
}

TEST(Transcript, EndOfInputWritesOneLineEndAndExitsWithZero) {
  expectSessions({
      {"no input at all", "", kDefaultMenu + "\n"},
      {"white space only", " \n\t\n", kDefaultMenu + "\n"},
      {"at the number prompt", "n", kDefaultMenu + kCoinPrompt + "\n"},
      {"at the number prompt after a refusal", "m 0",
       kDefaultMenu + kMaxPrompt + kMaxRefusal + kMaxPrompt + "\n"},
      {"at a move", "p\n", kDefaultMenu + kBanner + "1: " + kUserPrompt + "\n"},
      {"at a move after a violation", "p 9",
       kDefaultMenu + kBanner + "1: " + kUserPrompt + kRuleViolation + kUserPrompt + "\n"},
      {"at the continue key", "n 1 p 1",
       kDefaultMenu + kCoinPrompt + menu(1, 3, 'W', 'U') + kBanner + "1: " + kUserPrompt +
           kUserWinsByLastCoin + "\n"},
      {"after a whole game", "n 1 p 1 c",
       kDefaultMenu + kCoinPrompt + menu(1, 3, 'W', 'U') + kBanner + "1: " + kUserPrompt +
           kUserWinsByLastCoin + menu(1, 3, 'W', 'U') + "\n"},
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
  const std::string winning = "Taking the last coin ==> WINNING the game.";
  const std::vector<Case> cases = {
      {"at the menu", "\x1a\nq\n", kDefaultMenu + "\n", kDefaultMenu + kDefaultMenu + kDefaultMenu},
      {"after a command", "w\n\x1a\nq\n", kDefaultMenu + winning + kDefaultMenu + "\n",
       kDefaultMenu + winning + kDefaultMenu + kDefaultMenu + kDefaultMenu},
      {"at the number prompt", "n\n\x1a\n5\nq\n", kDefaultMenu + kCoinPrompt + "\n",
       kDefaultMenu + kCoinPrompt + kCoinRefusal + kCoinPrompt + menu(5, 3, 'W', 'U')},
  };
  for (const Case& c : cases) {
    expectSessions({{c.name, c.input, ctrlZEndsInput() ? c.onWindows : c.elsewhere}});
  }
}

TEST(Transcript, TextThatIsNoNumberIsRefusedAndItsLineDiscarded) {
  expectSessions({
      {"letters at the coins prompt", "n abc\n7\nq\n",
       kDefaultMenu + kCoinPrompt + kCoinRefusal + kCoinPrompt + menu(7, 3, 'W', 'U')},
      {"the rest of the line goes too", "n x 9 q\n5\nq\n",
       kDefaultMenu + kCoinPrompt + kCoinRefusal + kCoinPrompt + menu(5, 3, 'W', 'U')},
      {"a lone sign at the maximum prompt", "m -\n+\n4\nq\n",
       kDefaultMenu + kMaxPrompt + kMaxRefusal + kMaxPrompt + kMaxRefusal + kMaxPrompt +
           menu(12, 4, 'W', 'U')},
      {"out of the 32-bit range", "n 2147483648\n-2147483649\n6\nq\n",
       kDefaultMenu + kCoinPrompt + kCoinRefusal + kCoinPrompt + kCoinRefusal + kCoinPrompt +
           menu(6, 3, 'W', 'U')},
      {"in a game", "n 3 p 2147483648\nthree\n3\nc\nq\n",
       kDefaultMenu + kCoinPrompt + menu(3, 3, 'W', 'U') + kBanner + "1: " + kUserPrompt +
           kRuleViolation + kUserPrompt + kRuleViolation + kUserPrompt + kUserWinsByLastCoin +
           menu(3, 3, 'W', 'U')},
      {"then the end of input", "n abc",
       kDefaultMenu + kCoinPrompt + kCoinRefusal + kCoinPrompt + "\n"},
      {"a lone sign at the very end", "p -",
       kDefaultMenu + kBanner + "1: " + kUserPrompt + kRuleViolation + kUserPrompt + "\n"},
      {"a number followed by text leaves the text for the next read", "n 2w\nq\n",
       kDefaultMenu + kCoinPrompt + menu(2, 3, 'W', 'U') +
           "Taking the last coin ==> WINNING the game." + menu(2, 3, 'W', 'U')},
  });
}

// Numbers read as the standard extraction of a signed 32-bit integer reads
// them. The lowest one is a number, refused by the rule with the rest of its
// line kept; one below it is out of range, and its line goes.
TEST(Transcript, NumbersAreSigned32BitDecimals) {
  expectSessions({
      {"a plus sign", "n +7 q\n", kDefaultMenu + kCoinPrompt + menu(7, 3, 'W', 'U')},
      {"leading zeros", "m 0000000000005 q\n", kDefaultMenu + kMaxPrompt + menu(12, 5, 'W', 'U')},
      {"the lowest number", "n -2147483648 5\nq\n",
       kDefaultMenu + kCoinPrompt + kCoinRefusal + kCoinPrompt + menu(5, 3, 'W', 'U')},
      {"one below the lowest", "n -2147483649 5\n7\nq\n",
       kDefaultMenu + kCoinPrompt + kCoinRefusal + kCoinPrompt + menu(7, 3, 'W', 'U')},
      {"ten times the lowest", "n -21474836480 5\n7\nq\n",
       kDefaultMenu + kCoinPrompt + kCoinRefusal + kCoinPrompt + menu(7, 3, 'W', 'U')},
  });
}

}  // namespace
