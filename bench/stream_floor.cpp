// The floor for a program bound to std::cout: it reads all of its standard
// input, then writes the pieces of a reference output through std::cout,
// each piece one insertion and then std::endl, or std::flush for a prompt.
// Its distance from the floor is what the standard streams alone cost.
//
//   stream_floor PIECES < INPUT

#include <iostream>

#include "pieces.h"

int main(int argc, char** argv) {
  std::ios::sync_with_stdio(false);
  return replayPieces(argc, argv, [](std::string_view piece) {
    if (!piece.empty() && piece.back() == '\n') {
      std::cout << piece.substr(0, piece.size() - 1) << std::endl;
    } else {
      std::cout << piece << std::flush;
    }
  });
}
