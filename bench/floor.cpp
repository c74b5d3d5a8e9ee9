// The floor: a program that reads all of its standard input, then writes the
// bytes of a reference output with one write(2) for each piece the console
// rules demand and nothing else. Nothing conforming can be cheaper.
//
//   floor PIECES < INPUT

#include <unistd.h>

#include <cstdlib>

#include "pieces.h"

int main(int argc, char** argv) {
  return replayPieces(argc, argv, [](std::string_view piece) {
    if (write(STDOUT_FILENO, piece.data(), piece.size()) != static_cast<ssize_t>(piece.size())) {
      std::exit(1);
    }
  });
}
