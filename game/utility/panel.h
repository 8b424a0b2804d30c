#pragma once
// The pieces the grown-ups' corner and the photo shelf are built of, in
// the look of the grown-ups check: plum outlines and words on cream, big
// rounded keys, switches a grown-up reads at a glance.

#include <functional>
#include <string>

#include "engine/display.h"

namespace eng {
class Engine;
}

namespace panel {

extern const eng::Color kPlum, kCream, kWhite, kKey, kOn, kOff, kWarn, kClose, kDim;
inline constexpr const char* kBold = "ArialBold";

// A text of one line (box 0) or wrapped in a box, plum, centred at (x, y).
eng::TextPtr label(eng::Engine& en, const eng::GroupPtr& g, const std::string& s, double x, double y, double size,
                   double box = 0, const std::string& font = kBold);
// Drawn smaller where it is wider than maxWidth.
void fitWidth(const eng::TextPtr& t, double maxWidth);
eng::ShapePtr box(const eng::GroupPtr& g, double x, double y, double w, double h, eng::Color fill);

// A key: a group at (x, y) holding its rounded face and its words, named
// name; a tap anywhere on it runs onTap with the key as the event's target
// (the handler reads what it needs from there).
eng::GroupPtr key(eng::Engine& en, const eng::GroupPtr& parent, const std::string& name, double x, double y, double w,
                  double h, const std::string& text, double fontSize, eng::Color fill,
                  std::function<void(const eng::ObjectPtr&)> onTap);

// A switch: a pill, green with its knob to the right when on, grey with
// it to the left when off. A tap runs onTap with the switch as target.
inline constexpr double kSwitchW = 150, kSwitchH = 84;
eng::GroupPtr switchControl(const eng::GroupPtr& parent, const std::string& name, double x, double y, bool on,
                            std::function<void(const eng::ObjectPtr&)> onTap);
// Shows a switch on or off.
void setSwitch(const eng::ObjectPtr& sw, bool on);
bool switchIsOn(const eng::ObjectPtr& sw);

// A screen-wide catcher: takes every touch so that nothing beneath moves;
// a tap on it runs onTap (when given).
eng::ShapePtr backdrop(const eng::GroupPtr& g, eng::Color c, std::function<void(const eng::ObjectPtr&)> onTap = {});

// The group of that name that part is in (part itself included), while it
// is on screen.
eng::ObjectPtr enclosing(const eng::ObjectPtr& part, const std::string& name);

}  // namespace panel
