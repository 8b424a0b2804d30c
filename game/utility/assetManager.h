#pragma once
// Builds a screen from its layout file.

#include <map>
#include <string>
#include <string_view>
#include <vector>

#include "engine/display.h"
#include "engine/resources.h"

#include "utility/kit.h"

namespace assetManager {

// More records than any screen needs; a longer list builds its first
// kMaxRecords records, with one console line.
inline constexpr int kMaxRecords = 2000;

using Assets = std::map<std::string, eng::ObjectPtr>;

// Reads "assetData/" + layoutName + ".json" from the resource folder and
// builds every record of its "display_objects" in order into group (the
// first drawn lowest). The result maps each record's "name" to its object;
// of two records with one name the later one is in the result, and both are
// drawn. An "animation" puts its frame group on screen and is in the result
// as the frame set itself. A faulty file builds nothing and a faulty record
// is skipped, each with one console line; the rest of the screen is built.
// Nothing is kept between calls.
Assets getAssets(const game::Kit& kit, const std::string& layoutName, const eng::GroupPtr& group);

// The picture files the records of "assetData/" + layoutName + ".json"
// name ("filename", the states' "...File" and a switch's "toggleOn" and
// "toggleOff"), in record order, each once,
// for the screen before to have them decoded ahead; none, and no console
// line, for a file that cannot be read (building it will say so).
std::vector<std::string> pictures(const game::Kit& kit, const std::string& layoutName);
// The same, from the resource folder alone (before there is an engine).
std::vector<std::string> pictures(const eng::Resources& files, const std::string& layoutName);

// Builds a layout from its text, as getAssets does from its file (file
// names it in console lines).
Assets buildLayout(const game::Kit& kit, const std::string& file, std::string_view text, const eng::GroupPtr& group);

}  // namespace assetManager
