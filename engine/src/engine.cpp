#include "engine/engine.h"

#include "engine/log.h"
#include "engine/physics.h"

namespace eng {

namespace {
Engine* g_current = nullptr;
}

Engine& engine() {
  if (!g_current) {
    print("no engine is running");
    std::abort();
  }
  return *g_current;
}

bool hasEngine() { return g_current != nullptr; }

Engine::Engine(EngineConfig cfg, std::unique_ptr<Backend> backend)
    : cfg_(std::move(cfg)),
      backend_(std::move(backend)),
      stage_(std::make_shared<Group>()),
      sceneLayer_(std::make_shared<Group>()),
      topLayer_(std::make_shared<Group>()),
      touch_(stage_),
      scenes_(sceneLayer_) {
  stage_->name = "stage";
  sceneLayer_->name = "sceneLayer";
  topLayer_->name = "topLayer";
  stage_->insert(sceneLayer_);
  stage_->insert(topLayer_);
  resources_.setResourceDir(cfg_.resourceDir);
  resources_.setDocumentsDir(cfg_.documentsDir);
  // The fonts the build copies into the resource folder.
  registerFont("Arial", "fonts/LiberationSans-Regular.ttf");
  registerFont("ArialBold", "fonts/LiberationSans-Bold.ttf");
  registerFont("CherryBomb", "fonts/CherryBomb-Regular.otf");
  previous_ = g_current;
  g_current = this;
}

Engine::~Engine() {
  // Scenes may still hold objects; let them go while the engine exists.
  scenes_.leaveAll();
  tweens_.cancelAll();
  timers_.cancelAll();
  frames_.clear();
  physics_.reset();
  if (g_current == this) g_current = previous_;
}

Physics& Engine::physics() {
  if (!physics_) physics_ = std::make_unique<Physics>();
  return *physics_;
}

void Engine::inputNow(const PointerInput& in) {
  tweens_.setBaseTime(now_);
  timers_.setBaseTime(now_);
  touch_.handle(in, now_);
}

void Engine::step() {
  ++frame_;
  now_ = static_cast<double>(frame_) * 1000.0 / cfg_.fps;
  tweens_.setBaseTime(now_);
  timers_.setBaseTime(now_);
  auto input = std::move(input_);
  input_.clear();
  for (auto& in : input) touch_.handle(in, now_);
  timers_.step(now_, tweens_);
  tweens_.setBaseTime(now_);
  tweens_.step(now_);
  frames_.step(now_);
  if (physics_) physics_->step(frameMs());
  backend_->audio().update(now_);
}

void Engine::registerFont(const std::string& name, const std::string& relativePath) { fonts_[name] = relativePath; }

std::string Engine::fontFile(const std::string& name) const {
  auto it = fonts_.find(name.empty() || name == "default" ? std::string("Arial") : name);
  if (it == fonts_.end()) it = fonts_.find("Arial");
  if (it == fonts_.end()) return "";
  return resources_.pathFor(it->second).value_or("");
}

bool Engine::openURL(const std::string& url) {
  const bool web = url.rfind("http://", 0) == 0 || url.rfind("https://", 0) == 0;
  if (!web || url.find_first_of(" \t\r\n\"'`") != std::string::npos) {
    print("refusing to open a link that is not a web link:", url);
    return false;
  }
  return backend_->openURL(url);
}

std::optional<Size> Engine::imageSize(const std::string& relativePath, std::string* resolved) {
  auto it = images_.find(relativePath);
  if (it == images_.end()) {
    ImageInfo info;
    if (auto full = resources_.pathFor(relativePath)) {
      info.resolved = *full;
      info.size = backend_->imageSize(*full);
    }
    if (!info.size) print("image missing or unreadable:", relativePath);
    it = images_.emplace(relativePath, std::move(info)).first;
  }
  if (resolved) *resolved = it->second.resolved;
  return it->second.size;
}

}  // namespace eng
