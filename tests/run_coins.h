#ifndef COINS_TESTS_RUN_COINS_H
#define COINS_TESTS_RUN_COINS_H

#include <string>
#include <vector>

// How the program's standard input is set up.
enum class Input {
  Text,       // a file holding the text, so that the program meets a real end of input
  Directory,  // "/", which cannot be read
  Closed,
  File,  // the open file in Console::file, read from its current offset
};

// How the program's standard output is set up.
enum class Output {
  Pipe,        // read to its end by the test
  FullDevice,  // /dev/full, where every write fails
  Closed,
  PipeWithoutReader,  // its reader has gone, and the program ignores SIGPIPE
  NonBlockingPipe,    // not read until the program has ended, so it fills up
  LimitedFile,        // a file the program may not make longer than sizeLimit
};

struct Console {
  Input input = Input::Text;
  std::string text;  // the input, for Input::Text
  Output output = Output::Pipe;
  std::size_t sizeLimit = 0;  // for Output::LimitedFile; SIGXFSZ is ignored
  int file = -1;              // for Input::File; closed by the run
};

struct CoinsRun {
  std::string output;   // what reached standard output, for a pipe or a file
  std::string errors;   // everything written to standard error
  bool exited = false;  // ended by exit, not by a signal
  int status = -1;      // the exit status when exited
  long peakKiB = 0;     // the program's peak resident set size
};

// A temporary file, already unlinked, holding the text. Its offset is at the
// start.
int makeFile(const std::string& text);

// Runs the program under test on the console described, with the given
// arguments. What it wrote is given as text, each line end as "\n". A program
// that is still running after a minute is killed, with all it has started.
CoinsRun runCoinsOn(const Console& console, const std::vector<std::string>& arguments = {});

// Runs the program under test with the text as its standard input, and
// standard output a pipe.
CoinsRun runCoins(const std::string& input, const std::vector<std::string>& arguments = {});

// The first `count` values of the program's own rand(), unseeded as the game
// leaves it; empty when they cannot be had.
std::vector<int> randDraws(int count);

// Starts the command, searched on PATH, in the process that calls it: for a
// child that has set up its descriptors. It returns only if it fails.
void startCommand(const std::vector<std::string>& command);

// How long a test waits for a program before it kills it.
constexpr int kRunSeconds = 60;

#endif
