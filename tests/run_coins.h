#ifndef COINS_TESTS_RUN_COINS_H
#define COINS_TESTS_RUN_COINS_H

#include <string>
#include <vector>

struct CoinsRun {
  std::string output;   // everything written to standard output
  bool exited = false;  // ended by exit, not by a signal
  int status = -1;      // the exit status when exited
};

// Runs the built coins with the given standard input (a file, so the program
// meets a real end of input) and collects its standard output. A program
// that is still running after some seconds is killed.
CoinsRun runCoins(const std::string& input, const std::vector<std::string>& arguments = {});

#endif
