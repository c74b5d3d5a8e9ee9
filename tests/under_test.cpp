/*
 * Turns build-time constants about the program under test into command lines, line-end conversions
 * and a check of its error output, so callers need no platform branches of their own.
 */
#include "under_test.h"

#include <string>

#include "under_test_config.h"

namespace {

std::vector<std::string> launchedCommand(const char* program) {
  std::vector<std::string> command;
  // The word list ends at a null pointer; with no words before it, the command starts with the
  // program itself.
  for (const char* const* word = kLauncherWords; *word != nullptr; ++word) {
    command.emplace_back(*word);
  }
  command.emplace_back(program);
  return command;
}

}  // namespace

std::vector<std::string> gameCommand(const std::vector<std::string>& arguments) {
  std::vector<std::string> command = launchedCommand(kProgram);
  command.insert(command.end(), arguments.begin(), arguments.end());
  return command;
}

std::vector<std::string> drawsCommand(int count) {
  std::vector<std::string> command = launchedCommand(kDrawsProgram);
  command.push_back(std::to_string(count));
  return command;
}

bool ctrlZEndsInput() { return kCtrlZEndsInput; }

std::string asText(const std::string& bytes) {
  const std::string lineEnd = kLineEnd;
  std::string text;
  std::size_t from = 0;
  // With "\r\n" as line end, "a\r\nb" gives "a\n" here, and the unterminated "b" is added after
  // the loop. A lone '\r' stays.
  for (std::size_t end = 0; (end = bytes.find(lineEnd, from)) != std::string::npos;
       from = end + lineEnd.size()) {
    text.append(bytes, from, end - from).push_back('\n');
  }
  return text + bytes.substr(from);
}

std::size_t writtenSize(const std::string& text) {
  std::size_t size = text.size();
  for (const char c : text) {
    // With a two-byte line end, "a\nb\n" counts 4 + 2 = 6.
    size += c == '\n' ? std::char_traits<char>::length(kLineEnd) - 1 : 0;
  }
  return size;
}

bool isExpectedReport(const std::string& errors, const std::string& expected) {
  // An empty expectation has no reason to vary, so it still demands empty output.
  if (!kReportInTheRuntimesWords || expected.empty()) {
    return errors == expected;
  }
  const std::string form = expected.substr(0, expected.find("error: ") + 7);
  // The size test leaves room for at least one byte of reason before the final '\n', which must
  // also be the first.
  return errors.size() > form.size() + 1 && errors.compare(0, form.size(), form) == 0 &&
         errors.find('\n') == errors.size() - 1;
}
