#pragma once
// Reads the game's JSON data files (the screen layouts among them).

#include <optional>
#include <string>
#include <string_view>

#include <nlohmann/json.hpp>

#include "engine/resources.h"
#include "utility/loadFault.h"

namespace eng {
class Engine;
}

namespace fileParsing {

// Deeper nesting than any data file of the game needs; a deeper file is
// refused before it is decoded, so that no copy or walk of a value can
// recurse without bound.
inline constexpr int kMaxDepth = 64;

// The decoded content of the JSON file fileName (a path relative to the
// folder, with its extension), or nothing: for a file the folder does not
// hold, one that cannot be opened, an empty file, text that is not valid
// JSON, or text nested deeper than kMaxDepth (the last with one console
// line). Nothing is cached: every call reads and decodes the file again,
// and the caller owns what it gets back.
std::optional<nlohmann::json> loadData(const eng::Engine& engine, const std::string& fileName,
                                       eng::Folder folder = eng::Folder::Documents);
// The same, telling the caller what was wrong (a fault of the file, of a
// data file that is not a layout) instead of printing it.
std::optional<nlohmann::json> loadData(const eng::Resources& resources, const std::string& fileName,
                                       eng::Folder folder, loadFault::Fault& fault);

// Decodes text as loadData does; on failure, fault says why (Empty,
// NotJson or TooDeep; the file is the caller's to name).
std::optional<nlohmann::json> decode(std::string_view text, loadFault::Fault& fault);

}  // namespace fileParsing
