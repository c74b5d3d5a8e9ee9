#include "expected_text.h"

#include <map>
#include <nlohmann/json.hpp>

#include "expected_text_json.h"

namespace {

const nlohmann::json& texts() {
  static const nlohmann::json parsed = nlohmann::json::parse(kExpectedTextJson);
  return parsed;
}

// A text is a string, or a list of lines joined by line ends.
std::string textOf(const nlohmann::json& value) {
  if (value.is_string()) {
    return value.get<std::string>();
  }
  std::string text;
  for (const auto& line : value) {
    if (&line != &value.front()) {
      text += '\n';
    }
    text += line.get<std::string>();
  }
  return text;
}

// The named text with each {name} of the fields filled in.
std::string filled(const char* name, const std::map<std::string, std::string>& fields) {
  std::string text = gameText(name);
  for (const auto& [field, value] : fields) {
    const std::string mark = "{" + field + "}";
    for (std::size_t at = 0; (at = text.find(mark, at)) != std::string::npos; at += value.size()) {
      text.replace(at, mark.size(), value);
    }
  }
  return text;
}

}  // namespace

const std::string& gameText(const char* name) {
  static std::map<std::string, std::string> cache;
  const auto found = cache.find(name);
  if (found != cache.end()) {
    return found->second;
  }
  return cache[name] = textOf(texts().at(name));
}

std::string menu(int coins, int maxTake, char endRule, char firstMover) {
  return filled(
      "menu",
      {{"coins", std::to_string(coins)},
       {"maxTake", std::to_string(maxTake)},
       {"endRule", texts().at("menuEndRule").at(std::string(1, endRule)).get<std::string>()},
       {"firstMover",
        texts().at("menuFirstMover").at(std::string(1, firstMover)).get<std::string>()}});
}

std::string userTurn(int turn) {
  return gameText("banner") + std::to_string(turn) + ": " + gameText("userPrompt");
}

std::string userTook(int take, int from) {
  return filled("userTook", {{"take", std::to_string(take)},
                             {"from", std::to_string(from)},
                             {"left", std::to_string(from - take)}});
}

std::string computerTook(int turn, int take, int from) {
  return filled("computerTook", {{"turn", std::to_string(turn)},
                                 {"take", std::to_string(take)},
                                 {"from", std::to_string(from)},
                                 {"left", std::to_string(from - take)}});
}

std::string failureReport(const char* operation, const char* reason) {
  return filled("failureReport", {{"operation", operation}, {"reason", reason}});
}
