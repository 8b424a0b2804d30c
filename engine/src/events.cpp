#include "engine/events.h"

#include <algorithm>

namespace eng {

void Dispatcher::addEventListener(const std::string& name, const Handler& h) {
  if (!h) return;
  lists_[name].push_back(Entry{h, false});
}

bool Dispatcher::removeEventListener(const std::string& name, const Handler& h) {
  auto it = lists_.find(name);
  if (it == lists_.end()) return false;
  auto& v = it->second;
  for (size_t i = v.size(); i-- > 0;) {
    if (!v[i].dead && v[i].handler == h) {
      if (depth_ > 0) {
        v[i].dead = true;
        dirty_ = true;
      } else {
        v.erase(v.begin() + static_cast<long>(i));
        if (v.empty()) lists_.erase(it);
      }
      return true;
    }
  }
  return false;
}

void Dispatcher::removeAll() {
  if (depth_ > 0) {
    for (auto& [n, v] : lists_)
      for (auto& e : v) e.dead = true;
    dirty_ = true;
  } else {
    lists_.clear();
  }
}

void Dispatcher::dispatchEvent(const Event& e) {
  if (monitor_) monitor_(e);
  auto it = lists_.find(e.name);
  if (it == lists_.end()) return;
  ++depth_;
  const size_t n = it->second.size();
  for (size_t i = 0; i < n; ++i) {
    // Look the list up again each time: a handler may have added lists.
    auto& v = lists_[e.name];
    if (i >= v.size() || v[i].dead) continue;
    Handler h = v[i].handler;
    h(e);
  }
  --depth_;
  if (depth_ == 0 && dirty_) sweep();
}

void Dispatcher::sweep() {
  for (auto it = lists_.begin(); it != lists_.end();) {
    auto& v = it->second;
    v.erase(std::remove_if(v.begin(), v.end(), [](const Entry& e) { return e.dead; }), v.end());
    it = v.empty() ? lists_.erase(it) : std::next(it);
  }
  dirty_ = false;
}

size_t Dispatcher::listenerCount(const std::string& name) const {
  auto it = lists_.find(name);
  if (it == lists_.end()) return 0;
  return static_cast<size_t>(std::count_if(it->second.begin(), it->second.end(), [](const Entry& e) { return !e.dead; }));
}

bool Dispatcher::hasListener(const std::string& name, const Handler& h) const {
  auto it = lists_.find(name);
  if (it == lists_.end()) return false;
  return std::any_of(it->second.begin(), it->second.end(), [&](const Entry& e) { return !e.dead && e.handler == h; });
}

}  // namespace eng
