/*
 * Runs the game's clock and connects scenes, input, tweens, timers and physics with the backend.
 * Engine::step moves everything on by one frame; Engine::draw then builds the draw list and calls
 * the backend only if its signature differs from the frame on screen. Images named by relative
 * path get their size and resolved path through Engine::imageSize, which reads each header once
 * and shares the result through images_.
 */
#include "engine/engine.h"

#include <functional>

#include "engine/console.h"
#include "engine/media_info.h"
#include "engine/physics.h"

namespace eng {

namespace {
constexpr double kPlaceholderSize = 64;
}

Engine::Engine(EngineConfig cfg, std::unique_ptr<Backend> backend)
    : cfg_(std::move(cfg)),
      console_(cfg_.consoleSink),
      backend_(std::move(backend)),
      stage_(std::make_shared<Group>()),
      sceneLayer_(std::make_shared<Group>()),
      topLayer_(std::make_shared<Group>()),
      bus_(console_),
      tweens_(console_),
      timers_(console_),
      touch_(stage_, [this] { return scenes_.serial(); }),
      scenes_(sceneLayer_, console_) {
  backend_->useConsole(console_);
  stage_->name = "stage";
  sceneLayer_->name = "sceneLayer";
  topLayer_->name = "topLayer";
  // Children paint in order, so topLayer_, inserted second, lies above all scenes.
  stage_->insert(sceneLayer_);
  stage_->insert(topLayer_);
  resources_.setResourceDir(cfg_.resourceDir);
  resources_.setDocumentsDir(cfg_.documentsDir);
}

Engine::~Engine() {
  // Scenes may still hold objects; let them go while the engine exists.
  scenes_.leaveAll();
  // Cancelled after the scenes have left, so that anything their leaving starts is cancelled too.
  tweens_.cancelAll();
  timers_.cancelAll();
  frames_.clear();
  idle_.clear();
  physics_.reset();
}

// Made on first use; until then step skips physics altogether.
Physics& Engine::physics() {
  if (!physics_) physics_ = std::make_unique<Physics>();
  return *physics_;
}

// Handles input between steps at the time of the last step; the clock does not move.
void Engine::inputNow(const PointerInput& in) {
  tweens_.setBaseTime(now_);
  timers_.setBaseTime(now_);
  touch_.handle(in, now_);
}

void Engine::step() {
  ++frame_;
  // Computed from the frame number rather than summed up, so rounding errors do not pile up: at 60
  // fps, frame 90 is at 1500 ms.
  now_ = static_cast<double>(frame_) * 1000.0 / cfg_.fps;
  tweens_.setBaseTime(now_);
  timers_.setBaseTime(now_);
  // The queue is moved out first, so input queued by a handler waits for the next step instead of
  // changing the vector being looped over. The clear gives the moved-from queue a known state.
  auto input = std::move(input_);
  input_.clear();
  for (auto& in : input) touch_.handle(in, now_);
  timers_.step(now_, tweens_);
  // timers_.step was handed tweens_, so the base time is set to now_ again before the tweens run.
  tweens_.setBaseTime(now_);
  tweens_.step(now_);
  frames_.step(now_);
  if (physics_) physics_->step(frameMs());
  backend_->audio().update(now_);
}

const DrawList& Engine::drawList() {
  drawList_.build(*stage_, Size{cfg_.width, cfg_.height});
  return drawList_;
}

// Returns whether a frame was painted. An empty onScreen_ equals no signature, so it forces a full
// draw, without compare.
bool Engine::draw() {
  drawList_.build(*stage_, Size{cfg_.width, cfg_.height});
  if (onScreen_ == drawList_.signature()) return false;
  // Only where it differs from the frame on screen, unless the window lost
  // that frame.
  if (onScreen_) drawList_.compare(shownMarks_);
  backend_->draw(drawList_);
  onScreen_ = drawList_.signature();
  // Kept for the next draw, whose compare needs the marks of exactly the frame now on screen.
  drawList_.marks(shownMarks_);
  return true;
}

std::optional<std::string> Engine::snapshot(const Bounds& area) {
  auto png = backend_->snapshot(drawList(), area);
  // The backend may have drawn where the next frame draws.
  redraw();
  return png;
}

bool Engine::openURL(const std::string& url) {
  const bool web = url.rfind("http://", 0) == 0 || url.rfind("https://", 0) == 0;
  if (!web || url.find_first_of(" \t\r\n\"'`") != std::string::npos) {
    console_.print("refusing to open a link that is not a web link:", url);
    return false;
  }
  return backend_->openURL(url);
}

// Failures are cached as well, so a missing image is reported once and its file is not looked for
// again while the entry stays in images_.
std::optional<Size> Engine::imageSize(const std::string& relativePath, std::string* resolved) {
  auto it = images_.find(relativePath);
  if (it == images_.end()) {
    ImageInfo info;
    if (auto full = resources_.pathFor(relativePath)) {
      const ImageHeader header = readImageHeader(*full);
      if (header.tooLarge) {
        console_.line(tooLargeLine(relativePath, *header.size));
      } else {
        info.resolved = *full;
        info.size = header.size;
        info.opaque = header.opaque;
        if (!info.size) console_.print("image missing or unreadable:", relativePath);
      }
    } else {
      console_.print("image missing or unreadable:", relativePath);
    }
    // Keeps the rule that an image without a size has no resolved path either.
    if (!info.size) info.resolved.clear();
    it = images_.emplace(relativePath, std::move(info)).first;
  }
  if (resolved) *resolved = it->second.resolved;
  return it->second.size;
}

ImagePtr Engine::makeImage(const GroupPtr& parent, const std::string& path, std::optional<Size> size) {
  auto img = std::make_shared<Image>();
  img->path = path;
  const std::optional<Size> natural = imageSize(path, &img->resolvedPath);
  img->missing = !natural.has_value();
  // imageSize has just made sure of this entry, so the lookup does not add an empty one.
  img->opaque = images_[path].opaque;
  // The size asked for wins, then the file's own, then the placeholder's. A missing image with a
  // given size keeps that size, so the layout does not shift.
  const Size s = size ? *size : natural ? *natural : Size{kPlaceholderSize, kPlaceholderSize};
  img->width = s.width;
  img->height = s.height;
  if (parent) parent->insert(img);
  return img;
}

// Takes a full path and goes past images_, so the header is read anew on each call and a file that
// has changed is noticed.
ImagePtr Engine::newUserImage(const GroupPtr& parent, const std::string& fullPath, double w, double h) {
  auto img = std::make_shared<Image>();
  img->path = fullPath;
  const ImageHeader header = readImageHeader(fullPath);
  if (header.size && !header.tooLarge) {
    img->resolvedPath = fullPath;
    img->opaque = header.opaque;
  } else {
    img->missing = true;
    console_.print(header.tooLarge ? "picture too large:" : "picture missing or unreadable:", fullPath);
  }
  img->width = w;
  img->height = h;
  if (parent) parent->insert(img);
  return img;
}

ImagePtr Engine::newImage(const GroupPtr& parent, const std::string& path) {
  return makeImage(parent, path, std::nullopt);
}

ImagePtr Engine::newImageRect(const GroupPtr& parent, const std::string& path, double w, double h) {
  return makeImage(parent, path, Size{w, h});
}

TextPtr Engine::newText(const GroupPtr& parent, const TextOptions& opt) {
  auto t = std::make_shared<Text>(backend_);
  t->text = opt.text;
  t->font = opt.font.empty() ? "Arial" : opt.font;
  t->fontSize = opt.fontSize;
  t->boxWidth = opt.width;
  t->boxHeight = opt.height;
  t->x = opt.x;
  t->y = opt.y;
  // Measured only once text, font, size and box are set.
  t->remeasure();
  if (parent) parent->insert(t);
  return t;
}

void Engine::preloadImages(const std::vector<std::string>& relativePaths) {
  std::vector<Backend::Ahead> ahead;
  for (const auto& path : relativePaths) {
    std::string resolved;
    if (imageSize(path, &resolved) && !resolved.empty()) ahead.push_back({path, resolved});
  }
  backend_->preload(ahead);
  // A new call replaces the decoding job of the one before; 0 stands for no job.
  idle_.remove(preloading_);
  preloading_ = ahead.empty() ? 0 : idle_.add([this] { return backend_->decodeAhead(); }, Owner::none());
}

void Engine::measureImagesAhead(std::vector<std::string> relativePaths, Owner owner) {
  // A header is read in a few hundredths of a ms: a slice reads a few.
  constexpr size_t kPerSlice = 16;
  // Shared, so copying the job does not copy the list. next lives in the job itself and carries
  // the position from slice to slice: 40 paths take slices of 16, 16 and 8.
  auto paths = std::make_shared<const std::vector<std::string>>(std::move(relativePaths));
  size_t next = 0;
  idle_.add(
      [this, paths, next]() mutable {
        for (size_t n = 0; n < kPerSlice && next < paths->size(); ++n) imageSize((*paths)[next++], nullptr);
        return next < paths->size();
      },
      std::move(owner));
}

// Walks the whole stage, counting the stage and its two layers among the objects, so an empty game
// already has three.
Engine::Census Engine::census() const {
  Census c{};
  c.tweens = tweens_.count();
  c.timers = timers_.count();
  c.frameListeners = frames_.count();
  c.busListeners = bus_.listenerCount();
  std::function<void(const DisplayObject&)> walk = [&](const DisplayObject& o) {
    ++c.objects;
    c.touchListeners += o.touchListenerCount();
    if (o.isGroup())
      for (auto& ch : static_cast<const Group&>(o).children()) walk(*ch);
  };
  walk(*stage_);
  return c;
}

}  // namespace eng
