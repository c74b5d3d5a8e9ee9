#ifndef COINS_TESTS_RUN_COINS_H
#define COINS_TESTS_RUN_COINS_H

#include <cstddef>
#include <optional>
#include <string>
#include <vector>

// How the program's standard input is set up: made by the functions below.
struct Input {
  enum class Kind { Text, Directory, Closed, File } kind = Kind::Text;
  std::string text;  // Text
  int file = -1;     // File
};

// A file holding the text, so that the program meets a real end of input.
Input textInput(std::string text);
// "/", which cannot be read.
Input directoryInput();
Input closedInput();
// The open file, read from its current offset; closed by the run.
Input fileInput(int fd);

// How the program's standard output is set up: made by the functions below.
struct Output {
  enum class Kind { Pipe, FullDevice, Closed, PipeWithoutReader, NonBlockingPipe, LimitedFile };
  Kind kind = Kind::Pipe;
  std::size_t sizeLimit = 0;  // LimitedFile
};

// A pipe read to its end by the test.
Output pipeOutput();
// /dev/full, where every write fails.
Output fullDeviceOutput();
Output closedOutput();
// A pipe whose reader has gone, with SIGPIPE ignored.
Output pipeWithoutReaderOutput();
// A non-blocking pipe, not read until the program has ended, so it fills up.
Output nonBlockingPipeOutput();
// A file the program may not make longer than the limit; SIGXFSZ ignored.
Output limitedFileOutput(std::size_t sizeLimit);

struct Console {
  Input input = textInput("");
  Output output = pipeOutput();
};

struct CoinsRun {
  // What reached standard output, each line end as "\n": none where the
  // output cannot be read back (a device, a closed descriptor, a pipe whose
  // reader has gone).
  std::optional<std::string> output;
  std::string errors;   // everything written to standard error
  bool exited = false;  // ended by exit, not by a signal
  int status = -1;      // the exit status when exited
  long peakKiB = 0;     // the program's peak resident set size
};

// A temporary file, already unlinked, holding the text. Its offset is at the
// start.
int makeFile(const std::string& text);

// Runs the program under test on the console described, with the given
// arguments. A program that is still running after a minute is killed, with
// all it has started.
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
