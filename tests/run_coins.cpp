#include "run_coins.h"

#include <fcntl.h>
#include <poll.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <sstream>
#include <utility>

#include "under_test.h"

// A run in three stages: every descriptor is opened, the child becomes the
// program, and the test collects what it wrote and how it ended.

namespace {

void check(bool succeeded, const char* what) {
  if (!succeeded) {
    std::perror(what);
    std::abort();
  }
}

// When the test reads back what reached standard output.
enum class ReadBack { WhileRunning, AfterExit, Never };

ReadBack readBackOf(Output::Kind kind) {
  switch (kind) {
    case Output::Kind::Pipe:
      return ReadBack::WhileRunning;
    case Output::Kind::NonBlockingPipe:
    case Output::Kind::LimitedFile:
      return ReadBack::AfterExit;
    case Output::Kind::FullDevice:
    case Output::Kind::Closed:
    case Output::Kind::PipeWithoutReader:
      break;
  }
  return ReadBack::Never;
}

// The descriptors of a run; -1 for a standard descriptor that is closed,
// and for an output that cannot be read back.
struct Descriptors {
  int input = -1;     // the program's standard input
  int output = -1;    // the program's standard output
  int readBack = -1;  // the test's end of it
  int errors[2] = {-1, -1};
};

// Stage 1. Everything is opened before the child rearranges its
// descriptors, so that no descriptor opened later lands on a closed 0 or 1.
int openInput(const Input& input) {
  switch (input.kind) {
    case Input::Kind::Text:
      return makeFile(input.text);
    case Input::Kind::Directory: {
      const int fd = open("/", O_RDONLY | O_DIRECTORY);
      check(fd >= 0, "open /");
      return fd;
    }
    case Input::Kind::File:
      return input.file;
    case Input::Kind::Closed:
      break;
  }
  return -1;
}

void openOutput(const Output& output, Descriptors& fds) {
  int ends[2] = {-1, -1};
  switch (output.kind) {
    case Output::Kind::Pipe:
      check(pipe(ends) == 0, "pipe");
      fds.readBack = ends[0];
      fds.output = ends[1];
      break;
    case Output::Kind::PipeWithoutReader:
      check(pipe(ends) == 0, "pipe");
      close(ends[0]);
      fds.output = ends[1];
      break;
    case Output::Kind::NonBlockingPipe:
      check(pipe(ends) == 0, "pipe");
      check(fcntl(ends[1], F_SETFL, O_NONBLOCK) == 0, "fcntl");
      fds.readBack = ends[0];
      fds.output = ends[1];
      break;
    case Output::Kind::FullDevice:
      fds.output = open("/dev/full", O_WRONLY);
      check(fds.output >= 0, "open /dev/full");
      break;
    case Output::Kind::LimitedFile:
      fds.output = makeFile("");
      fds.readBack = dup(fds.output);
      break;
    case Output::Kind::Closed:
      break;
  }
}

Descriptors openConsole(const Console& console) {
  Descriptors fds;
  fds.input = openInput(console.input);
  openOutput(console.output, fds);
  check(pipe(fds.errors) == 0, "pipe");
  return fds;
}

// Puts fd on target, or closes target when fd is -1.
void placeOn(int fd, int target) {
  if (fd < 0) {
    close(target);
  } else {
    dup2(fd, target);
  }
}

// Stage 2, in the child.
[[noreturn]] void becomeTheProgram(const std::vector<std::string>& command, const Console& console,
                                   const Descriptors& fds) {
  setpgid(0, 0);  // a group of its own, so that all it starts can be killed
  placeOn(fds.input, STDIN_FILENO);
  placeOn(fds.output, STDOUT_FILENO);
  dup2(fds.errors[1], STDERR_FILENO);
  for (const int fd : {fds.input, fds.output, fds.readBack, fds.errors[0], fds.errors[1]}) {
    if (fd > STDERR_FILENO) {
      close(fd);
    }
  }
  // An ignored disposition survives exec.
  switch (console.output.kind) {
    case Output::Kind::PipeWithoutReader:
      std::signal(SIGPIPE, SIG_IGN);
      break;
    case Output::Kind::LimitedFile: {
      std::signal(SIGXFSZ, SIG_IGN);
      const rlimit limit{console.output.sizeLimit, console.output.sizeLimit};
      setrlimit(RLIMIT_FSIZE, &limit);
      break;
    }
    default:
      break;
  }
  // A library preloaded into every program (libfaketime, as a build that
  // varies the time preloads it) may open a file of its own before main,
  // and so take the number of a closed standard descriptor: the program
  // must find it closed.
  if (console.input.kind == Input::Kind::Closed || console.output.kind == Output::Kind::Closed) {
    unsetenv("LD_PRELOAD");
  }
  alarm(kRunSeconds + 10);  // survives exec, should the test itself be killed
  startCommand(command);
  _exit(127);
}

// Stage 3.
std::string readToEnd(int fd) {
  std::string text;
  char buffer[65536];
  ssize_t got = 0;
  while ((got = read(fd, buffer, sizeof buffer)) > 0) {
    text.append(buffer, static_cast<std::size_t>(got));
  }
  return text;
}

// Reads each descriptor to its end, or until the deadline has passed. False
// when the deadline came first.
bool readAllBefore(std::chrono::steady_clock::time_point deadline,
                   std::vector<std::pair<int, std::string*>> sources) {
  while (!sources.empty()) {
    const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(
        deadline - std::chrono::steady_clock::now());
    std::vector<pollfd> ready;
    ready.reserve(sources.size());
    for (const auto& source : sources) {
      ready.push_back({source.first, POLLIN, 0});
    }
    if (left.count() <= 0 ||
        poll(ready.data(), ready.size(), static_cast<int>(left.count())) <= 0) {
      return false;
    }
    for (std::size_t i = ready.size(); i-- > 0;) {
      if (ready[i].revents == 0) {
        continue;
      }
      char buffer[65536];
      const ssize_t got = read(ready[i].fd, buffer, sizeof buffer);
      if (got > 0) {
        sources[i].second->append(buffer, static_cast<std::size_t>(got));
      } else {
        sources.erase(sources.begin() + static_cast<std::ptrdiff_t>(i));
      }
    }
  }
  return true;
}

CoinsRun collect(pid_t child, const Console& console, const Descriptors& fds) {
  for (const int fd : {fds.input, fds.output, fds.errors[1]}) {
    if (fd >= 0) {
      close(fd);
    }
  }
  const ReadBack readBack = readBackOf(console.output.kind);
  CoinsRun run;
  std::string written;
  std::vector<std::pair<int, std::string*>> sources{{fds.errors[0], &run.errors}};
  if (readBack == ReadBack::WhileRunning) {
    sources.emplace_back(fds.readBack, &written);
  }
  const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(kRunSeconds);
  if (!readAllBefore(deadline, sources)) {
    kill(-child, SIGKILL);
  }
  close(fds.errors[0]);
  int waitStatus = 0;
  rusage usage{};
  wait4(child, &waitStatus, 0, &usage);
  run.exited = WIFEXITED(waitStatus);
  run.status = run.exited ? WEXITSTATUS(waitStatus) : -1;
  run.peakKiB = usage.ru_maxrss;
  if (readBack == ReadBack::AfterExit) {
    lseek(fds.readBack, 0, SEEK_SET);  // a file's; a pipe has no offset to set
    written = readToEnd(fds.readBack);
  }
  if (fds.readBack >= 0) {
    close(fds.readBack);
  }
  if (readBack != ReadBack::Never) {
    run.output = asText(written);
  }
  run.errors = asText(run.errors);
  return run;
}

CoinsRun runOn(const std::vector<std::string>& command, const Console& console) {
  const Descriptors fds = openConsole(console);
  const pid_t child = fork();
  if (child == 0) {
    becomeTheProgram(command, console, fds);
  }
  setpgid(child, child);
  return collect(child, console, fds);
}

}  // namespace

Input textInput(std::string text) { return {Input::Kind::Text, std::move(text), -1}; }
Input directoryInput() { return {Input::Kind::Directory, "", -1}; }
Input closedInput() { return {Input::Kind::Closed, "", -1}; }
Input fileInput(int fd) { return {Input::Kind::File, "", fd}; }

Output pipeOutput() { return {Output::Kind::Pipe, 0}; }
Output fullDeviceOutput() { return {Output::Kind::FullDevice, 0}; }
Output closedOutput() { return {Output::Kind::Closed, 0}; }
Output pipeWithoutReaderOutput() { return {Output::Kind::PipeWithoutReader, 0}; }
Output nonBlockingPipeOutput() { return {Output::Kind::NonBlockingPipe, 0}; }
Output limitedFileOutput(std::size_t sizeLimit) { return {Output::Kind::LimitedFile, sizeLimit}; }

int makeFile(const std::string& text) {
  char path[] = "/tmp/coins-test-XXXXXX";
  const int fd = mkstemp(path);
  check(fd >= 0, "mkstemp");
  unlink(path);
  check(write(fd, text.data(), text.size()) == static_cast<ssize_t>(text.size()) &&
            lseek(fd, 0, SEEK_SET) == 0,
        "temporary file");
  return fd;
}

void startCommand(const std::vector<std::string>& command) {
  std::vector<char*> argv;
  argv.reserve(command.size() + 1);
  for (const std::string& word : command) {
    argv.push_back(const_cast<char*>(word.c_str()));
  }
  argv.push_back(nullptr);
  execvp(argv[0], argv.data());
}

CoinsRun runCoinsOn(const Console& console, const std::vector<std::string>& arguments) {
  return runOn(gameCommand(arguments), console);
}

CoinsRun runCoins(const std::string& input, const std::vector<std::string>& arguments) {
  return runCoinsOn({textInput(input), pipeOutput()}, arguments);
}

std::vector<int> randDraws(int count) {
  const CoinsRun run = runOn(drawsCommand(count), Console{});
  std::vector<int> draws;
  if (!run.exited || run.status != 0 || !run.output) {
    return draws;
  }
  std::istringstream values(*run.output);
  for (int value = 0; values >> value;) {
    draws.push_back(value);
  }
  if (draws.size() != static_cast<std::size_t>(count)) {
    draws.clear();
  }
  return draws;
}
