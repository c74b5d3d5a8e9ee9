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

namespace {

void check(bool succeeded, const char* what) {
  if (!succeeded) {
    std::perror(what);
    std::abort();
  }
}

}  // namespace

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

namespace {

int openInput(const Console& console) {
  switch (console.input) {
    case Input::Text:
      return makeFile(console.text);
    case Input::Directory: {
      const int fd = open("/", O_RDONLY | O_DIRECTORY);
      check(fd >= 0, "open /");
      return fd;
    }
    case Input::File:
      return console.file;
    case Input::Closed:
      break;
  }
  return -1;
}

// The descriptor the program writes to, and the one the test reads back.
struct OutputEnds {
  int program = -1;
  int test = -1;
};

OutputEnds openOutput(const Console& console) {
  OutputEnds ends;
  int fds[2] = {-1, -1};
  switch (console.output) {
    case Output::Pipe:
    case Output::PipeWithoutReader:
    case Output::NonBlockingPipe:
      check(pipe(fds) == 0, "pipe");
      ends.program = fds[1];
      ends.test = fds[0];
      if (console.output == Output::PipeWithoutReader) {
        close(ends.test);
        ends.test = -1;
      }
      if (console.output == Output::NonBlockingPipe) {
        check(fcntl(ends.program, F_SETFL, O_NONBLOCK) == 0, "fcntl");
      }
      break;
    case Output::FullDevice:
      ends.program = open("/dev/full", O_WRONLY);
      check(ends.program >= 0, "open /dev/full");
      break;
    case Output::LimitedFile:
      ends.program = makeFile("");
      ends.test = dup(ends.program);
      break;
    case Output::Closed:
      break;
  }
  return ends;
}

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

// Puts fd on target, or closes target when fd is -1.
void placeOn(int fd, int target) {
  if (fd < 0) {
    close(target);
  } else {
    dup2(fd, target);
  }
}

}  // namespace

void startCommand(const std::vector<std::string>& command) {
  std::vector<char*> argv;
  argv.reserve(command.size() + 1);
  for (const std::string& word : command) {
    argv.push_back(const_cast<char*>(word.c_str()));
  }
  argv.push_back(nullptr);
  execvp(argv[0], argv.data());
}

namespace {

CoinsRun runOn(const std::vector<std::string>& command, const Console& console) {
  // Everything is opened before the child rearranges its descriptors, so
  // that no descriptor opened later lands on a closed 0 or 1.
  const int inputFd = openInput(console);
  const OutputEnds output = openOutput(console);
  int errorPipe[2];
  check(pipe(errorPipe) == 0, "pipe");

  const pid_t child = fork();
  if (child == 0) {
    setpgid(0, 0);  // a group of its own, so that all it starts can be killed
    placeOn(inputFd, STDIN_FILENO);
    placeOn(output.program, STDOUT_FILENO);
    dup2(errorPipe[1], STDERR_FILENO);
    for (const int fd : {inputFd, output.program, output.test, errorPipe[0], errorPipe[1]}) {
      if (fd > STDERR_FILENO) {
        close(fd);
      }
    }
    if (console.output == Output::PipeWithoutReader) {
      std::signal(SIGPIPE, SIG_IGN);  // the ignored disposition survives exec
    }
    if (console.output == Output::LimitedFile) {
      std::signal(SIGXFSZ, SIG_IGN);
      const rlimit limit{console.sizeLimit, console.sizeLimit};
      setrlimit(RLIMIT_FSIZE, &limit);
    }
    alarm(kRunSeconds + 10);  // survives exec, should the test itself be killed
    startCommand(command);
    _exit(127);
  }
  setpgid(child, child);
  for (const int fd : {inputFd, output.program, errorPipe[1]}) {
    if (fd >= 0) {
      close(fd);
    }
  }
  CoinsRun run;
  std::string written;
  std::vector<std::pair<int, std::string*>> sources{{errorPipe[0], &run.errors}};
  if (console.output == Output::Pipe) {
    sources.emplace_back(output.test, &written);
  }
  const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(kRunSeconds);
  if (!readAllBefore(deadline, sources)) {
    kill(-child, SIGKILL);
  }
  close(errorPipe[0]);
  int waitStatus = 0;
  rusage usage{};
  wait4(child, &waitStatus, 0, &usage);
  run.exited = WIFEXITED(waitStatus);
  run.status = run.exited ? WEXITSTATUS(waitStatus) : -1;
  run.peakKiB = usage.ru_maxrss;
  if (console.output == Output::LimitedFile) {
    lseek(output.test, 0, SEEK_SET);
    written = readToEnd(output.test);
  }
  if (output.test >= 0) {
    close(output.test);
  }
  run.output = asText(written);
  run.errors = asText(run.errors);
  return run;
}

}  // namespace

CoinsRun runCoinsOn(const Console& console, const std::vector<std::string>& arguments) {
  return runOn(gameCommand(arguments), console);
}

CoinsRun runCoins(const std::string& input, const std::vector<std::string>& arguments) {
  Console console;
  console.text = input;
  return runCoinsOn(console, arguments);
}

std::vector<int> randDraws(int count) {
  const CoinsRun run = runOn(drawsCommand(count), Console{});
  std::vector<int> draws;
  if (!run.exited || run.status != 0) {
    return draws;
  }
  std::istringstream values(run.output);
  for (int value = 0; values >> value;) {
    draws.push_back(value);
  }
  if (draws.size() != static_cast<std::size_t>(count)) {
    draws.clear();
  }
  return draws;
}
