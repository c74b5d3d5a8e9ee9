#ifndef COINS_BENCH_PIECES_H
#define COINS_BENCH_PIECES_H

// A reference output cut into the pieces that the console rules write with
// one write(2) each, stored as a 4-byte length and the bytes of each piece.

#include <fcntl.h>
#include <sys/mman.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdint>
#include <cstring>
#include <string_view>

// Maps the pieces file into memory; false when it cannot be read.
inline bool mapPieces(const char* path, std::string_view& pieces) {
  const int fd = open(path, O_RDONLY);
  struct stat info {};
  if (fd < 0 || fstat(fd, &info) != 0) {
    return false;
  }
  const auto size = static_cast<std::size_t>(info.st_size);
  void* const mapped = size > 0 ? mmap(nullptr, size, PROT_READ, MAP_PRIVATE, fd, 0) : nullptr;
  if (mapped == MAP_FAILED) {
    return false;
  }
  pieces = std::string_view(static_cast<const char*>(mapped), size);
  return true;
}

// Reads all of standard input, as the game would, and drops it.
inline void readAllInput() {
  static char input[1 << 16];
  while (read(STDIN_FILENO, input, sizeof input) > 0) {
  }
}

// The whole of a floor: maps the pieces file that is its one argument, reads
// all of standard input, then writes each piece with writePiece. Exit
// status 2 when the pieces cannot be read.
template <typename WritePiece>
int replayPieces(int argc, char** argv, WritePiece writePiece) {
  std::string_view pieces;
  if (argc != 2 || !mapPieces(argv[1], pieces)) {
    return 2;
  }
  readAllInput();
  for (std::size_t at = 0; at + 4 <= pieces.size();) {
    std::uint32_t length = 0;
    std::memcpy(&length, pieces.data() + at, 4);
    at += 4;
    writePiece(pieces.substr(at, length));
    at += length;
  }
  return 0;
}

#endif
