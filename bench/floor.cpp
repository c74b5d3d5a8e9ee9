// The floor: a program that reads all of its standard input, then writes the
// bytes of a reference output with one write(2) for each piece the console
// rules demand and nothing else. Nothing conforming can be cheaper.
//
//   floor PIECES < INPUT
//
// PIECES holds the output as pieces, each a 4-byte length and its bytes.

#include <fcntl.h>
#include <sys/mman.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdint>
#include <cstring>

int main(int argc, char** argv) {
  if (argc != 2) {
    return 2;
  }
  const int piecesFd = open(argv[1], O_RDONLY);
  struct stat info {};
  if (piecesFd < 0 || fstat(piecesFd, &info) != 0) {
    return 2;
  }
  const auto size = static_cast<std::size_t>(info.st_size);
  void* const mapped =
      size > 0 ? mmap(nullptr, size, PROT_READ, MAP_PRIVATE, piecesFd, 0) : nullptr;
  if (mapped == MAP_FAILED) {
    return 2;
  }
  const char* const pieces = static_cast<const char*>(mapped);

  static char input[1 << 16];
  while (read(STDIN_FILENO, input, sizeof input) > 0) {
  }
  for (std::size_t at = 0; at + 4 <= size;) {
    std::uint32_t length = 0;
    std::memcpy(&length, pieces + at, 4);
    at += 4;
    if (write(STDOUT_FILENO, pieces + at, length) != static_cast<ssize_t>(length)) {
      return 1;
    }
    at += length;
  }
  return 0;
}
