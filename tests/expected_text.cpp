/*
 * Builds the texts the tests expect by looking up a name in a JSON document and replacing its
 * brace marks. Lookup and filling call each other, so a text can pull in further texts, which see
 * the same fields. The builders at the end only turn their arguments into field strings.
 */
#include "expected_text.h"

#include <nlohmann/json.hpp>

#include "expected_text_json.h"

namespace {

const nlohmann::json& texts() {
  // Parsed on the first call, so the header's constants can use it while they are initialised
  // before main.
  static const nlohmann::json parsed = nlohmann::json::parse(kExpectedTextJson);
  return parsed;
}

// A field given in the file is a number or a string.
std::string fieldOf(const nlohmann::json& value) {
  // dump() would leave the quotes around a string; the number 12 becomes "12".
  return value.is_string() ? value.get<std::string>() : value.dump();
}

// Fills in each {name} of a text, the innermost first, so that
// {menuEndRule{endRule}} becomes {menuEndRuleW} and then that text.
std::string filledIn(std::string text, const TextFields& fields) {
  // The search restarts from the beginning after each replacement, because the inserted text may
  // complete or contain another mark.
  for (auto close = text.find('}'); close != std::string::npos; close = text.find('}')) {
    const auto open = text.rfind('{', close);
    const std::string name = text.substr(open + 1, close - open - 1);
    const auto field = fields.find(name);
    // A given field hides a text of the same name; a name that is neither makes at() throw.
    text.replace(open, close - open + 1,
                 field != fields.end() ? field->second : gameText(name, fields));
  }
  return text;
}

}  // namespace

std::string gameText(const std::string& name, const TextFields& fields) {
  const nlohmann::json& value = texts().at(name);
  if (value.is_object()) {
    TextFields own;
    for (const auto& [field, given] : value.at("fields").items()) {
      own[field] = fieldOf(given);
    }
    // Only the entry's own fields are passed on; the caller's are dropped.
    return gameText(value.at("text").get<std::string>(), own);
  }
  std::string text;
  if (value.is_string()) {
    text = value.get<std::string>();
  } else {
    for (const auto& line : value) {
      // Comparing addresses finds the first line, so line ends go between lines and none follows
      // the last.
      if (&line != &value.front()) {
        text += '\n';
      }
      text += line.get<std::string>();
    }
  }
  return filledIn(text, fields);
}

std::string menu(int coins, int maxTake, char endRule, char firstMover) {
  // std::to_string on a char would give its code, not the letter.
  return gameText("menu", {{"coins", std::to_string(coins)},
                           {"maxTake", std::to_string(maxTake)},
                           {"endRule", std::string(1, endRule)},
                           {"firstMover", std::string(1, firstMover)}});
}

std::string userTurn(int turn) { return gameText("userTurn", {{"turn", std::to_string(turn)}}); }

// The coins left are derived: taking 3 from 4 reports 1.
std::string userTook(int take, int from) {
  return gameText("userTook", {{"take", std::to_string(take)},
                               {"from", std::to_string(from)},
                               {"left", std::to_string(from - take)}});
}

std::string computerTook(int turn, int take, int from) {
  return gameText("computerTook", {{"turn", std::to_string(turn)},
                                   {"take", std::to_string(take)},
                                   {"from", std::to_string(from)},
                                   {"left", std::to_string(from - take)}});
}

std::string failureReport(const char* operation, const char* reason) {
  return gameText("failureReport", {{"operation", operation}, {"reason", reason}});
}
