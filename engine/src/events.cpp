#include "engine/events.h"

#include "engine/log.h"

namespace eng {

void Event::wrongPayload(const char* wanted) const {
  print("event \"" + name + "\" carries a payload of type " + payload_.type().name() + ", not " + wanted);
}

void Dispatcher::addEventListener(const std::string& name, const Handler& h) {
  if (!h) return;
  lists_[name].add(h);
}

bool Dispatcher::removeEventListener(const std::string& name, const Handler& h) {
  auto it = lists_.find(name);
  if (it == lists_.end()) return false;
  return it->second.removeNewestWhere([&](const Handler& x) { return x == h; });
}

void Dispatcher::removeAll() {
  for (auto& [n, list] : lists_) list.clear();
}

void Dispatcher::dispatchEvent(const Event& e) {
  if (monitor_) monitor_(e);
  auto it = lists_.find(e.name);
  if (it == lists_.end()) return;
  // std::map nodes stay put when handlers attach under other names.
  it->second.deliver([&](const Handler& h) { h(e); });
}

size_t Dispatcher::listenerCount(const std::string& name) const {
  auto it = lists_.find(name);
  return it == lists_.end() ? 0 : it->second.size();
}

size_t Dispatcher::listenerCount() const {
  size_t n = 0;
  for (auto& [name, list] : lists_) n += list.size();
  return n;
}

bool Dispatcher::hasListener(const std::string& name, const Handler& h) const {
  auto it = lists_.find(name);
  if (it == lists_.end()) return false;
  return it->second.countWhere([&](const Handler& x) { return x == h; }) > 0;
}

}  // namespace eng
