// The program on a real terminal: a pseudo-terminal whose line discipline
// echoes what is typed and turns every line end into "\r\n". Each answer is
// typed only once its prompt is on the screen, so a prompt left unflushed
// before a read makes the test time out waiting for it.

#include <gtest/gtest.h>
#include <poll.h>
#include <pty.h>
#include <sys/wait.h>
#include <unistd.h>

#include <csignal>
#include <string>
#include <vector>

#include "expected_text.h"
#include "run_coins.h"
#include "under_test.h"

namespace {

constexpr int kPromptTimeoutMs = 5000;

struct Terminal {
  int master = -1;
  pid_t child = -1;
  std::string screen;  // everything the terminal has shown so far
};

Terminal startCoins(bool ignoresHangUp = false) {
  Terminal terminal;
  terminal.child = forkpty(&terminal.master, nullptr, nullptr, nullptr);
  if (terminal.child == 0) {
    if (ignoresHangUp) {
      std::signal(SIGHUP, SIG_IGN);  // the ignored disposition survives exec
    }
    alarm(kRunSeconds);  // survives exec: a program that hangs is killed
    startCommand(gameCommand({}));
    _exit(127);
  }
  return terminal;
}

// Reads what the terminal shows until it holds at least `size` bytes, the
// program has ended, or nothing new arrives for a while.
void readScreenUpTo(Terminal& terminal, std::size_t size) {
  while (terminal.screen.size() < size) {
    pollfd ready{terminal.master, POLLIN, 0};
    if (poll(&ready, 1, kPromptTimeoutMs) <= 0) {
      return;
    }
    char buffer[4096];
    const ssize_t got = read(terminal.master, buffer, sizeof buffer);
    if (got <= 0) {
      return;  // EIO: the program has ended and closed the terminal
    }
    terminal.screen.append(buffer, static_cast<std::size_t>(got));
  }
}

// Waits until the screen shows exactly `expected`, then types `keys`.
void expectScreenThenType(Terminal& terminal, const std::string& expected,
                          const std::string& keys) {
  readScreenUpTo(terminal, expected.size());
  ASSERT_EQ(terminal.screen, expected) << "the screen before typing \"" << keys << "\"";
  ASSERT_EQ(write(terminal.master, keys.data(), keys.size()), static_cast<ssize_t>(keys.size()));
}

// Reads the rest of the screen and the exit status.
int finish(Terminal& terminal) {
  readScreenUpTo(terminal, std::string::npos);
  close(terminal.master);
  int waitStatus = 0;
  waitpid(terminal.child, &waitStatus, 0);
  return WIFEXITED(waitStatus) ? WEXITSTATUS(waitStatus) : -1;
}

std::string onTerminal(const std::string& text) {
  std::string shown;
  for (const char c : text) {
    if (c == '\n') {
      shown += '\r';
    }
    shown += c;
  }
  return shown;
}

struct Step {
  std::string shown;  // what appears before the typing
  std::string typed;  // a line typed and its Enter, echoed as "typed\n"
};

// Plays the steps, typing each line only once the screen shows all before it.
void playSession(const std::vector<Step>& steps) {
  Terminal terminal = startCoins();
  ASSERT_GT(terminal.child, 0);
  std::string expected;
  for (const Step& step : steps) {
    expected += onTerminal(step.shown);
    expectScreenThenType(terminal, expected, step.typed + "\r");
    if (::testing::Test::HasFatalFailure()) {
      kill(terminal.child, SIGKILL);
      finish(terminal);
      return;
    }
    expected += onTerminal(step.typed + "\n");
  }
  EXPECT_EQ(finish(terminal), 0);
  EXPECT_EQ(terminal.screen, expected);
}

TEST(RealTerminal, SampleGameReadsAsDesigned) {
  // From the first banner to "c", the game's steps with their echoes read
  // exactly as the sample game of four coins.
  playSession({
      {kDefaultMenu, "n"},
      {kCoinPrompt, "4"},
      {menu(4, 3, 'W', 'U'), "p"},
      {userTurn(1), "5"},
      {kRuleViolation + kUserPrompt, "3"},
      {userTook(3, 4) + kBanner + kWinningComment + computerTook(2, 1, 1) + kComputerWinsByLastCoin,
       "c"},
      {menu(4, 3, 'W', 'U'), "q"},
  });
}

TEST(RealTerminal, CtrlDAtTheMenuEndsWithOneLineEnd) {
  Terminal terminal = startCoins();
  ASSERT_GT(terminal.child, 0);
  const std::string menuShown = onTerminal(kDefaultMenu);
  expectScreenThenType(terminal, menuShown, "\x04");
  EXPECT_EQ(finish(terminal), 0);
  EXPECT_EQ(terminal.screen, menuShown + "\r\n");
}

// A terminal that goes away while the program waits for a key, as when its
// window is closed, with SIGHUP ignored: Linux answers the waiting read with
// an error while the terminal hangs up, or with the end of input once it has
// hung up, after which the line end written at the end of input fails. Either
// is a failure of the console, not an end of input. The report goes to the
// terminal that has gone, so only the status shows it. The program stopped
// while the terminal goes away meets the second answer every time.
TEST(RealTerminal, ATerminalThatGoesAwayIsAFailure) {
  for (const bool stoppedMeanwhile : {false, true}) {
    SCOPED_TRACE(stoppedMeanwhile ? "the program stopped while the terminal hangs up"
                                  : "the program waiting in its read");
    Terminal terminal = startCoins(true);
    ASSERT_GT(terminal.child, 0);
    readScreenUpTo(terminal, onTerminal(kDefaultMenu).size());
    ASSERT_EQ(terminal.screen, onTerminal(kDefaultMenu));
    int waitStatus = 0;
    if (stoppedMeanwhile) {
      kill(terminal.child, SIGSTOP);
      ASSERT_EQ(waitpid(terminal.child, &waitStatus, WUNTRACED), terminal.child);
      ASSERT_TRUE(WIFSTOPPED(waitStatus));
    }
    close(terminal.master);  // returns once the terminal has hung up
    if (stoppedMeanwhile) {
      kill(terminal.child, SIGCONT);
    }
    waitpid(terminal.child, &waitStatus, 0);
    EXPECT_TRUE(WIFEXITED(waitStatus));
    EXPECT_EQ(WEXITSTATUS(waitStatus), 1);
  }
}

}  // namespace
