// Runs two programs alternately on the same standard input and prints the
// median wall time of each and the median of the paired ratios A/B. SINK is
// where their standard output goes: "null" (/dev/null), "file" (a regular
// file, truncated before each run) or "pipe" (read and dropped by this
// program, as a consumer of the transcript would).
//
//   compare SINK PAIRS INPUT PROGRAM_A [ARG...] -- PROGRAM_B [ARG...]

#include <fcntl.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <vector>

namespace {

const char* sink = "null";

double runOnce(char** argv, const char* inputPath) {
  int outputPipe[2] = {-1, -1};
  if (std::strcmp(sink, "pipe") == 0 && pipe(outputPipe) != 0) {
    std::exit(1);
  }
  const auto start = std::chrono::steady_clock::now();
  const pid_t child = fork();
  if (child == 0) {
    const int input = open(inputPath, O_RDONLY);
    int output = outputPipe[1];
    if (std::strcmp(sink, "null") == 0) {
      output = open("/dev/null", O_WRONLY);
    } else if (std::strcmp(sink, "file") == 0) {
      output = open("compare.out", O_WRONLY | O_CREAT | O_TRUNC, 0644);
    }
    dup2(input, STDIN_FILENO);
    dup2(output, STDOUT_FILENO);
    execv(argv[0], argv);
    _exit(127);
  }
  if (outputPipe[0] >= 0) {
    close(outputPipe[1]);
    static char drained[1 << 16];
    while (read(outputPipe[0], drained, sizeof drained) > 0) {
    }
    close(outputPipe[0]);
  }
  int status = 0;
  waitpid(child, &status, 0);
  const auto end = std::chrono::steady_clock::now();
  if (!WIFEXITED(status) || WEXITSTATUS(status) != 0) {
    std::fprintf(stderr, "%s failed\n", argv[0]);
    std::exit(1);
  }
  return std::chrono::duration<double, std::milli>(end - start).count();
}

double median(std::vector<double> values) {
  std::sort(values.begin(), values.end());
  const std::size_t middle = values.size() / 2;
  return values.size() % 2 == 1 ? values[middle] : (values[middle - 1] + values[middle]) / 2;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc < 7) {
    std::fprintf(stderr,
                 "usage: compare SINK PAIRS INPUT PROGRAM_A [ARG...] -- PROGRAM_B [ARG...]\n");
    return 2;
  }
  sink = argv[1];
  const int pairs = std::atoi(argv[2]);
  const char* const input = argv[3];
  char** const programA = argv + 4;
  char** programB = programA;
  while (*programB != nullptr && std::strcmp(*programB, "--") != 0) {
    ++programB;
  }
  if (*programB == nullptr) {
    return 2;
  }
  *programB++ = nullptr;

  std::vector<double> timesA;
  std::vector<double> timesB;
  std::vector<double> ratios;
  for (int pair = 0; pair < pairs; ++pair) {
    const double a = runOnce(programA, input);
    const double b = runOnce(programB, input);
    timesA.push_back(a);
    timesB.push_back(b);
    ratios.push_back(a / b);
  }
  std::printf("%.3f ms %.3f ms %.3f\n", median(timesA), median(timesB), median(ratios));
  return 0;
}
