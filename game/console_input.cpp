#include "game/console_input.h"

#include <iostream>
#include <limits>

// std::cin stays tied to std::cout, so each read below first flushes a prompt
// that is still waiting to be written.

namespace {

// Below the lower bound of every number the program asks for, so that text
// which is not a number is refused like any other number out of bounds.
constexpr std::int32_t kNotANumber = 0;

bool reportEndOfInput() {
  std::cin.setstate(std::ios::failbit);
  std::cout << std::endl;
  return false;
}

}  // namespace

bool readKey(char& key) {
  if (std::cin >> key) {
    return true;
  }
  return reportEndOfInput();
}

bool readNumber(std::int32_t& number) {
  // Only white space up to the end means the input has ended; anything else,
  // a lone sign or digits out of range included, is text to refuse.
  std::cin >> std::ws;
  if (std::cin.peek() == std::char_traits<char>::eof()) {
    return reportEndOfInput();
  }
  if (std::cin >> number) {
    return true;
  }
  std::cin.clear();
  std::cin.ignore(std::numeric_limits<std::streamsize>::max(), '\n');
  number = kNotANumber;
  return true;
}

bool inputHasEnded() { return std::cin.fail(); }

void writeRefusal(const char* refusal, const char* prompt) {
  std::cout << std::endl
            << refusal << std::endl
            << "Try it again, please." << std::endl
            << std::endl
            << prompt;
}
