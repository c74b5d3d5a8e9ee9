#include "game/console_io.h"

#include <algorithm>
#include <cctype>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <iostream>
#include <limits>

// Reading stops for good at the end of input or at the first failure of the
// console, and std::cin stays failed from then on. Its badbit marks a
// failure that has been reported on standard error.

namespace {

// Below the lower bound of every number the program asks for, so that text
// which is not a number is refused like any other number out of bounds.
constexpr std::int32_t kNotANumber = 0;

// Beyond both ends of the 32-bit range. A longer run of digits is held at
// this magnitude, so that reading it costs no memory.
constexpr std::int64_t kOutOfRange = std::int64_t{1} << 32;

bool reportFailure(const char* operation, int error) {
  // One line, in one write(2): standard error is unbuffered.
  std::fprintf(stderr, "coins: %s error: %s\n", operation, std::strerror(error));
  std::cin.setstate(std::ios::badbit);
  return false;
}

// A failed write leaves std::cout bad, or on a terminal stdout's error flag
// alone: stdout is line-buffered there, and glibc's fwrite() answers success
// for a line it has failed to write, which is how libc++ writes std::cout.
bool writeHasFailed() { return std::cout.bad() || std::ferror(stdout) != 0; }

// Every output is followed by a read or by the program's end, and both come
// here first: what waits in std::cout is written, so a prompt is out before
// the user types, and a write that has failed, now or earlier, stops the
// program before anything more is read. A failed write makes no more
// write(2) calls, so errno is still the failure's own.
bool flushOutput() {
  std::cout.flush();
  if (writeHasFailed()) {
    return reportFailure("write", errno);
  }
  return true;
}

// libstdc++ marks a failed read(2) with badbit; libc++ reads std::cin
// through C stdio, which marks it on stdin alone.
bool readHasFailed() { return std::cin.bad() || std::ferror(stdin) != 0; }

// Called when a read met no text, which has left std::cin failed: at the
// end of input one line end is written; a read that failed is reported
// instead.
bool stopReading() {
  const int error = errno;
  if (readHasFailed()) {
    return reportFailure("read", error);
  }
  std::cout << std::endl;
  return false;
}

// Takes an optional sign and the digits after it, as the standard extraction
// of a signed 32-bit number does, and leaves the character after them. False
// when there are no digits or the number is out of range.
bool extractNumber(std::int32_t& number) {
  const int sign = std::cin.peek();
  if (sign == '-' || sign == '+') {
    std::cin.ignore();
  }
  std::int64_t magnitude = 0;
  bool hasDigits = false;
  for (int next = std::cin.peek(); std::isdigit(next) != 0; next = std::cin.peek()) {
    std::cin.ignore();
    magnitude = std::min(magnitude * 10 + (next - '0'), kOutOfRange);
    hasDigits = true;
  }
  const std::int64_t value = sign == '-' ? -magnitude : magnitude;
  if (!hasDigits || value < std::numeric_limits<std::int32_t>::min() ||
      value > std::numeric_limits<std::int32_t>::max()) {
    return false;
  }
  number = static_cast<std::int32_t>(value);
  return true;
}

}  // namespace

bool readKey(char& key) {
  if (!flushOutput()) {
    return false;
  }
  if (std::cin >> key) {
    return true;
  }
  return stopReading();
}

bool readNumber(std::int32_t& number) {
  if (!flushOutput()) {
    return false;
  }
  // Only white space up to the end means the input has ended; anything else,
  // a lone sign or digits out of range included, is text to refuse.
  std::cin >> std::ws;
  if (std::cin.peek() == std::char_traits<char>::eof()) {
    return stopReading();
  }
  if (!extractNumber(number)) {
    std::cin.ignore(std::numeric_limits<std::streamsize>::max(), '\n');
    number = kNotANumber;
  }
  if (readHasFailed()) {
    return stopReading();
  }
  return true;
}

bool readingHasStopped() { return std::cin.fail(); }

int finishConsole() {
  if (!std::cin.bad()) {
    static_cast<void>(flushOutput());
  }
  return std::cin.bad() ? 1 : 0;
}

void writeRefusal(const char* refusal, const char* prompt) {
  std::cout << std::endl
            << refusal << std::endl
            << "Try it again, please." << std::endl
            << std::endl
            << prompt;
}
