/*
 * Builds screen objects from layout records. createObject picks a builder by the record's type;
 * the builder first reads its keys through a Reader, which throws on a faulty one, and only then
 * makes the object and attaches its touch response. That order is what lets a faulty record leave
 * nothing half built. Throws end in createObject, which fills in the record's identity, prints one
 * line and returns nullptr. Softer faults, such as a missing picture, are printed on the spot and
 * building goes on. The shadow captions at the end use none of this and are made straight from
 * their arguments.
 */
#include "utility/factory.h"

#include <algorithm>
#include <cmath>
#include <functional>
#include <map>
#include <optional>
#include <utility>

#include "utility/globals.h"
#include "engine/engine.h"
#include "engine/console.h"
#include "utility/dragBehaviours.h"
#include "utility/touchResponses.h"

namespace factory {

namespace {

using nlohmann::json;

// The size of a picture drawn in place of a missing one, where the record
// gives none.
constexpr double kPlaceholderSize = 64;

// No paint leaves the object as it was made. The alpha is multiplied, not set, so opacity from two
// sources combines: an alpha of 0.5 with a paint of 0.5 ends at 0.25.
void applyPaint(eng::DisplayObject& obj, const std::optional<Reader::Paint>& paint) {
  if (!paint) return;
  obj.tint = paint->tint;
  obj.alpha *= paint->alpha;
}

// An image file inside the resource folder at its own size (or the given
// one), or a placeholder for a path that names no such file. Returns
// whether the file was found.
std::pair<eng::ImagePtr, bool> loadImage(eng::Engine& en, const std::string& path, std::optional<double> w,
                                         std::optional<double> h) {
  if (!en.resources().pathFor(path)) {
    // The placeholder falls back side by side: a record that gives only a width of 100 gets a box
    // of 100 x 64. The path and the missing flag stay on the image so that it can still be told
    // from a loaded one.
    auto img = std::make_shared<eng::Image>();
    img->path = path;
    img->missing = true;
    img->width = w.value_or(kPlaceholderSize);
    img->height = h.value_or(kPlaceholderSize);
    return {img, false};
  }
  auto img = en.newImage(nullptr, path);
  // Each side is replaced on its own. With only one given, the other keeps the file's size, so the
  // picture's proportions change.
  if (w) img->width = *w;
  if (h) img->height = *h;
  return {img, true};
}

// Prints and returns rather than throwing: a record with a missing picture still gives an object,
// with its position and its touch response.
void reportMissingImage(const Context& ctx, const std::string& key, const std::string& path) {
  auto fault = faultAt(ctx, loadFault::Kind::MissingImage, key);
  fault.found = path;
  loadFault::report(ctx.console, fault);
}

// What the shared image rule reads from a record, read in full before
// anything is built so that a faulty record builds nothing.
struct ImagePlan {
  // pathKey is the key's name as the reader reports it, kept because makeImage, which may have to
  // report the missing file, has no reader.
  std::string path, pathKey;
  // Empty means that the record gave no value: the picture keeps its file's size on that side, and
  // its rotation is not touched.
  std::optional<double> width, height, rotation;
  double anchorX = 0.5, anchorY = 0.5, xScale = 1, yScale = 1;
  // Logical units, already multiplied by the screen size; makeImage uses them as they are.
  double x = 0, y = 0;
  std::optional<Reader::Paint> paint;
};

// positionRequired: a record must give its position; a clone's sub-record
// may leave it out (0 and 0: the picture under the finger).
ImagePlan readImage(const Reader& r, const std::string& pathKey, bool positionRequired = true) {
  ImagePlan s;
  s.pathKey = r.keyName(pathKey);
  s.path = r.string(pathKey);
  // Positions in records are fractions of the screen: an xPos of 0.5 lands at half of game::W.
  // Sizes, below, are taken as logical units and not multiplied.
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
eng::ImagePtr makeImage(const game::Kit& g, const ImagePlan& s, const Context& ctx) {
  auto [img, found] = loadImage(*g.engine, s.path, s.width, s.height);
  if (!found) reportMissingImage(ctx, s.pathKey, s.path);
  img->anchorX = s.anchorX;
  img->anchorY = s.anchorY;
  img->xScale = s.xScale;
  img->yScale = s.yScale;
  img->x = s.x;
  img->y = s.y;
  auto& f = fields(img);
  // The start position is kept apart from x and y, which later moves change. centredImageGroup
  // does move the image away from it, and so records the same values on its group too.
  f.originalX = s.x;
  f.originalY = s.y;
  f.filename = s.path;
  if (s.rotation) img->rotation = *s.rotation;
  applyPaint(*img, s.paint);
  return img;
}

// Moves an image so that the centre of its picture sits at its group's
// origin, whatever its anchor, scale and rotation.
void centreAtOrigin(eng::DisplayObject& img) {
  // The position is cleared first so that the transform holds only anchor, scale and rotation;
  // otherwise the old position would be counted in the offset. With anchorX 0, width 100, xScale 2
  // and no rotation, the centre is found at 50 * 2 = 100, so x becomes -100.
  img.x = 0;
  img.y = 0;
  const eng::Point c =
      img.localTransform().apply({(0.5 - img.anchorX) * img.width, (0.5 - img.anchorY) * img.height});
  img.x = -c.x;
  img.y = -c.y;
}

// ---- kinds -----------------------------------------------------------------

using Builder = std::function<eng::ObjectPtr(const game::Kit&, const Reader&, const Context&)>;

// The position is given in fractions of the screen, the size in logical units. All four keys are
// required, and a fault in one throws before the shape exists.
eng::ShapePtr rectAtPosition(const Reader& r) {
  const double x = game::W * r.number("xPos"), y = game::H * r.number("yPos");
  const double w = r.number("width"), h = r.number("height");
  return eng::newRect(nullptr, x, y, w, h);
}

// The tool value is copied as raw JSON without a check of its type, so whoever reads it has to
// check it. A record without the key leaves the field empty.
eng::ObjectPtr buildImage(const game::Kit& g, const Reader& r, const Context& ctx) {
  const ImagePlan plan = readImage(r, "filename");
  auto img = makeImage(g, plan, ctx);
  if (const json* tool = r.find("tool")) fields(img).tool = *tool;
  return img;
}

// Reads all keys before the engine is asked for a text. Unlike the colour of an image, the colour
// here is required. Font "default" means the same as no font at all.
eng::ObjectPtr buildText(const game::Kit& g, const Reader& r, const Context&) {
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
  // The height counts only together with a width: a height alone is ignored, and a width alone
  // passes a height of 0.
  if (width) {
    o.width = *width;
    o.height = height.value_or(0);
  }
  auto t = g.engine->newText(nullptr, o);
  applyPaint(*t, paint);
  return t;
}

// A missing or faulty colour throws here, so a plain rectangle never comes out unpainted.
eng::ObjectPtr buildRect(const game::Kit&, const Reader& r, const Context&) {
  const auto paint = r.color("color");
  auto rect = rectAtPosition(r);
  applyPaint(*rect, paint);
  return rect;
}

// Gives only a place and a size for others to read: the rectangle is hidden and gets no touch
// response.
eng::ObjectPtr buildRectArea(const game::Kit&, const Reader& r, const Context&) {
  auto rect = rectAtPosition(r);
  rect->isVisible = false;
  return rect;
}

// The small alpha and the drawn flag work together: the object stays visible as far as isVisible
// goes, but is left out of the drawing. Both responses are needed, since touches and taps are
// answered separately.
eng::ObjectPtr buildInputNet(const game::Kit& g, const Reader& r, const Context&) {
  auto rect = rectAtPosition(r);
  rect->alpha = 0.01;  // practically invisible, yet it takes touches
  rect->drawn = false;  // and nothing to draw
  touchResponses::addInputNetTouch(*g.engine, rect);
  touchResponses::addInputNetTap(*g.engine, rect);
  return rect;
}

// The same pair of responses as the plain net, on a picture that is drawn and that may leave out
// its width and height.
eng::ObjectPtr buildInputNetImage(const game::Kit& g, const Reader& r, const Context& ctx) {
  auto img = makeImage(g, readImage(r, "filename"), ctx);
  touchResponses::addInputNetTouch(*g.engine, img);
  touchResponses::addInputNetTap(*g.engine, img);
  return img;
}

// Touches get the net's response and taps get the button's, which needs the event name; that is
// why dispatch is required here and is set before the responses are added.
eng::ObjectPtr buildOneStateButton(const game::Kit& g, const Reader& r, const Context& ctx) {
  const ImagePlan plan = readImage(r, "filename");
  const std::string name = r.string("dispatch");
  auto img = makeImage(g, plan, ctx);
  // Negated rather than set to -1, so a yScale from the record keeps its size: 0.8 becomes -0.8.
  if (ctx.name && *ctx.name == "scope") img->yScale = -img->yScale;  // drawn upside down
  fields(img).dispatch = name;
  touchResponses::addInputNetTouch(*g.engine, img);
  touchResponses::addButtonTap(*g.engine, img);
  return img;
}

// Both pictures are loaded at one required size. The group alone carries position and rotation, so
// the two stay aligned whichever is showing.
eng::ObjectPtr buildTwoStateButton(const game::Kit& g, const Reader& r, const Context& ctx) {
  const std::string upPath = r.string("untouchedFile"), downPath = r.string("touchedFile");
  const double w = r.number("width"), h = r.number("height");
  const double x = game::W * r.number("xPos"), y = game::H * r.number("yPos");
  const auto rotation = r.optNumber("rotation");
  const std::string name = r.string("dispatch");
  auto button = eng::newGroup();
  button->x = x;
  button->y = y;
  if (rotation) button->rotation = *rotation;
  auto [up, upFound] = loadImage(*g.engine, upPath, w, h);
  auto [down, downFound] = loadImage(*g.engine, downPath, w, h);
  // Each picture is reported under its own key, so a record with two bad paths prints two lines
  // and still gives a button.
  if (!upFound) reportMissingImage(ctx, r.keyName("untouchedFile"), upPath);
  if (!downFound) reportMissingImage(ctx, r.keyName("touchedFile"), downPath);
  // Starts in the untouched state. The push response is handed both pictures, since the group's
  // fields do not record which is which.
  down->isVisible = false;
  button->insert(up);
  button->insert(down);
  fields(button).dispatch = name;
  touchResponses::addPushResponse(*g.engine, button, up, down);
  return button;
}

// The two pictures share every key of the record except their path, so they lie exactly over each
// other. They hold the screen position themselves and the group gets none, which makes the group's
// own x and y an offset from the record's position.
eng::ObjectPtr buildToggleButton(const game::Kit& g, const Reader& r, const Context& ctx) {
  const ImagePlan onPlan = readImage(r, "toggleOn"), offPlan = readImage(r, "toggleOff");
  const std::string name = r.string("dispatch");
  auto toggle = eng::newGroup();
  auto off = makeImage(g, offPlan, ctx);
  auto on = makeImage(g, onPlan, ctx);
  off->isVisible = false;  // built in the on state every time
  toggle->insert(off);
  toggle->insert(on);
  auto& f = fields(toggle);
  f.toggleOn = on;
  f.toggleOff = off;
  f.dispatch = name;
  touchResponses::addToggleTap(*g.engine, toggle);
  return toggle;
}

// Returns the frame set, not the group with the pictures: name and type, which createObject sets
// afterwards, land on the set. Whoever shows the animation has to take the group from its fields.
eng::ObjectPtr buildAnimation(const game::Kit& g, const Reader& r, const Context& ctx) {
  const std::string base = r.string("filename");
  const double frames = r.count("frames");
  const double w = r.number("width"), h = r.number("height");
  const double x = r.number("xPos"), y = r.number("yPos");  // logical units here
  const auto loopCount = r.optNumber("loopCount");
  // Written as a negated test so that a value that is not a number fails too, as every comparison
  // with it is false. The second half refuses fractions such as 2.5. Zero passes and gives an
  // empty group.
  if (!(frames >= 0) || frames != std::floor(frames)) r.fault(loadFault::Kind::BadFrameCount, "frames");
  int count = kMaxFrames;
  // The limit is tested while the count is still a double, because converting a value too large
  // for an int is undefined. A record asking for 1500 frames is reported and goes on with 1000.
  if (frames > kMaxFrames) {
    auto fault = faultAt(ctx, loadFault::Kind::TooManyFrames, r.keyName("frames"));
    fault.number = frames;
    fault.limit = kMaxFrames;
    loadFault::report(ctx.console, fault);
  } else {
    count = static_cast<int>(frames);
  }

  auto set = std::make_shared<eng::Group>();  // the frame set; never drawn itself
  auto group = eng::newGroup();               // what goes on screen
  group->x = x;
  group->y = y;
  int missing = 0;
  std::string firstMissing;
  for (int i = 1; i <= count; ++i) {
    const std::string path = base + std::to_string(i) + ".png";
    auto [img, found] = loadImage(*g.engine, path, w, h);
    // Counts every missing frame but keeps only the first path, so a wrong base name costs one
    // console line instead of one per frame.
    if (!found && missing++ == 0) firstMissing = path;
    // The two scales are inverses of each other, so a frame changes its shape but not its area. On
    // a screen 4 wide to 3 high they are about 1.33 and 0.75.
    img->xScale = game::W / game::H;
    img->yScale = game::H / game::W;
    // All frames start hidden and lie in playing order, the first at the bottom; nothing shows
    // until one of them is made visible.
    img->isVisible = false;
    group->insert(img);
  }
  if (missing > 0) {
    auto fault = faultAt(ctx, loadFault::Kind::MissingFrames, r.keyName("filename"));
    fault.count = static_cast<size_t>(missing);
    fault.total = static_cast<size_t>(count);
    fault.found = firstMissing;
    loadFault::report(ctx.console, fault);
  }
  // The set is not drawn, but it carries the place and size so that a caller can read them without
  // going through the frames.
  set->x = x;
  set->y = y;
  set->width = w;
  set->height = h;
  auto& f = fields(set);
  // This reference keeps the frame group alive until it is put on screen. numFrames is the number
  // really built, after the limit, and so matches the group's children.
  f.group = group;
  f.numFrames = count;
  f.loopCount = loopCount;
  return set;
}

eng::ObjectPtr buildRectOneStateButton(const game::Kit& g, const Reader& r, const Context&) {
  const std::string name = r.string("dispatch");
  auto rect = rectAtPosition(r);
  rect->alpha = 0.01;  // takes taps, is not drawn
  rect->drawn = false;
  fields(rect).dispatch = name;
  touchResponses::addButtonTap(*g.engine, rect);  // touches pass through to what lies beneath
  return rect;
}

// A group at the record's position holding the record's image with its
// centre at the group's origin (the draggable and the directional button).
eng::GroupPtr centredImageGroup(const game::Kit& g, const ImagePlan& plan, const std::optional<std::string>& name,
                                const Context& ctx, eng::ImagePtr* imageOut) {
  // The record's position goes to the group, and the image's own is given up when it is centred.
  // Turning or scaling the group therefore happens around the middle of the picture.
  auto group = eng::newGroup();
  group->x = plan.x;
  group->y = plan.y;
  auto img = makeImage(g, plan, ctx);
  centreAtOrigin(*img);
  group->insert(img);
  auto& f = fields(group);
  f.originalX = plan.x;
  f.originalY = plan.y;
  f.dispatch = name;
  // The image is handed back only to a caller that asked for it; the directional button passes
  // null.
  if (imageOut) *imageOut = img;
  return group;
}

// createObject names only the outer group, so the picture inside gets the record's name, a type
// and the event here. The event may be missing, in which case both fields stay empty.
eng::ObjectPtr buildDraggable(const game::Kit& g, const Reader& r, const Context& ctx) {
  const ImagePlan plan = readImage(r, "filename");
  const auto name = r.optString("dispatch");
  eng::ImagePtr img;
  auto group = centredImageGroup(g, plan, name, ctx, &img);
  img->name = ctx.name.value_or("");
  img->type = "draggable";
  fields(img).dispatch = name;
  dragBehaviours::makeDraggable(g, group);
  return group;
}

// Everything needed to build a clone without going back to the JSON. It is stored on the spawner
// as a typed record of its own, beside the factory fields.
struct ClonePlan {
  std::string name;
  ImagePlan image;
  double hitW = 0, hitH = 0, hitX = 0, hitY = 0;
  Context ctx;  // the spawner's record, for console lines
};

// The two records measure differently. The clone's xPos is a fraction of the screen, so 0.1 is a
// tenth of game::W, while the hitbox's xPos of 10 is ten logical units. The reader prefixes make a
// fault name the nested key and not one of the spawner's.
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
eng::GroupPtr makeClone(const game::Kit& g, const ClonePlan& c, const Context& ctx) {
  // Every call makes a fresh group, image and hitbox, so clones share no objects. The returned
  // pointer is the owner until the receiver puts the clone somewhere.
  auto clone = std::make_shared<eng::Group>();
  clone->type = "displayGroup";
  clone->name = c.name;
  clone->insert(makeImage(g, c.image, ctx));
  auto hitbox = eng::newRect(clone, c.hitX, c.hitY, c.hitW, c.hitH);
  // Left translucent and visible, unlike the hitbox of a hitbox object, which is hidden.
  hitbox->alpha = 0.6;
  fields(clone).hitbox = hitbox;
  return clone;
}

// Builds the picture that stays in place and the recipe for what is dragged out of it. The picture
// keeps its screen position inside a group that has none of its own.
eng::ObjectPtr buildSpawner(const game::Kit& g, const Reader& r, const Context& ctx) {
  const ImagePlan plan = readImage(r, "filename");
  const auto name = r.optString("dispatch");
  const json& cloneData = r.object("clone");
  const json& hitboxData = r.object("hitbox");
  // Read once, when the spawner is built: faults show now, not at the first
  // touch, and a touch builds its clone from the plan the spawner carries.
  ClonePlan clonePlan = readClone(cloneData, hitboxData);
  // Clones are built long after this call, when the record is no longer at hand; with the context
  // copied, a missing clone picture is still reported against the spawner's record.
  clonePlan.ctx = ctx;

  auto spawner = eng::newGroup();
  auto img = makeImage(g, plan, ctx);
  img->name = ctx.name.value_or("");
  img->type = "draggable_spawner";
  fields(img).dispatch = name;
  spawner->insert(img);
  auto& f = fields(spawner);
  f.dispatch = name;
  // Copies, because the references above point into the caller's record, which need not outlive
  // this call.
  f.hitboxData = hitboxData;
  f.cloneData = cloneData;
  spawner->fields<ClonePlan>() = std::move(clonePlan);
  // The kit is captured by copy, since g is only a reference for this call. The spawner comes in
  // as an argument: a captured pointer to it, kept by its own response, could make it own itself
  // and never be freed. Without a plan the callback gives nullptr, which its caller must expect.
  dragBehaviours::makeSpawner(g, spawner, [kit = g](const eng::ObjectPtr& self) -> eng::GroupPtr {
    const ClonePlan* plan = self->findFields<ClonePlan>();
    return plan ? makeClone(kit, *plan, plan->ctx) : nullptr;
  });
  return spawner;
}

// The four limits are stored as the record gives them, not multiplied by game::W or game::H as
// xPos and yPos are. They are on the group before the response is added.
eng::ObjectPtr buildDirectional(const game::Kit& g, const Reader& r, const Context& ctx) {
  const ImagePlan plan = readImage(r, "filename");
  const auto name = r.optString("dispatch");
  const double minX = r.number("minX"), maxX = r.number("maxX");
  const double minY = r.number("minY"), maxY = r.number("maxY");
  auto button = centredImageGroup(g, plan, name, ctx, nullptr);
  auto& f = fields(button);
  f.minX = minX;
  f.maxX = maxX;
  f.minY = minY;
  f.maxY = maxY;
  dragBehaviours::makeDirectional(g, button);
  return button;
}

// The event name comes from the hitbox record and is set on the hitbox, not on the group. The
// group stays at its default position, so the picture and the hitbox are both placed in its
// coordinates. No touch response is added here; the parts are left in the fields for a scene to
// use.
eng::ObjectPtr buildHitboxObject(const game::Kit& g, const Reader& r, const Context& ctx) {
  const ImagePlan plan = readImage(r, "filename");
  const Reader hr(r.object("hitbox"), "hitbox.");
  const double w = hr.number("width"), h = hr.number("height");
  const double x = hr.number("xPos"), y = hr.number("yPos");  // logical units
  const auto name = hr.optString("dispatch");
  auto group = eng::newGroup();
  auto img = makeImage(g, plan, ctx);
  group->insert(img);
  auto hitbox = eng::newRect(group, x, y, w, h);
  hitbox->alpha = 0.4;
  hitbox->isVisible = false;
  fields(hitbox).dispatch = name;
  auto& f = fields(group);
  f.image = img;
  f.hitbox = hitbox;
  return group;
}

// The table is made on the first call and not changed afterwards. Type names must match exactly. A
// new kind needs a builder above and an entry here, or its records are reported as unknown.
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

// The context starts without a name and gets it as soon as it is read. Faults found before that
// are printed without one, and builders can rely on it being set.
eng::ObjectPtr createObject(const game::Kit& g, const json& record, const Source& source) {
  Context ctx{source, std::nullopt, g.engine->console()};
  if (!record.is_object()) {
    auto fault = faultAt(ctx, loadFault::Kind::RecordNotAnObject, "");
    fault.found = record.type_name();
    loadFault::report(ctx.console, fault);
    return nullptr;
  }
  try {
    const Reader r(record);
    // The name is read before the type so that an unknown type can be reported with the name of
    // its record.
    ctx.name = r.string("name");
    const std::string type = r.string("type");
    auto it = builders().find(type);
    if (it == builders().end()) {
      auto fault = faultAt(ctx, loadFault::Kind::UnknownKind, "type");
      fault.found = type;
      throw fault;
    }
    // Name and type are set after the builder has run, so they replace whatever it gave the
    // outermost object; inner pictures keep what their builder set.
    eng::ObjectPtr obj = it->second(g, r, ctx);
    obj->name = *ctx.name;
    obj->type = type;
    return obj;
  } catch (loadFault::Fault& fault) {
    // The reader names the key; the record is the one being built.
    fault.file = source.file;
    // Caught by reference and completed here, because a Reader sees only the JSON and not which
    // file or index it came from. Both handlers fall through to the nullptr below, so one bad
    // record does not stop the caller's loop.
    fault.record = source.index;
    fault.name = ctx.name;
    loadFault::report(ctx.console, fault);
  } catch (const json::exception& e) {
    // Not expected (every read checks its type first); the screen is still built.
    auto fault = faultAt(ctx, loadFault::Kind::Unexpected, "");
    fault.found = e.what();
    loadFault::report(ctx.console, fault);
  }
  return nullptr;
}

// The copies are put into the caption in drawing order, black first, so the white one lies on top.
// One options record serves both, and only the offset changes between them.
eng::GroupPtr forgeShadowText(eng::Engine& en, const std::string& text, const std::string& /*font*/, double size) {
  auto caption = eng::newGroup();
  eng::TextOptions o;
  o.text = text;
  o.font = kTitleFont;
  o.fontSize = size;
  // The two copies lie 3 units apart each way around the group's origin.
  o.x = -1.5;
  // Positive y is downwards, so this first copy sits low and to the left.
  o.y = 1.5;
  auto shadow = en.newText(caption, o);
  shadow->tint = eng::Color{0, 0, 0, 1};
  o.x = 1.5;
  o.y = -1.5;
  auto face = en.newText(caption, o);
  face->tint = eng::Color{1, 1, 1, 1};
  return caption;
}

// Builds the caption once just to measure it, and again only if it is too wide, taking width to
// grow in step with size. At size 50 and 600 wide, a limit of 400 gives 50 * 400 / 600 = 33.3,
// rounded down to 33 so that rounding cannot push it back over.
eng::GroupPtr forgeShadowTextWithin(eng::Engine& en, const std::string& text, double size, double maxWidth) {
  auto caption = forgeShadowText(en, text, kTitleFont, size);
  const double width = caption->contentBounds().width();
  // The test for a positive width keeps the division valid even when the limit itself is negative.
  // The first caption was put in no parent and is freed by the assignment.
  if (width > maxWidth && width > 0) caption = forgeShadowText(en, text, kTitleFont, std::floor(size * maxWidth / width));
  return caption;
}

}  // namespace factory
