#pragma once
// The fields that the object factory and the touch behaviours keep on the
// objects they build, as one typed record per object (a misspelt field is a
// compile error). Scenes keep fields of their own in typed records of their
// own (obj->fields<T>()), or in these where the meaning is the same.

#include <optional>
#include <string>

#include <nlohmann/json.hpp>

#include "engine/display.h"

namespace factory {

struct Fields {
  // Texts.
  std::optional<std::string> dispatch;  // the bus event a button sends
  std::optional<std::string> filename;  // the picture, as the record names it
  // Numbers: the start position, the directional button's box, animations.
  std::optional<double> originalX, originalY;
  double minX = 0, maxX = 0, minY = 0, maxY = 0;
  std::optional<double> loopCount;
  std::optional<int> numFrames;
  // Objects: the switch's two pictures, the hitbox object's parts, an
  // animation's frames (children of the object itself or of its frame
  // group, so holding them here makes no cycle).
  eng::ObjectPtr toggleOn, toggleOff, image, hitbox, group;
  // JSON values, as in the record.
  std::optional<nlohmann::json> tool, hitboxData, cloneData;
  // Set by the dragging kinds while they hold the touch.
  bool isFocus = false;
  // Set by scenes to switch a draggable off.
  bool disabled = false;
};

// The object's factory fields (made empty on first use).
inline Fields& fields(eng::DisplayObject& obj) { return obj.fields<Fields>(); }
inline Fields& fields(const eng::ObjectPtr& obj) { return obj->fields<Fields>(); }
// Read without making: nullptr for an object the factory did not touch.
inline const Fields* findFields(const eng::ObjectPtr& obj) { return obj ? obj->findFields<Fields>() : nullptr; }

}  // namespace factory
