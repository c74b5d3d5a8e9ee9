// Memory stays bounded whatever the input. Peak memory is a count, not a
// time: the same input gives the same figure however loaded the machine is.

#include <gtest/gtest.h>
#include <unistd.h>

#include <cstddef>
#include <string>
#include <vector>

#include "expected_text.h"
#include "run_coins.h"

namespace {

constexpr std::size_t kMebibyte = std::size_t{1} << 20;
constexpr std::size_t kRunMebibytes = 32;
constexpr long kGrowthLimitKiB = 8L * 1024;

struct Case {
  const char* name;
  std::string before;  // the input: this text, a long run of one digit, and the text after
  char digit;
  std::string after;
  std::string output;
};

// The input file is written a piece at a time: a child starts with its
// parent's resident memory as its peak, so the test holds no copy of it.
int writeInput(const Case& c) {
  const int fd = makeFile(c.before);
  lseek(fd, 0, SEEK_END);
  const std::string piece(kMebibyte, c.digit);
  for (std::size_t i = 0; i < kRunMebibytes; ++i) {
    EXPECT_EQ(write(fd, piece.data(), piece.size()), static_cast<ssize_t>(piece.size()));
  }
  EXPECT_EQ(write(fd, c.after.data(), c.after.size()), static_cast<ssize_t>(c.after.size()));
  lseek(fd, 0, SEEK_SET);
  return fd;
}

// The bound is on what the run takes beyond a session of one key: that much
// belongs to the program's start, the sanitizers' and an emulator's included,
// and comes on top. A program that held the 32 MiB of digits would go past it.
TEST(Memory, AnyRunOfDigitsAtThePromptTakesAtMostEightMebibytesMoreThanOneKey) {
  const long limit = runCoins("q").peakKiB + kGrowthLimitKiB;
  const std::vector<Case> cases = {
      {"32 MiB of nines: far out of range, refused", "n ", '9', "\n5\nq\n",
       kDefaultMenu + kCoinPrompt + kCoinRefusal + kCoinPrompt + menu(5, 3, 'W', 'U')},
      {"32 MiB of leading zeros: the number after them", "n ", '0', "7 q\n",
       kDefaultMenu + kCoinPrompt + menu(7, 3, 'W', 'U')},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const CoinsRun run = runCoinsOn({fileInput(writeInput(c)), pipeOutput()});
    EXPECT_EQ(run.output, c.output);
    EXPECT_EQ(run.status, 0);
    EXPECT_LT(run.peakKiB, limit);
  }
}

}  // namespace
