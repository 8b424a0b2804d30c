#include "utility/fileParsing.h"

#include "engine/engine.h"

namespace fileParsing {

std::optional<nlohmann::json> loadData(const std::string& fileName, eng::Folder folder) {
  const auto path = eng::engine().resources().pathFor(fileName, folder);
  if (!path) return std::nullopt;
  // readTextFile opens, reads whole and closes the file before it returns.
  const auto content = eng::readTextFile(*path);
  if (!content || content->empty()) return std::nullopt;
  // The non-throwing parse: text it cannot decode comes back discarded.
  nlohmann::json value = nlohmann::json::parse(*content, nullptr, /*allow_exceptions=*/false);
  if (value.is_discarded()) return std::nullopt;
  return value;
}

}  // namespace fileParsing
