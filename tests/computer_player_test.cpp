/*
 * Checks the computer's take, its printed comment and its use of rand() by calling
 * chooseComputerTake with std::cout redirected. One test covers positions that a single move wins,
 * the other those where the take is random. Both reseed rand() to replay a known sequence, then
 * compare the next value drawn to tell how many draws the call made.
 */
#include "game/computer_player.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <cstdlib>
#include <iostream>
#include <limits>
#include <sstream>
#include <string>

#include "expected_text.h"

namespace {

constexpr std::int32_t kMax = std::numeric_limits<std::int32_t>::max();

struct Choice {
  std::int32_t take;
  std::string comment;
};

Choice choose(std::int32_t remaining, std::int32_t maxTake, EndRule endRule) {
  std::ostringstream output;
  // The old buffer goes back before output is destroyed; otherwise std::cout would keep a pointer
  // to a dead buffer.
  std::streambuf* const saved = std::cout.rdbuf(output.rdbuf());
  const std::int32_t take = chooseComputerTake(remaining, maxTake, endRule);
  std::cout.rdbuf(saved);
  return {take, output.str()};
}

struct Case {
  std::int32_t remaining;
  std::int32_t maxTake;
  EndRule endRule;
  std::int32_t take;  // the winning take, or the limit of a random one
};

std::string describe(const Case& c) {
  return std::to_string(c.remaining) + " left, at most " + std::to_string(c.maxTake) + ", rule " +
         static_cast<char>(c.endRule);
}

TEST(ComputerPlayer, WinsInOneMoveWhenItCanWithoutDrawingAtRandom) {
  // Under L a winning take leaves one coin: with 4 left and at most 3 it is 4 - 1 = 3.
  const Case cases[] = {
      {3, 3, EndRule::W, 3},  {7, 100, EndRule::W, 7},
      {1, 1, EndRule::W, 1},  {kMax, kMax, EndRule::W, kMax},
      {4, 3, EndRule::L, 3},  {2, 1, EndRule::L, 1},
      {6, 10, EndRule::L, 5}, {kMax, kMax - 1, EndRule::L, kMax - 1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(describe(c));
    std::srand(7);
    const int firstDraw = std::rand();
    std::srand(7);
    const Choice choice = choose(c.remaining, c.maxTake, c.endRule);
    EXPECT_EQ(choice.take, c.take);
    EXPECT_EQ(choice.comment, kWinningComment);
    EXPECT_EQ(std::rand(), firstDraw) << "a winning move must not call rand";
  }
}

TEST(ComputerPlayer, OtherwiseTakesOneDrawOfRandModuloTheLimitPlusOne) {
  // With 5 left and at most 3 under L, leaving one coin would need a take of 4, so the limit is 3.
  // A lone coin under L cannot win, and its limit is 1 even when 50 are allowed.
  const Case cases[] = {
      {4, 3, EndRule::W, 3},  {100, 99, EndRule::W, 99}, {kMax, 2, EndRule::W, 2},
      {5, 3, EndRule::L, 3},  {kMax, 1, EndRule::L, 1},  {1, 1, EndRule::L, 1},
      {1, 50, EndRule::L, 1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(describe(c));
    for (unsigned seed = 1; seed <= 200; ++seed) {
      std::srand(seed);
      const int firstDraw = std::rand();
      const int secondDraw = std::rand();
      std::srand(seed);
      const Choice choice = choose(c.remaining, c.maxTake, c.endRule);
      ASSERT_EQ(choice.take, firstDraw % c.take + 1) << "seed " << seed;
      ASSERT_GE(choice.take, 1);
      ASSERT_LE(choice.take, c.take);
      ASSERT_EQ(choice.comment, kRandomComment);
      ASSERT_EQ(std::rand(), secondDraw) << "rand must be called exactly once";
    }
  }
}

}  // namespace
