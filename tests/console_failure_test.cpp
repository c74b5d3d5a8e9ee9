// A console that cannot be written or read: the program stops at the first
// failure with one line on standard error and exit status 1, while "q" and
// the end of input keep status 0 and leave standard error empty.

#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "expected_text.h"
#include "run_coins.h"
#include "under_test.h"

namespace {

// Keys that are no command, each answered by two menus, and no end.
constexpr int kKeysWithoutEnd = 10000;

std::string keysWithoutEnd() {
  std::string keys;
  for (int i = 0; i < kKeysWithoutEnd; ++i) {
    keys += "x\n";
  }
  return keys;
}

// How a run is to end: its status, its report on standard error, and, where
// the output can be read back, what reached it.
struct Ending {
  int status;
  std::string errors;
  std::optional<std::string> written;
};

// Status 0 and nothing on standard error.
Ending endsWell(std::string written) { return {0, "", std::move(written)}; }

// Status 1 and the one-line report of a write, or of a read, that failed
// for the reason.
Ending writeFails(const char* reason, std::optional<std::string> written = std::nullopt) {
  return {1, failureReport("write", reason), std::move(written)};
}
Ending readFails(const char* reason, std::optional<std::string> written = std::nullopt) {
  return {1, failureReport("read", reason), std::move(written)};
}

struct FailureCase {
  const char* name;
  Console console;
  Ending ending;
};

void expectFailures(const std::vector<FailureCase>& cases) {
  for (const FailureCase& c : cases) {
    SCOPED_TRACE(c.name);
    const CoinsRun run = runCoinsOn(c.console);
    EXPECT_TRUE(run.exited);
    EXPECT_EQ(run.status, c.ending.status);
    EXPECT_PRED2(isExpectedReport, run.errors, c.ending.errors);
    EXPECT_EQ(run.output, c.ending.written);
  }
}

TEST(ConsoleFailure, StopsAtTheFirstFailureWithOneLineOnStandardError) {
  const std::size_t menuSize = writtenSize(kDefaultMenu);
  expectFailures({
      {"q", {textInput("q\n"), pipeOutput()}, endsWell(kDefaultMenu)},
      {"the end of input", {textInput(""), pipeOutput()}, endsWell(kDefaultMenu + "\n")},
      {"output to the full device",
       {textInput("q\n"), fullDeviceOutput()},
       writeFails("No space left on device")},
      {"a pipe whose reader has gone, SIGPIPE ignored, and keys for thousands of menus",
       {textInput(keysWithoutEnd()), pipeWithoutReaderOutput()},
       writeFails("Broken pipe")},
      {"output that fits exactly, then q",
       {textInput("q\n"), limitedFileOutput(menuSize)},
       endsWell(kDefaultMenu)},
      {"the line end at the end of input does not fit",
       {textInput(""), limitedFileOutput(menuSize)},
       writeFails("File too large", kDefaultMenu)},
      {"a prompt that does not fit: the program stops there",
       {textInput("n 5 q\n"), limitedFileOutput(menuSize + 10)},
       writeFails("File too large", kDefaultMenu + kCoinPrompt.substr(0, 10))},
      {"a directory as input",
       {directoryInput(), pipeOutput()},
       readFails("Is a directory", kDefaultMenu)},
  });
}

TEST(ConsoleFailure, ClosedStandardDescriptors) {
  expectFailures({
      {"output closed", {textInput("n 5 q\n"), closedOutput()}, writeFails("Bad file descriptor")},
      {"input closed",
       {closedInput(), pipeOutput()},
       readFails("Bad file descriptor", kDefaultMenu)},
  });
}

// The pipe holds what was written before it was full: the first menus of
// the thousands that the keys ask for, and not all of them.
TEST(ConsoleFailure, AFullNonBlockingPipeIsAWriteError) {
  const CoinsRun run = runCoinsOn({textInput(keysWithoutEnd()), nonBlockingPipeOutput()});
  EXPECT_TRUE(run.exited);
  EXPECT_EQ(run.status, 1);
  EXPECT_EQ(run.errors, failureReport("write", "Resource temporarily unavailable"));
  ASSERT_TRUE(run.output.has_value());
  std::string menus = kDefaultMenu;
  while (menus.size() <= run.output->size()) {
    menus += kDefaultMenu + kDefaultMenu;
  }
  EXPECT_FALSE(run.output->empty());
  EXPECT_EQ(*run.output, menus.substr(0, run.output->size()));
  EXPECT_LT(run.output->size(), kDefaultMenu.size() * (1 + 2 * kKeysWithoutEnd));
}

}  // namespace
