#ifndef COINS_TESTS_UNDER_TEST_H
#define COINS_TESTS_UNDER_TEST_H

// The program under test and the platform it was built for, as the cache
// variables COINS_TEST_* describe them: how it is started, how it writes a
// line end and how it words a failure of the console. No other part of the
// tests knows which platform the program runs on.

#include <cstddef>
#include <string>
#include <vector>

// The words that start the game with these arguments: the launcher's words,
// the program, the arguments.
std::vector<std::string> gameCommand(const std::vector<std::string>& arguments);

// The words that start coins_draws, which prints the first `count` values of
// the program's own rand().
std::vector<std::string> drawsCommand(int count);

// True when the program is a Windows console program.
bool programIsWindows();

// True when the launcher opens a standard descriptor that the test has
// closed before the program can meet it closed, as node does with /dev/null.
bool launcherOpensClosedDescriptors();

// The text the program has written, with each line end as "\n": a Windows
// program writes "\r\n" for each.
std::string asText(const std::string& bytes);

// How many bytes the program writes for the text.
std::size_t writtenSize(const std::string& text);

// Whether what the program wrote to standard error is the report expected.
// A Windows program's reason, after "error: ", is its C runtime's own
// wording, so there only the form is checked: the same words up to the
// reason, a reason, and one line end.
bool isExpectedReport(const std::string& errors, const std::string& expected);

#endif
