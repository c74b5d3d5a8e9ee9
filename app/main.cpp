#include <iostream>

#include "app/command_loop.h"

// Command-line arguments are ignored.
int main() {
  // The standard streams share nothing with C stdio, so they keep their own
  // buffers: an insertion is a copy, and each std::endl one write(2). std::cin
  // stays tied to std::cout, so a prompt is still flushed before every read.
  std::ios::sync_with_stdio(false);
  return runCommandLoop();
}
