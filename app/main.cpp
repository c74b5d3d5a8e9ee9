#include <iostream>

#include "app/command_loop.h"

// Command-line arguments are ignored.
int main() {
  // The standard streams share nothing with C stdio, so they keep their own
  // buffers: an insertion is a copy, and each std::endl one write(2). Every
  // read flushes std::cout itself (game/console_io), so std::cin needs no
  // tie, which would flush again at every character a read takes.
  std::ios::sync_with_stdio(false);
  std::cin.tie(nullptr);
  return runCommandLoop();
}
