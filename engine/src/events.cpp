/*
 * Keeps handlers in a list per event name and delivers events to them. Beside each list, a table
 * keyed by handler id records which entries that handler made; adding and removing must change
 * both together.
 */
#include "engine/events.h"

#include "engine/console.h"

namespace eng {

void Event::wrongPayload(const char* wanted) const {
  console_.line("event \"" + name + "\" carries a payload of type " + payload_.type().name() + ", not " + wanted);
}

// Adding the same handler again makes another entry, so it must be removed as many times as it was
// added. An empty handler is ignored.
void Dispatcher::addEventListener(const std::string& name, const Handler& h) {
  if (!h) return;
  Listeners& l = lists_[name];
  const EntryId id = l.list.add(h);
  auto [at, first] = l.attachments.try_emplace(h.id(), Listeners::Attachments{id, {}});
  if (!first) {
    at->second.earlier.push_back(at->second.latest);
    at->second.latest = id;
  }
}

bool Dispatcher::removeEventListener(const std::string& name, const Handler& h) {
  auto it = lists_.find(name);
  if (it == lists_.end() || !h) return false;
  Listeners& l = it->second;
  auto at = l.attachments.find(h.id());
  if (at == l.attachments.end()) return false;
  // Copied before the erase below ends the record's life. Removal takes the newest entry first:
  // after entries 1, 2 and 3, it removes 3 and makes 2 the latest.
  const EntryId latest = at->second.latest;
  if (at->second.earlier.empty()) {
    l.attachments.erase(at);
  } else {
    at->second.latest = at->second.earlier.back();
    at->second.earlier.pop_back();
  }
  return l.list.remove(latest);
}

void Dispatcher::removeAll() {
  // Letting handlers go may run destructors that attach others (which can
  // rehash the table): walk the lists by their nodes, which stay put.
  std::vector<Listeners*> all;
  all.reserve(lists_.size());
  for (auto& [n, l] : lists_) all.push_back(&l);
  for (Listeners* l : all) {
    l->attachments.clear();
    l->list.clear();
  }
}

// The monitor sees events that have no listeners too. The console is set first, so that a handler
// asking for the wrong payload type can be reported.
void Dispatcher::dispatchEvent(const Event& e) {
  e.console_ = console_;
  if (monitor_) monitor_(e);
  auto it = lists_.find(e.name);
  if (it == lists_.end()) return;
  // The node stays put when handlers attach under other names.
  it->second.list.deliver([&](const Handler& h) { h(e); });
}

size_t Dispatcher::listenerCount(const std::string& name) const {
  auto it = lists_.find(name);
  return it == lists_.end() ? 0 : it->second.list.size();
}

size_t Dispatcher::listenerCount() const {
  size_t n = 0;
  for (auto& [name, l] : lists_) n += l.list.size();
  return n;
}

bool Dispatcher::hasListener(const std::string& name, const Handler& h) const {
  auto it = lists_.find(name);
  return it != lists_.end() && h && it->second.attachments.count(h.id()) > 0;
}

}  // namespace eng
