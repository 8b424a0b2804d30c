#include "utility/factory.h"

#include <algorithm>
#include <functional>
#include <map>
#include <optional>
#include <utility>

#include "app/globals.h"
#include "engine/engine.h"
#include "engine/log.h"
#include "utility/dragBehaviours.h"

namespace factory {

namespace {

using nlohmann::json;

// The size of a picture drawn in place of a missing one, where the record
// gives none.
constexpr double kPlaceholderSize = 64;
// More frames than any animation needs; a larger count is a typing error.
constexpr double kMaxFrames = 1000;

// A fault in the record being built: the key and what is wrong with it.
struct Fault {
  std::string key;
  std::string problem;
};

// The record being built, for console lines.
struct Context {
  Source source;
  std::optional<std::string> name;
};

std::string where(const Source& source, const std::optional<std::string>& name) {
  std::string out = "layout fault:";
  if (!source.file.empty()) out += " " + source.file;
  out += source.index >= 0 ? " record " + std::to_string(source.index) : std::string(" record");
  out += name ? " \"" + *name + "\"" : std::string(" (no name)");
  return out;
}

std::string keyText(const std::string& key) { return "key \"" + key + "\""; }

// Typed access to the keys of one record (or sub-record). Every read checks
// the JSON type first; a required key that is missing, or any key of the
// wrong type, throws a Fault (caught by createObject).
class Reader {
 public:
  Reader(const json& record, std::string prefix = "") : rec_(record), prefix_(std::move(prefix)) {}

  const json* find(const std::string& key) const {
    auto it = rec_.find(key);
    return it == rec_.end() ? nullptr : &*it;
  }
  std::string keyName(const std::string& key) const { return prefix_ + key; }

  std::optional<double> optNumber(const std::string& key) const {
    const json* v = find(key);
    if (!v) return std::nullopt;
    if (!v->is_number()) wrong(key, "a number", *v);
    return v->get<double>();
  }
  double number(const std::string& key) const {
    auto v = optNumber(key);
    if (!v) missing(key);
    return *v;
  }
  std::optional<std::string> optString(const std::string& key) const {
    const json* v = find(key);
    if (!v) return std::nullopt;
    if (!v->is_string()) wrong(key, "a string", *v);
    return v->get<std::string>();
  }
  std::string string(const std::string& key) const {
    auto v = optString(key);
    if (!v) missing(key);
    return *v;
  }
  const json& object(const std::string& key) const {
    const json* v = find(key);
    if (!v) missing(key);
    if (!v->is_object()) wrong(key, "an object", *v);
    return *v;
  }

  // A colour: an array of one to four numbers.
  struct Paint {
    eng::Color tint;
    double alpha = 1;
  };
  std::optional<Paint> optColor(const std::string& key) const {
    const json* v = find(key);
    if (!v) return std::nullopt;
    const bool shape = v->is_array() && !v->empty() && v->size() <= 4 &&
                       std::all_of(v->begin(), v->end(), [](const json& c) { return c.is_number(); });
    if (!shape) throw Fault{keyName(key), "must be an array of 1 to 4 numbers"};
    float c[4];
    for (size_t i = 0; i < v->size(); ++i) c[i] = static_cast<float>(std::clamp((*v)[i].get<double>(), 0.0, 1.0));
    Paint p;
    switch (v->size()) {
      case 1:
        p.tint = {c[0], c[0], c[0], 1};
        break;
      case 2:
        p.tint = {c[0], c[0], c[0], 1};
        p.alpha = c[1];
        break;
      case 3:
        p.tint = {c[0], c[1], c[2], 1};
        break;
      default:
        p.tint = {c[0], c[1], c[2], 1};
        p.alpha = c[3];
        break;
    }
    return p;
  }
  Paint color(const std::string& key) const {
    auto p = optColor(key);
    if (!p) missing(key);
    return *p;
  }

  [[noreturn]] void missing(const std::string& key) const { throw Fault{keyName(key), "is missing"}; }
  [[noreturn]] void wrong(const std::string& key, const std::string& what, const json& v) const {
    throw Fault{keyName(key), std::string("must be ") + what + ", not " + v.type_name()};
  }

 private:
  const json& rec_;
  std::string prefix_;
};

void applyPaint(eng::DisplayObject& obj, const std::optional<Reader::Paint>& paint) {
  if (!paint) return;
  obj.tint = paint->tint;
  obj.alpha *= paint->alpha;
}

// An image file inside the resource folder at its own size (or the given
// one), or a placeholder for a path that names no such file. Returns
// whether the file was found.
std::pair<eng::ImagePtr, bool> loadImage(const std::string& path, std::optional<double> w, std::optional<double> h) {
  if (!eng::engine().resources().pathFor(path)) {
    auto img = std::make_shared<eng::Image>();
    img->path = path;
    img->missing = true;
    img->width = w.value_or(kPlaceholderSize);
    img->height = h.value_or(kPlaceholderSize);
    return {img, false};
  }
  auto img = eng::newImage(nullptr, path);
  if (w) img->width = *w;
  if (h) img->height = *h;
  return {img, true};
}

void reportMissingImage(const Context& ctx, const std::string& key, const std::string& path) {
  eng::printLine(where(ctx.source, ctx.name) + ": " + keyText(key) + " names no image file inside the resource folder: \"" +
                 path + "\"; drawn as a placeholder");
}

// What the shared image rule reads from a record, read in full before
// anything is built so that a faulty record builds nothing.
struct ImagePlan {
  std::string path, pathKey;
  std::optional<double> width, height, rotation;
  double anchorX = 0.5, anchorY = 0.5, xScale = 1, yScale = 1;
  double x = 0, y = 0;
  std::optional<Reader::Paint> paint;
};

// positionRequired: a record must give its position; a clone's sub-record
// may leave it out (0 and 0: the picture under the finger).
ImagePlan readImage(const Reader& r, const std::string& pathKey, bool positionRequired = true) {
  ImagePlan s;
  s.pathKey = r.keyName(pathKey);
  s.path = r.string(pathKey);
  s.x = game::W * (positionRequired ? r.number("xPos") : r.optNumber("xPos").value_or(0));
  s.y = game::H * (positionRequired ? r.number("yPos") : r.optNumber("yPos").value_or(0));
  s.width = r.optNumber("width");
  s.height = r.optNumber("height");
  s.anchorX = r.optNumber("anchorX").value_or(0.5);
  s.anchorY = r.optNumber("anchorY").value_or(0.5);
  s.xScale = r.optNumber("xScale").value_or(1);
  s.yScale = r.optNumber("yScale").value_or(1);
  s.rotation = r.optNumber("rotation");
  s.paint = r.optColor("color");
  return s;
}

// The shared image rule: the image placed in no group, positioned, sized,
// scaled, turned and tinted as the record says.
eng::ImagePtr makeImage(const ImagePlan& s, const Context& ctx) {
  auto [img, found] = loadImage(s.path, s.width, s.height);
  if (!found) reportMissingImage(ctx, s.pathKey, s.path);
  img->anchorX = s.anchorX;
  img->anchorY = s.anchorY;
  img->xScale = s.xScale;
  img->yScale = s.yScale;
  img->x = s.x;
  img->y = s.y;
  img->props.set("originalX", s.x);
  img->props.set("originalY", s.y);
  img->props.set("filename", s.path);
  if (s.rotation) img->rotation = *s.rotation;
  applyPaint(*img, s.paint);
  return img;
}

// Moves an image so that the centre of its picture sits at its group's
// origin, whatever its anchor, scale and rotation.
void centreAtOrigin(eng::DisplayObject& img) {
  img.x = 0;
  img.y = 0;
  const eng::Point c =
      img.localTransform().apply({(0.5 - img.anchorX) * img.width, (0.5 - img.anchorY) * img.height});
  img.x = -c.x;
  img.y = -c.y;
}

void setObject(eng::DisplayObject& on, const std::string& key, const eng::ObjectPtr& value) { on.props.set(key, value); }

void dispatch(const eng::Event& e) { eng::engine().bus().dispatchEvent(e); }

// ---- responses -------------------------------------------------------------

// Every phase of a touch sends "inputNetTouched" with its `phase`; the object
// holds the touch from its start to its end and consumes it.
void addInputNetTouch(const eng::ObjectPtr& obj) {
  std::weak_ptr<eng::DisplayObject> weak = obj;
  obj->addTouchListener([weak](const eng::TouchEvent& e) {
    auto self = weak.lock();
    if (!self) return false;
    auto& touch = eng::engine().touch();
    if (e.phase == eng::Phase::Began) touch.setFocus(self);
    dispatch(eng::Event("inputNetTouched").with("phase", eng::phaseName(e.phase)));
    if (e.phase == eng::Phase::Ended || e.phase == eng::Phase::Cancelled) touch.setFocus(nullptr);
    return true;
  });
}

// A tap sends "inputNetTouched" without a phase and is consumed.
void addInputNetTap(const eng::ObjectPtr& obj) {
  obj->addTapListener([](const eng::TapEvent&) {
    dispatch(eng::Event("inputNetTouched"));
    return true;
  });
}

// A tap sends the object's `dispatch` with `target` and `event` (the tap).
void addButtonTap(const eng::ObjectPtr& obj) {
  std::weak_ptr<eng::DisplayObject> weak = obj;
  obj->addTapListener([weak](const eng::TapEvent& e) {
    auto self = weak.lock();
    if (!self) return false;
    const std::string name = self->props.str("dispatch");
    eng::TapEvent tap = e;
    tap.target = self;
    dispatch(eng::Event(name).with("target", self).with("event", tap));
    eng::print(name);
    return true;
  });
}

// The push button: the untouched picture at rest, the touched one while the
// finger presses on it; a release on the button sends the bare `dispatch`.
void addPushResponse(const eng::GroupPtr& button, const eng::ImagePtr& up, const eng::ImagePtr& down) {
  std::weak_ptr<eng::DisplayObject> weak = button;
  std::weak_ptr<eng::Image> weakUp = up, weakDown = down;
  auto pressed = std::make_shared<bool>(false);
  button->addTouchListener([weak, weakUp, weakDown, pressed](const eng::TouchEvent& e) {
    auto self = weak.lock();
    auto upImg = weakUp.lock();
    auto downImg = weakDown.lock();
    if (!self || !upImg || !downImg) return false;
    if (e.phase != eng::Phase::Began && !*pressed) return false;  // a touch begun elsewhere
    auto& touch = eng::engine().touch();
    const bool over = upImg->coversPoint({e.x, e.y});
    auto show = [&](bool touched) {
      downImg->isVisible = touched;
      upImg->isVisible = !touched;
    };
    switch (e.phase) {
      case eng::Phase::Began:
        *pressed = true;
        touch.setFocus(self);
        show(true);
        break;
      case eng::Phase::Moved:
        show(over);
        break;
      case eng::Phase::Ended:
      case eng::Phase::Cancelled: {
        *pressed = false;
        show(false);
        touch.setFocus(nullptr);
        if (e.phase == eng::Phase::Ended && over) {
          const std::string name = self->props.str("dispatch");
          dispatch(eng::Event(name));
          eng::print(name);
        }
        break;
      }
    }
    return true;
  });
}

void addToggleTap(const eng::GroupPtr& toggle, const eng::ImagePtr& on, const eng::ImagePtr& off) {
  std::weak_ptr<eng::DisplayObject> weak = toggle;
  std::weak_ptr<eng::Image> weakOn = on, weakOff = off;
  toggle->addTapListener([weak, weakOn, weakOff](const eng::TapEvent&) {
    auto self = weak.lock();
    auto onImg = weakOn.lock();
    auto offImg = weakOff.lock();
    if (!self || !onImg || !offImg) return false;
    const bool wasOn = !offImg->isVisible;
    offImg->isVisible = wasOn;
    onImg->isVisible = !wasOn;
    const std::string name = self->props.str("dispatch");
    dispatch(eng::Event(name).with("toggle", wasOn ? "off" : "on").with("target", self));
    eng::print(name);
    return true;
  });
}

// ---- kinds -----------------------------------------------------------------

using Builder = std::function<eng::ObjectPtr(const Reader&, const Context&)>;

eng::ShapePtr rectAtPosition(const Reader& r) {
  const double x = game::W * r.number("xPos"), y = game::H * r.number("yPos");
  const double w = r.number("width"), h = r.number("height");
  return eng::newRect(nullptr, x, y, w, h);
}

eng::ObjectPtr buildImage(const Reader& r, const Context& ctx) {
  const ImagePlan plan = readImage(r, "filename");
  auto img = makeImage(plan, ctx);
  if (const json* tool = r.find("tool")) img->props.set("tool", json(*tool));
  return img;
}

eng::ObjectPtr buildText(const Reader& r, const Context&) {
  eng::TextOptions o;
  o.text = r.string("text");
  o.fontSize = r.number("size");
  o.x = game::W * r.number("xPos");
  o.y = game::H * r.number("yPos");
  const auto font = r.optString("font");
  const auto width = r.optNumber("width");
  const auto height = r.optNumber("height");
  const auto paint = r.color("color");
  o.font = !font || *font == "default" ? std::string("Arial") : *font;
  if (width) {
    o.width = *width;
    o.height = height.value_or(0);
  }
  auto t = eng::newText(nullptr, o);
  applyPaint(*t, paint);
  return t;
}

eng::ObjectPtr buildRect(const Reader& r, const Context&) {
  const auto paint = r.color("color");
  auto rect = rectAtPosition(r);
  applyPaint(*rect, paint);
  return rect;
}

eng::ObjectPtr buildRectArea(const Reader& r, const Context&) {
  auto rect = rectAtPosition(r);
  rect->isVisible = false;
  return rect;
}

eng::ObjectPtr buildInputNet(const Reader& r, const Context&) {
  auto rect = rectAtPosition(r);
  rect->alpha = 0.01;  // practically invisible, yet it takes touches
  addInputNetTouch(rect);
  addInputNetTap(rect);
  return rect;
}

eng::ObjectPtr buildInputNetImage(const Reader& r, const Context& ctx) {
  auto img = makeImage(readImage(r, "filename"), ctx);
  addInputNetTouch(img);
  addInputNetTap(img);
  return img;
}

eng::ObjectPtr buildOneStateButton(const Reader& r, const Context& ctx) {
  const ImagePlan plan = readImage(r, "filename");
  const std::string name = r.string("dispatch");
  auto img = makeImage(plan, ctx);
  if (ctx.name && *ctx.name == "scope") img->yScale = -img->yScale;  // drawn upside down
  img->props.set("dispatch", name);
  addInputNetTouch(img);
  addButtonTap(img);
  return img;
}

eng::ObjectPtr buildTwoStateButton(const Reader& r, const Context& ctx) {
  const std::string upPath = r.string("untouchedFile"), downPath = r.string("touchedFile");
  const double w = r.number("width"), h = r.number("height");
  const double x = game::W * r.number("xPos"), y = game::H * r.number("yPos");
  const auto rotation = r.optNumber("rotation");
  const std::string name = r.string("dispatch");
  auto button = eng::newGroup();
  button->x = x;
  button->y = y;
  if (rotation) button->rotation = *rotation;
  auto [up, upFound] = loadImage(upPath, w, h);
  auto [down, downFound] = loadImage(downPath, w, h);
  if (!upFound) reportMissingImage(ctx, r.keyName("untouchedFile"), upPath);
  if (!downFound) reportMissingImage(ctx, r.keyName("touchedFile"), downPath);
  down->isVisible = false;
  button->insert(up);
  button->insert(down);
  button->props.set("dispatch", name);
  addPushResponse(button, up, down);
  return button;
}

eng::ObjectPtr buildToggleButton(const Reader& r, const Context& ctx) {
  const ImagePlan onPlan = readImage(r, "toggleOn"), offPlan = readImage(r, "toggleOff");
  const std::string name = r.string("dispatch");
  auto toggle = eng::newGroup();
  auto off = makeImage(offPlan, ctx);
  auto on = makeImage(onPlan, ctx);
  off->isVisible = false;  // built in the on state every time
  toggle->insert(off);
  toggle->insert(on);
  setObject(*toggle, "toggleOn", on);
  setObject(*toggle, "toggleOff", off);
  toggle->props.set("dispatch", name);
  addToggleTap(toggle, on, off);
  return toggle;
}

eng::ObjectPtr buildAnimation(const Reader& r, const Context& ctx) {
  const std::string base = r.string("filename");
  const double frames = r.number("frames");
  const double w = r.number("width"), h = r.number("height");
  const double x = r.number("xPos"), y = r.number("yPos");  // logical units here
  const auto loopCount = r.optNumber("loopCount");
  if (frames < 0 || frames > kMaxFrames || frames != static_cast<double>(static_cast<long>(frames)))
    throw Fault{r.keyName("frames"), "must be a whole number from 0 to " + eng::formatNumber(kMaxFrames)};
  const int count = static_cast<int>(frames);

  auto set = std::make_shared<eng::Group>();  // the frame set; never drawn itself
  auto group = eng::newGroup();               // what goes on screen
  group->x = x;
  group->y = y;
  int missing = 0;
  std::string firstMissing;
  for (int i = 1; i <= count; ++i) {
    const std::string path = base + std::to_string(i) + ".png";
    auto [img, found] = loadImage(path, w, h);
    if (!found && missing++ == 0) firstMissing = path;
    img->xScale = game::W / game::H;
    img->yScale = game::H / game::W;
    img->isVisible = false;
    group->insert(img);
  }
  if (missing > 0)
    eng::printLine(where(ctx.source, ctx.name) + ": " + keyText(r.keyName("filename")) + " names " +
                   std::to_string(missing) + " of " + std::to_string(count) +
                   " frames that are no image files inside the resource folder, the first \"" + firstMissing +
                   "\"; drawn as placeholders");
  set->x = x;
  set->y = y;
  set->width = w;
  set->height = h;
  setObject(*set, "group", group);
  set->props.set("numFrames", count);
  if (loopCount) set->props.set("loopCount", *loopCount);
  return set;
}

eng::ObjectPtr buildRectOneStateButton(const Reader& r, const Context&) {
  const std::string name = r.string("dispatch");
  auto rect = rectAtPosition(r);
  rect->alpha = 0.01;
  rect->props.set("dispatch", name);
  addButtonTap(rect);  // touches pass through to what lies beneath
  return rect;
}

// A group at the record's position holding the record's image with its
// centre at the group's origin (the draggable and the directional button).
eng::GroupPtr centredImageGroup(const ImagePlan& plan, const std::optional<std::string>& name, const Context& ctx,
                                eng::ImagePtr* imageOut) {
  auto group = eng::newGroup();
  group->x = plan.x;
  group->y = plan.y;
  auto img = makeImage(plan, ctx);
  centreAtOrigin(*img);
  group->insert(img);
  group->props.set("originalX", plan.x);
  group->props.set("originalY", plan.y);
  if (name) group->props.set("dispatch", *name);
  if (imageOut) *imageOut = img;
  return group;
}

eng::ObjectPtr buildDraggable(const Reader& r, const Context& ctx) {
  const ImagePlan plan = readImage(r, "filename");
  const auto name = r.optString("dispatch");
  eng::ImagePtr img;
  auto group = centredImageGroup(plan, name, ctx, &img);
  img->name = ctx.name.value_or("");
  img->type = "draggable";
  if (name) img->props.set("dispatch", *name);
  dragBehaviours::makeDraggable(group);
  return group;
}

struct ClonePlan {
  std::string name;
  ImagePlan image;
  double hitW = 0, hitH = 0, hitX = 0, hitY = 0;
};

ClonePlan readClone(const json& cloneData, const json& hitboxData) {
  ClonePlan c;
  const Reader cr(cloneData, "clone.");
  c.name = cr.string("name");
  c.image = readImage(cr, "filename", /*positionRequired=*/false);
  const Reader hr(hitboxData, "hitbox.");
  c.hitW = hr.number("width");
  c.hitH = hr.number("height");
  c.hitX = hr.number("xPos");
  c.hitY = hr.number("yPos");
  return c;
}

// The clone handed to the finger: its image offset from the finger, and
// above it the hitbox rectangle, both relative to the clone's origin.
eng::GroupPtr makeClone(const ClonePlan& c, const Context& ctx) {
  auto clone = std::make_shared<eng::Group>();
  clone->type = "displayGroup";
  clone->name = c.name;
  clone->insert(makeImage(c.image, ctx));
  auto hitbox = eng::newRect(clone, c.hitX, c.hitY, c.hitW, c.hitH);
  hitbox->alpha = 0.6;
  setObject(*clone, "hitbox", hitbox);
  return clone;
}

eng::ObjectPtr buildSpawner(const Reader& r, const Context& ctx) {
  const ImagePlan plan = readImage(r, "filename");
  const auto name = r.optString("dispatch");
  const json& cloneData = r.object("clone");
  const json& hitboxData = r.object("hitbox");
  readClone(cloneData, hitboxData);  // faults in the sub-records show now, not at the first touch

  auto spawner = eng::newGroup();
  auto img = makeImage(plan, ctx);
  img->name = ctx.name.value_or("");
  img->type = "draggable_spawner";
  if (name) img->props.set("dispatch", *name);
  spawner->insert(img);
  if (name) spawner->props.set("dispatch", *name);
  spawner->props.set("hitboxData", json(hitboxData));
  spawner->props.set("cloneData", json(cloneData));
  // The clone is built from the spawner's `cloneData` and `hitboxData` as
  // they are at the touch.
  dragBehaviours::makeSpawner(spawner, [ctx](const eng::ObjectPtr& self) -> eng::GroupPtr {
    const json* cloneData = self->props.get<json>("cloneData");
    const json* hitboxData = self->props.get<json>("hitboxData");
    if (!cloneData || !hitboxData || !cloneData->is_object() || !hitboxData->is_object()) {
      eng::printLine(where(ctx.source, ctx.name) + ": the spawner's cloneData or hitboxData is not an object; no clone");
      return nullptr;
    }
    try {
      return makeClone(readClone(*cloneData, *hitboxData), ctx);
    } catch (const Fault& f) {
      eng::printLine(where(ctx.source, ctx.name) + ": " + keyText(f.key) + " " + f.problem + "; no clone");
    }
    return nullptr;
  });
  return spawner;
}

eng::ObjectPtr buildDirectional(const Reader& r, const Context& ctx) {
  const ImagePlan plan = readImage(r, "filename");
  const auto name = r.optString("dispatch");
  const double minX = r.number("minX"), maxX = r.number("maxX");
  const double minY = r.number("minY"), maxY = r.number("maxY");
  auto button = centredImageGroup(plan, name, ctx, nullptr);
  button->props.set("minX", minX);
  button->props.set("maxX", maxX);
  button->props.set("minY", minY);
  button->props.set("maxY", maxY);
  dragBehaviours::makeDirectional(button);
  return button;
}

eng::ObjectPtr buildHitboxObject(const Reader& r, const Context& ctx) {
  const ImagePlan plan = readImage(r, "filename");
  const Reader hr(r.object("hitbox"), "hitbox.");
  const double w = hr.number("width"), h = hr.number("height");
  const double x = hr.number("xPos"), y = hr.number("yPos");  // logical units
  const auto name = hr.optString("dispatch");
  auto group = eng::newGroup();
  auto img = makeImage(plan, ctx);
  group->insert(img);
  auto hitbox = eng::newRect(group, x, y, w, h);
  hitbox->alpha = 0.4;
  hitbox->isVisible = false;
  if (name) hitbox->props.set("dispatch", *name);
  setObject(*group, "image", img);
  setObject(*group, "hitbox", hitbox);
  return group;
}

const std::map<std::string, Builder>& builders() {
  static const std::map<std::string, Builder> table = {
      {"image", buildImage},
      {"text", buildText},
      {"rect", buildRect},
      {"rect_area", buildRectArea},
      {"input_net", buildInputNet},
      {"input_net_image", buildInputNetImage},
      {"one_state_button", buildOneStateButton},
      {"two_state_button", buildTwoStateButton},
      {"toggle_button", buildToggleButton},
      {"animation", buildAnimation},
      {"rect_one_state_button", buildRectOneStateButton},
      {"draggable", buildDraggable},
      {"draggable_spawner", buildSpawner},
      {"directional_button", buildDirectional},
      {"hitbox_object", buildHitboxObject},
  };
  return table;
}

}  // namespace

eng::ObjectPtr createObject(const json& record, const Source& source) {
  if (!record.is_object()) {
    eng::printLine(where(source, std::nullopt) + ": must be a JSON object, not " + record.type_name() +
                   "; record skipped");
    return nullptr;
  }
  Context ctx{source, std::nullopt};
  try {
    const Reader r(record);
    ctx.name = r.string("name");
    const std::string type = r.string("type");
    auto it = builders().find(type);
    if (it == builders().end()) throw Fault{"type", "names no known kind: \"" + type + "\""};
    eng::ObjectPtr obj = it->second(r, ctx);
    obj->name = *ctx.name;
    obj->type = type;
    return obj;
  } catch (const Fault& f) {
    eng::printLine(where(source, ctx.name) + ": " + keyText(f.key) + " " + f.problem + "; record skipped");
  } catch (const json::exception& e) {
    // Not expected (every read checks its type first); the screen is still built.
    eng::printLine(where(source, ctx.name) + ": " + e.what() + "; record skipped");
  }
  return nullptr;
}

eng::GroupPtr forgeShadowText(const std::string& text, const std::string& /*font*/, double size) {
  auto caption = eng::newGroup();
  eng::TextOptions o;
  o.text = text;
  o.font = kTitleFont;
  o.fontSize = size;
  // The two copies lie 3 units apart each way around the group's origin.
  o.x = -1.5;
  o.y = 1.5;
  auto shadow = eng::newText(caption, o);
  shadow->tint = eng::Color{0, 0, 0, 1};
  o.x = 1.5;
  o.y = -1.5;
  auto face = eng::newText(caption, o);
  face->tint = eng::Color{1, 1, 1, 1};
  return caption;
}

}  // namespace factory
