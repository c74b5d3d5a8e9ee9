#include "run_coins.h"

#include <fcntl.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>

namespace {

int makeInputFile(const std::string& input) {
  char path[] = "/tmp/coins-input-XXXXXX";
  const int fd = mkstemp(path);
  if (fd < 0) {
    std::perror("mkstemp");
    std::abort();
  }
  unlink(path);
  if (write(fd, input.data(), input.size()) != static_cast<ssize_t>(input.size()) ||
      lseek(fd, 0, SEEK_SET) != 0) {
    std::perror("input file");
    std::abort();
  }
  return fd;
}

}  // namespace

CoinsRun runCoins(const std::string& input, const std::vector<std::string>& arguments) {
  const int inputFd = makeInputFile(input);
  int outputPipe[2];
  if (pipe(outputPipe) != 0) {
    std::perror("pipe");
    std::abort();
  }
  std::vector<char*> argv;
  argv.push_back(const_cast<char*>(COINS_EXECUTABLE));
  for (const std::string& argument : arguments) {
    argv.push_back(const_cast<char*>(argument.c_str()));
  }
  argv.push_back(nullptr);

  const pid_t child = fork();
  if (child == 0) {
    dup2(inputFd, STDIN_FILENO);
    dup2(outputPipe[1], STDOUT_FILENO);
    close(inputFd);
    close(outputPipe[0]);
    close(outputPipe[1]);
    alarm(20);  // survives exec: a program that hangs is killed
    execv(argv[0], argv.data());
    _exit(127);
  }
  close(inputFd);
  close(outputPipe[1]);
  CoinsRun run;
  char buffer[4096];
  ssize_t got = 0;
  while ((got = read(outputPipe[0], buffer, sizeof buffer)) > 0) {
    run.output.append(buffer, static_cast<std::size_t>(got));
  }
  close(outputPipe[0]);
  int waitStatus = 0;
  waitpid(child, &waitStatus, 0);
  run.exited = WIFEXITED(waitStatus);
  run.status = run.exited ? WEXITSTATUS(waitStatus) : -1;
  return run;
}
