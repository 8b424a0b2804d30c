#include "gameplay/dropdown.h"

#include <algorithm>

#include "engine/engine.h"
#include "engine/console.h"
#include "utility/touchResponses.h"

namespace dropdown {

namespace {

// The tiles: a warm cream card with the soft plum outline of every picture.
constexpr eng::Color kTileColor{1.0f, 0.97f, 0.92f, 1.0f};
constexpr eng::Color kTileOutline{0.231f, 0.165f, 0.227f, 1.0f};
constexpr double kTileOutlineWidth = 4;

bool ends(eng::Phase p) { return p == eng::Phase::Ended || p == eng::Phase::Cancelled; }

// Hides the drawer group 50 ms from now, with the sound of it shutting. The
// wait belongs to the group, so it never runs once the drawer is destroyed.
void closeSoon(eng::Engine& g, const eng::GroupPtr& drawer) {
  eng::WeakObject weak = drawer;
  g.tweens().wait(drawer, kCloseDelayMs, kTag, [&g, weak] {
    auto d = weak.lock();
    if (!d || !d->isVisible) return;
    d->isVisible = false;
    g.bus().dispatchEvent(eng::Event("drawer_close_sound"));
  });
}

// The scroll handler of the drawer group: every touch on it is consumed.
bool scrollTouch(eng::Engine& g, const eng::ObjectPtr& self, const eng::TouchEvent& e) {
  ScrollState& st = self->fields<ScrollState>();
  eng::TouchManager& touch = g.touch();
  if (e.phase == eng::Phase::Began) {
    touch.setFocus(self);
    st.isFocus = true;
    st.prevX = e.x;
    st.prevY = e.y;
    return true;
  }
  if (ends(e.phase)) {
    if (touch.focus() == self) touch.setFocus(nullptr);
    st.isFocus = false;
    return true;
  }
  if (!st.isFocus) return true;
  auto moving = st.movingGroup.lock();
  if (!moving) return true;
  // The grid follows the finger one to one within [min, 0]: no momentum,
  // no snapping, no bounce.
  if (!st.vertDisabled) {
    moving->y = std::clamp(moving->y + (e.y - st.prevY), std::min(st.minY, 0.0), 0.0);
    st.prevY = e.y;
  }
  if (!st.horizDisabled) {
    moving->x = std::clamp(moving->x + (e.x - st.prevX), std::min(st.minX, 0.0), 0.0);
    st.prevX = e.x;
  }
  return true;
}

bool itemTap(eng::Engine& g, const eng::ObjectPtr& cell, double time) {
  eng::GroupPtr moving = cell->parentGroup();
  eng::GroupPtr drawer = moving ? moving->parentGroup() : nullptr;
  // A touch that scrolled the grid makes no tap at all (it went further
  // than a tap may); a tap that comes right after the drawer opened (the
  // second of a quick double tap on its button) chooses nothing.
  if (drawer) {
    const ScrollState& st = drawer->fields<ScrollState>();
    if (st.openedAt && time - *st.openedAt < kSettleMs) return true;
  }
  const Cell& c = cell->fields<Cell>();
  g.bus().dispatchEvent(eng::Event("button_sound"));
  g.bus().dispatchEvent(eng::Event("spawnItem", SpawnItem{c.iconType, c.file, cell->name}));
  if (drawer) closeSoon(g, drawer);
  return true;
}

}  // namespace

Dropdown::Dropdown(eng::Engine& engine) : engine_(engine) {}

void Dropdown::destroy() {
  if (group) group->removeSelf();
  group.reset();
}

void Dropdown::open() {
  if (!group) return;
  group->isVisible = true;
  group->fields<ScrollState>().openedAt = engine_.now();
}

Dropdown& Dropdown::initialize(const Config& cfg) {
  destroy();
  eng::Engine& en = engine_;
  eng::Engine* engine = &engine_;

  // 1. The drawer group and the moving group.
  group = eng::newGroup(en.topLayer());
  group->name = cfg.iconType + "Drawer";
  auto moving = eng::newGroup();
  moving->name = "movingGroup";
  // Scrolled by a finger's fractions of a pixel, the grid is drawn at
  // whole pixels: each cell comes out of the picture kept of it.
  moving->wholePixels = true;

  // 2. The backdrop, at the back: it takes taps, and leaves touches to the
  // drawer group.
  auto bg = eng::newRect(group, cfg.menuBGX, cfg.menuBGY, cfg.menuBGWidth, cfg.menuBGHeight);
  bg->name = "menuBG";
  if (cfg.menuBGVisible) {
    bg->alpha = cfg.menuBGAlpha.value_or(1.0);
  } else {
    bg->alpha = 0.01;  // unseen, yet it still catches taps
    bg->drawn = false;
  }
  if (cfg.menuBGColor) bg->tint = *cfg.menuBGColor;
  bg->addTapListener([engine](const eng::TapEvent& e) {
    eng::GroupPtr drawer = e.target ? e.target->parentGroup() : nullptr;
    if (!drawer) return false;
    closeSoon(*engine, drawer);
    engine->bus().dispatchEvent(eng::Event("viewBGHit"));
    return true;
  });

  // 3. The cells, row by row.
  int perRow = cfg.buttonsPerRow;
  if (perRow < 1) {
    en.print("dropdown:", cfg.iconType, "drawer has buttonsPerRow", perRow,
               "(at least 1 is needed); laid out in one column");
    perRow = 1;
  }
  if (cfg.namesTable.size() != cfg.iconTable.size())
    en.print("dropdown:", cfg.iconType, "drawer has", cfg.iconTable.size(), "icons but", cfg.namesTable.size(),
               "names; the icons without a name are left unnamed");
  const bool tiles = cfg.iconBackground == kRoundedRect;
  int col = 0, row = 0;
  for (size_t i = 0; i < cfg.iconTable.size(); ++i) {
    const double cx = cfg.xPos + col * cfg.xSpacing;
    const double cy = cfg.yPos + row * cfg.ySpacing;
    auto cell = eng::newGroup(moving);
    if (tiles) {
      auto tile = eng::newRoundedRect(cell, cx, cy, cfg.iconBGWidth, cfg.iconBGHeight, kTileRadius);
      tile->tint = kTileColor;
      tile->strokeColor = kTileOutline;
      tile->strokeWidth = kTileOutlineWidth;
    }
    auto icon = en.newImage(cell, cfg.iconTable[i]);
    const double longer = std::max(icon->width, icon->height);
    if (longer > 0) {
      icon->xScale = cfg.iconWidth / longer;
      icon->yScale = cfg.iconHeight / longer;
    }
    icon->x = cx;
    icon->y = cy;
    if (++col > perRow - 1) {
      col = 0;
      ++row;
    }
    cell->name = i < cfg.namesTable.size() ? cfg.namesTable[i] : std::string();
    Cell& c = cell->fields<Cell>();
    c.iconType = cfg.iconType;
    c.file = cfg.iconTable[i];
    cell->addTapListener([engine](const eng::TapEvent& e) { return e.target && itemTap(*engine, e.target, e.time); });
    touchResponses::squashOnPress(cell);
  }

  // 4. The moving group above the backdrop, the scroll state, the scroll
  // handler.
  group->insert(moving);
  ScrollState& st = group->fields<ScrollState>();
  st = ScrollState{};
  st.movingGroup = moving;
  st.minX = cfg.minScrollX.value_or(0);
  st.minY = cfg.minScrollY;
  st.vertDisabled = cfg.vertDisabled;
  st.horizDisabled = cfg.horizDisabled;
  group->addTouchListener([engine](const eng::TouchEvent& e) { return e.target && scrollTouch(*engine, e.target, e); });
  return *this;
}

std::string itemName(const Category& c, int i) { return c.prefix + std::to_string(i); }

std::string itemFile(const Category& c, int i) { return c.folder + itemName(c, i) + ".png"; }

Config drawerConfig(const Category& c) {
  Config cfg;
  cfg.menuBGWidth = 768;
  cfg.menuBGHeight = 1136;
  cfg.menuBGX = 384;
  cfg.menuBGY = 568;
  cfg.menuBGVisible = true;
  cfg.menuBGAlpha = 0.6;
  cfg.menuBGColor = eng::Color{0.1f, 0.1f, 0.1f, 1.0f};
  cfg.iconWidth = cfg.iconHeight = 100;
  cfg.xPos = 120;
  cfg.yPos = 100;
  cfg.xSpacing = cfg.ySpacing = 175;
  cfg.buttonsPerRow = 4;
  cfg.iconBackground = kRoundedRect;
  cfg.iconBGWidth = cfg.iconBGHeight = 150;
  cfg.vertDisabled = false;
  cfg.horizDisabled = true;
  cfg.minScrollY = c.minScrollY;
  cfg.iconType = c.iconType;
  for (int i = 1; i <= c.items; ++i) {
    cfg.namesTable.push_back(itemName(c, i));
    cfg.iconTable.push_back(itemFile(c, i));
  }
  return cfg;
}

double itemSize(const std::string& iconType) {
  for (const Category& c : kCatalogue)
    if (iconType == c.iconType) return c.itemSize;
  return 100;
}

std::vector<std::string> pictures() {
  std::vector<std::string> out;
  for (const Category& c : kCatalogue)
    for (int i = 1; i <= c.items; ++i) out.push_back(itemFile(c, i));
  return out;
}

}  // namespace dropdown
