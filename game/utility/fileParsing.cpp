#include "utility/fileParsing.h"

#include "engine/engine.h"
#include "engine/engine.h"
#include "engine/console.h"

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

std::optional<nlohmann::json> decode(std::string_view text, loadFault::Fault& fault) {
  fault.limit = kMaxDepth;
  if (text.empty()) {
    fault.kind = loadFault::Kind::Empty;
    return std::nullopt;
  }
  if (nesting(text, kMaxDepth) > kMaxDepth) {
    fault.kind = loadFault::Kind::TooDeep;
    return std::nullopt;
  }
  // The non-throwing parse: text it cannot decode comes back discarded.
  nlohmann::json value = nlohmann::json::parse(text, nullptr, /*allow_exceptions=*/false);
  if (value.is_discarded()) {
    fault.kind = loadFault::Kind::NotJson;
    return std::nullopt;
  }
  return value;
}

std::optional<nlohmann::json> loadData(const eng::Resources& resources, const std::string& fileName,
                                       eng::Folder folder, loadFault::Fault& fault) {
  fault.file = fileName;
  fault.layout = false;
  const auto path = resources.pathFor(fileName, folder);
  if (!path) {
    fault.kind = loadFault::Kind::NoSuchFile;
    return std::nullopt;
  }
  // readTextFile opens, reads whole and closes the file before it returns.
  const auto content = eng::readTextFile(*path);
  if (!content) {
    fault.kind = loadFault::Kind::Unreadable;
    return std::nullopt;
  }
  return decode(*content, fault);
}

std::optional<nlohmann::json> loadData(const eng::Engine& engine, const std::string& fileName,
                                       eng::Folder folder) {
  loadFault::Fault fault;
  auto value = loadData(engine.resources(), fileName, folder, fault);
  // Only a file too deep to read is worth a line; the rest is the caller's
  // to tell (a data file that is not there may simply not be made yet).
  if (!value && fault.kind == loadFault::Kind::TooDeep) loadFault::report(engine.console(), fault);
  return value;
}

}  // namespace fileParsing
