// A console that cannot be written or read: the program stops at the first
// failure with one line on standard error and exit status 1, while "q" and
// the end of input keep status 0 and leave standard error empty.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "expected_text.h"
#include "run_coins.h"
#include "under_test.h"

namespace {

std::string keysWithoutEnd() {
  std::string keys;
  for (int i = 0; i < 10000; ++i) {
    keys += "x\n";
  }
  return keys;
}

struct FailureCase {
  const char* name;
  Input input;
  std::string text;  // the input, for Input::Text
  Output output;
  std::size_t sizeLimit;  // for Output::LimitedFile
  int status;
  std::string errors;
  std::string written;  // checked where the output can be read back
};

void expectFailures(const std::vector<FailureCase>& cases) {
  for (const FailureCase& c : cases) {
    SCOPED_TRACE(c.name);
    const CoinsRun run = runCoinsOn({c.input, c.text, c.output, c.sizeLimit});
    EXPECT_TRUE(run.exited);
    EXPECT_EQ(run.status, c.status);
    EXPECT_PRED2(isExpectedReport, run.errors, c.errors);
    EXPECT_EQ(run.output, c.written);
  }
}

TEST(ConsoleFailure, StopsAtTheFirstFailureWithOneLineOnStandardError) {
  const std::size_t menuSize = writtenSize(kDefaultMenu);
  const std::vector<FailureCase> cases = {
      {"q", Input::Text, "q\n", Output::Pipe, 0, 0, "", kDefaultMenu},
      {"the end of input", Input::Text, "", Output::Pipe, 0, 0, "", kDefaultMenu + "\n"},
      {"output to the full device", Input::Text, "q\n", Output::FullDevice, 0, 1,
       "coins: write error: No space left on device\n", ""},
      {"a pipe whose reader has gone, SIGPIPE ignored, and keys for thousands of menus",
       Input::Text, keysWithoutEnd(), Output::PipeWithoutReader, 0, 1,
       "coins: write error: Broken pipe\n", ""},
      {"output that fits exactly, then q", Input::Text, "q\n", Output::LimitedFile, menuSize, 0, "",
       kDefaultMenu},
      {"the line end at the end of input does not fit", Input::Text, "", Output::LimitedFile,
       menuSize, 1, "coins: write error: File too large\n", kDefaultMenu},
      {"a prompt that does not fit: the program stops there", Input::Text, "n 5 q\n",
       Output::LimitedFile, menuSize + 10, 1, "coins: write error: File too large\n",
       kDefaultMenu + kCoinPrompt.substr(0, 10)},
      {"a directory as input", Input::Directory, "", Output::Pipe, 0, 1,
       "coins: read error: Is a directory\n", kDefaultMenu},
  };
  expectFailures(cases);
}

TEST(ConsoleFailure, ClosedStandardDescriptors) {
  expectFailures({
      {"output closed", Input::Text, "n 5 q\n", Output::Closed, 0, 1,
       "coins: write error: Bad file descriptor\n", ""},
      {"input closed", Input::Closed, "", Output::Pipe, 0, 1,
       "coins: read error: Bad file descriptor\n", kDefaultMenu},
  });
}

TEST(ConsoleFailure, AFullNonBlockingPipeIsAWriteError) {
  Console console;
  console.text = keysWithoutEnd();
  console.output = Output::NonBlockingPipe;
  const CoinsRun run = runCoinsOn(console);
  EXPECT_TRUE(run.exited);
  EXPECT_EQ(run.status, 1);
  EXPECT_EQ(run.errors, "coins: write error: Resource temporarily unavailable\n");
  EXPECT_EQ(run.output, "");
}

}  // namespace
