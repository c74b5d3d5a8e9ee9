// Feeds each input to the command loop as its standard input, in-process.
// The sanitizers catch memory faults and undefined behaviour; libFuzzer's
// timeout catches a loop that does not end. Each run must return status 0
// with its last output a line end: at "q" the menu's empty line, at the end
// of input the one line end written then.

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <iostream>
#include <sstream>
#include <string>

#include "app/command_loop.h"

// NOLINTNEXTLINE(readability-identifier-naming): libFuzzer names the entry point
extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  std::istringstream input(std::string(reinterpret_cast<const char*>(data), size));
  std::ostringstream output;
  // Giving a stream a new buffer also clears its state (rdbuf calls
  // clear()). A stream's state is all the console keeps from one read to the
  // next, and a run that met the end of input leaves std::cin failed: each
  // run starts from a console as at the program's start.
  std::streambuf* const savedInput = std::cin.rdbuf(input.rdbuf());
  std::streambuf* const savedOutput = std::cout.rdbuf(output.rdbuf());
  const int status = runCommandLoop();
  std::cin.rdbuf(savedInput);
  std::cout.rdbuf(savedOutput);
  const std::string written = output.str();
  if (status != 0 || written.empty() || written.back() != '\n') {
    std::abort();
  }
  return 0;
}
