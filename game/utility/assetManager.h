#pragma once
// Builds a screen from its layout file.

#include <map>
#include <string>

#include "engine/display.h"

namespace assetManager {

// Reads "assetData/" + layoutName + ".json" from the resource folder and
// builds every record of its "display_objects" in order into group (the
// first drawn lowest). The result maps each record's "name" to its object;
// of two records with one name the later one is in the result, and both are
// drawn. An "animation" puts its frame group on screen and is in the result
// as the frame set itself. A faulty file builds nothing and a faulty record
// is skipped, each with one console line; the rest of the screen is built.
// Nothing is kept between calls.
std::map<std::string, eng::ObjectPtr> getAssets(const std::string& layoutName, const eng::GroupPtr& group);

}  // namespace assetManager
