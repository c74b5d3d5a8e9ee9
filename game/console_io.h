#ifndef COINS_GAME_CONSOLE_IO_H
#define COINS_GAME_CONSOLE_IO_H

#include <cstdint>
#include <iostream>

// The console, both ways: every read from standard input goes through these
// helpers, and so does every write that a read, a refusal or the program's
// end makes, so the ways a read or a write can end are handled in one place:
// - Each read first writes what waits in std::cout, so that a prompt is seen
//   before the user types.
// - Reading stops for good at the end of input, where one line end is
//   written, and at the first write or read of the console that fails, which
//   is reported in one line on standard error. The helper then returns
//   false; the caller returns at once, writing nothing more, and so does
//   every caller above it, up to the outermost one.
// - Text that is not a number where one is asked for is discarded up to the
//   end of its line and read as a number that every rule refuses.

// Reads the next character that is not white space.
[[nodiscard]] bool readKey(char& key);

// Reads a signed 32-bit decimal number.
[[nodiscard]] bool readNumber(std::int32_t& number);

// True once reading has stopped.
[[nodiscard]] bool readingHasStopped();

// Checks the output that no read has followed, at the program's end, and
// returns the exit status: 1 after a failure of the console, 0 otherwise.
[[nodiscard]] int finishConsole();

// Writes the refusal of a number and the prompt once more.
void writeRefusal(const char* refusal, const char* prompt);

// Writes the prompt and reads numbers until one is accepted; each refused
// number is answered with the refusal and the prompt again.
template <typename IsAccepted>
[[nodiscard]] bool askForNumber(const char* prompt, const char* refusal, IsAccepted isAccepted,
                                std::int32_t& number) {
  std::cout << prompt;
  if (!readNumber(number)) {
    return false;
  }
  while (!isAccepted(number)) {
    writeRefusal(refusal, prompt);
    if (!readNumber(number)) {
      return false;
    }
  }
  return true;
}

#endif
