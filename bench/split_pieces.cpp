// Cuts a reference output into the pieces that the console rules write with
// one write(2) each: a piece ends at every line end, and at every prompt,
// which is flushed before the read that follows it.
//
//   split_pieces < OUTPUT > PIECES
//
// Each piece is written as a 4-byte length and its bytes. The number of
// pieces goes to standard error.

#include <cstdint>
#include <iostream>
#include <iterator>
#include <string>

#include "expected_text.h"

int main() {
  const std::string prompts[] = {
      gameText("coinPrompt"),       gameText("maxPrompt"),        gameText("userPrompt"),
      gameText("pressCToContinue"), gameText("enterCToContinue"),
  };
  const std::string output((std::istreambuf_iterator<char>(std::cin)),
                           std::istreambuf_iterator<char>());
  std::size_t pieceCount = 0;
  std::size_t start = 0;
  const auto endPiece = [&](std::size_t end) {
    const auto length = static_cast<std::uint32_t>(end - start);
    std::cout.write(reinterpret_cast<const char*>(&length), sizeof length);
    std::cout.write(output.data() + start, static_cast<std::streamsize>(length));
    start = end;
    ++pieceCount;
  };
  for (std::size_t at = 0; at < output.size(); ++at) {
    if (output[at] == '\n') {
      endPiece(at + 1);
      continue;
    }
    for (const std::string& prompt : prompts) {
      if (at + 1 >= prompt.size() &&
          output.compare(at + 1 - prompt.size(), prompt.size(), prompt) == 0) {
        endPiece(at + 1);
        break;
      }
    }
  }
  if (start < output.size()) {
    endPiece(output.size());
  }
  std::cerr << pieceCount << std::endl;
  return 0;
}
