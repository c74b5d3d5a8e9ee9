#ifndef COINS_TESTS_UNDER_TEST_H
#define COINS_TESTS_UNDER_TEST_H

// The program under test, as tests/CMakeLists.txt describes it from the
// cache variables COINS_TEST_*: how it is started, how it writes a line end,
// how it words a failure of the console, and where its input ends. No test
// knows which platform the program runs on.

#include <cstddef>
#include <string>
#include <vector>

// The words that start the game with these arguments: the launcher's words,
// the program, the arguments.
std::vector<std::string> gameCommand(const std::vector<std::string>& arguments);

// The words that start coins_draws, which prints the first `count` values of
// the program's own rand().
std::vector<std::string> drawsCommand(int count);

// True when a Ctrl-Z (0x1A) at the start of a line is the end of the
// program's input, as for a Windows console program.
bool ctrlZEndsInput();

// The text the program has written, with each line end as "\n" (a Windows
// program writes "\r\n" for each).
std::string asText(const std::string& bytes);

// How many bytes the program writes for the text.
std::size_t writtenSize(const std::string& text);

// Whether what the program wrote to standard error is the report expected.
// Where the reason, after "error: ", is the C runtime's own wording (a
// Windows program's), only the form is checked: the same words up to the
// reason, a reason, and one line end.
bool isExpectedReport(const std::string& errors, const std::string& expected);

#endif
