// Prints the first values of rand(), unseeded as the game leaves it, one a
// line: as many as the argument says, 100 without one.

#include <cstdio>
#include <cstdlib>

int main(int argc, char** argv) {
  const int count = argc > 1 ? std::atoi(argv[1]) : 100;
  for (int i = 0; i < count; ++i) {
    std::printf("%d\n", std::rand());
  }
  return 0;
}
