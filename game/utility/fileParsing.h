#pragma once
// Reads the game's JSON data files (the screen layouts among them).

#include <optional>
#include <string>

#include <nlohmann/json.hpp>

#include "engine/resources.h"

namespace fileParsing {

// The decoded content of the JSON file fileName (a path relative to the
// folder, with its extension), or nothing: for a file the folder does not
// hold, one that cannot be opened, an empty file, or text that is not valid
// JSON. Nothing is cached and nothing is reported: every call reads and
// decodes the file again, and the caller owns what it gets back.
std::optional<nlohmann::json> loadData(const std::string& fileName, eng::Folder folder = eng::Folder::Documents);

}  // namespace fileParsing
