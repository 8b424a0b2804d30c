/*
 * Keeps at most one named scene current, hiding and destroying the old one before the next is
 * created and shown. Requests made while gotoScene is switching wait in a queue and run in order
 * once that switch has finished.
 */
#include "engine/scene.h"

#include "engine/console.h"

namespace eng {

const char* scenePhaseName(ScenePhase p) { return p == ScenePhase::Will ? "will" : "did"; }

void SceneManager::registerScene(const std::string& name, std::shared_ptr<Scene> scene) {
  scenes_[name] = std::move(scene);
}

bool SceneManager::gotoScene(const std::string& name, const SceneParams& params) {
  if (!has(name)) {
    console_.print("scene not found:", name);
    return false;
  }
  if (switching_) {
    // Running it now would tear down a scene from inside its own callback. True here means queued,
    // not yet shown.
    pending_.emplace_back(name, params);
    return true;
  }
  switching_ = true;
  run(name, params);
  while (!pending_.empty()) {
    auto next = pending_.front();
    pending_.erase(pending_.begin());
    run(next.first, next.second);
  }
  switching_ = false;
  return true;
}

void SceneManager::leaveAll() {
  if (current_.empty()) return;
  ++serial_;
  // This copy keeps the scene alive through the calls below, even if one of them replaces its
  // entry.
  auto old = scenes_[current_];
  old->hide(ScenePhase::Will);
  old->hide(ScenePhase::Did);
  old->destroy();
  if (view_) view_->removeSelf();
  view_.reset();
  current_.clear();
}

void SceneManager::clear() {
  // Must come first: leaveAll looks the current scene up in scenes_.
  leaveAll();
  pending_.clear();
  scenes_.clear();
}

void SceneManager::run(const std::string& name, const SceneParams& params) {
  leaveAll();
  ++serial_;
  auto scene = scenes_[name];
  current_ = name;
  view_ = newGroup(layer_);
  view_->name = name;
  scene->create(view_, params);
  scene->show(ScenePhase::Will, params);
  scene->show(ScenePhase::Did, params);
}

}  // namespace eng
