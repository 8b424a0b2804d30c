#include "utility/fileParsing.h"

#include "engine/engine.h"
#include "engine/engine.h"
#include "engine/log.h"

namespace fileParsing {

namespace {
// The deepest nesting of arrays and objects in text, strings skipped; stops
// counting once past limit.
int nesting(std::string_view text, int limit) {
  int depth = 0, deepest = 0;
  bool inString = false, escaped = false;
  for (char c : text) {
    if (inString) {
      if (escaped)
        escaped = false;
      else if (c == '\\')
        escaped = true;
      else if (c == '"')
        inString = false;
      continue;
    }
    if (c == '"') {
      inString = true;
    } else if (c == '[' || c == '{') {
      deepest = std::max(deepest, ++depth);
      if (deepest > limit) return deepest;
    } else if (c == ']' || c == '}') {
      --depth;
    }
  }
  return deepest;
}
}  // namespace

std::optional<nlohmann::json> decode(std::string_view text, std::string& problem) {
  if (text.empty()) {
    problem = "empty";
    return std::nullopt;
  }
  if (nesting(text, kMaxDepth) > kMaxDepth) {
    problem = "nested deeper than " + std::to_string(kMaxDepth) + " levels";
    return std::nullopt;
  }
  // The non-throwing parse: text it cannot decode comes back discarded.
  nlohmann::json value = nlohmann::json::parse(text, nullptr, /*allow_exceptions=*/false);
  if (value.is_discarded()) {
    problem = "not valid JSON";
    return std::nullopt;
  }
  return value;
}

std::optional<nlohmann::json> loadData(const eng::Resources& resources, const std::string& fileName,
                                       eng::Folder folder, std::string& problem) {
  const auto path = resources.pathFor(fileName, folder);
  if (!path) {
    problem = "no such file";
    return std::nullopt;
  }
  // readTextFile opens, reads whole and closes the file before it returns.
  const auto content = eng::readTextFile(*path);
  if (!content) {
    problem = "cannot be read";
    return std::nullopt;
  }
  return decode(*content, problem);
}

std::optional<nlohmann::json> loadData(const eng::Engine& engine, const std::string& fileName,
                                       eng::Folder folder) {
  std::string problem;
  auto value = loadData(engine.resources(), fileName, folder, problem);
  // Only a file too deep to read is worth a line; the rest is the caller's
  // to tell (a data file that is not there may simply not be made yet).
  if (!value && problem.rfind("nested", 0) == 0)
    engine.print("data file " + fileName + " nests deeper than " + std::to_string(kMaxDepth) + " levels; not read");
  return value;
}

}  // namespace fileParsing
