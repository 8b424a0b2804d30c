#pragma once
// Turns one layout record into a live object with its touch response.
//
// The fields the objects carry are typed: factory::Fields (utility/fields.h).
//
// Colours are arrays of one to four channel values from 0 to 1: grey; grey
// and opacity; red, green, blue; red, green, blue and opacity. The colour
// goes into `tint` (opaque); its opacity channel multiplies the object's
// `alpha`, for images, shapes and texts alike.
//
// Responses: a kind consumes only what it answers. "input_net" and
// "input_net_image" consume touches and taps; "one_state_button" consumes
// touches and taps; "rect_one_state_button" and "toggle_button" consume
// taps and let touches pass; "two_state_button", "draggable" (unless
// disabled) and the spawner's clone consume touches; the spawner and the
// directional button consume nothing. A tap that no response answers goes on
// to what lies beneath.
//
// A fault in a record (no "name", an unknown "type", a required key missing,
// a key of the wrong JSON type) writes one console line naming the file, the
// record's index and name, and the key; the record builds nothing. An image
// path that is not a file inside the resource folder is drawn as a
// placeholder and reported in one line each time the record is built. An
// animation of more frames than kMaxFrames builds the first kMaxFrames, with
// one line.

#include <string>

#include <nlohmann/json.hpp>

#include "engine/display.h"
#include "utility/fields.h"
#include "utility/kit.h"
#include "utility/layoutReader.h"

namespace eng {
class Engine;
}

namespace factory {

// More frames than any animation needs.
inline constexpr int kMaxFrames = 1000;

// The title font of shadow texts (the engine knows its file).
inline constexpr const char* kTitleFont = "CherryBomb";

// Builds the object for one layout record, placed in no group; nullptr when
// the record is faulty (reported on the console). For "animation" the result
// is the frame set: a bare group that is never drawn, whose `group` field
// holds the frames to put on screen.
eng::ObjectPtr createObject(const game::Kit& kit, const nlohmann::json& record, const Source& source = {});

// A centred caption: a white copy of the text over a black copy 3 units left
// and 3 units down, in the title font (font is not used). The group's
// position is the centre of the two copies together; the caller inserts it.
eng::GroupPtr forgeShadowText(eng::Engine& engine, const std::string& text, const std::string& font, double size);
// The same caption at size, or at the whole size below it at which it is
// no wider than maxWidth: a long sentence stays whole on the screen.
eng::GroupPtr forgeShadowTextWithin(eng::Engine& engine, const std::string& text, double size, double maxWidth);

}  // namespace factory
