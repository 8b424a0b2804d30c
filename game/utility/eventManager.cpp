#include "utility/eventManager.h"

#include <algorithm>

#include "engine/engine.h"
#include "engine/log.h"

namespace utilities {
bool getIfEqual(const eventManager::ListenerRecord& a, const eventManager::ListenerRecord& b) {
  if (a.name && (!b.name || *a.name != *b.name)) return false;
  if (a.func && (!b.func || *a.func != *b.func)) return false;
  if (a.target && (!b.target || !(*a.target == *b.target))) return false;
  if (a.tag && (!b.tag || *a.tag != *b.tag)) return false;
  return true;
}
}  // namespace utilities

namespace eventManager {

namespace {
std::vector<RecordPtr> g_records;

eng::Dispatcher& dispatcherOf(const ListenerRecord& r) {
  if (r.target && !r.target->isBus()) return r.target->object->listeners();
  return eng::engine().bus();
}

void printRecord(const ListenerRecord& r) {
  if (r.name) eng::print("name", *r.name);
  if (r.func) eng::print("func", "handler " + std::to_string(r.func->id()));
  if (r.target) {
    if (r.target->isBus())
      eng::print("target", "global");
    else
      eng::print("target", "object " + (r.target->object->name.empty() ? std::string("(unnamed)") : r.target->object->name));
  }
  if (r.tag) eng::print("tag", *r.tag);
}

void onAddEvent(const eng::Event& e) {
  const auto* data = e.fields.get<RecordPtr>("data");
  if (!data || !*data) return;
  const RecordPtr& rec = *data;
  for (const auto& stored : g_records) {
    if (utilities::getIfEqual(*rec, *stored)) {
      eng::print("LISTENER ALREADY IN TABLE");
      printRecord(*rec);
      eng::print("END ALREADY IN TABLE");
      return;
    }
  }
  // A record the bus could not deliver (no name or no handler) is kept out.
  if (!rec->name || !rec->func || !*rec->func) {
    eng::print("addEvent: a listener record needs a name and a handler");
    return;
  }
  dispatcherOf(*rec).addEventListener(*rec->name, *rec->func);
  g_records.push_back(rec);
}

template <class Pred>
void removeWhere(Pred matches) {
  // From the last record to the first, so that removing never skips one.
  for (size_t i = g_records.size(); i-- > 0;) {
    if (!matches(*g_records[i])) continue;
    const RecordPtr rec = g_records[i];
    dispatcherOf(*rec).removeEventListener(*rec->name, *rec->func);
    g_records.erase(g_records.begin() + static_cast<long>(i));
  }
}

void onRemoveEvent(const eng::Event& e) {
  const std::string n = e.str("eventName");
  removeWhere([&](const ListenerRecord& r) { return r.name && *r.name == n; });
}

void onRemoveAllEvents(const eng::Event& e) {
  const std::string t = e.str("eventTag");
  removeWhere([&](const ListenerRecord& r) { return r.tag && *r.tag == t; });
}
}  // namespace

void initialize() {
  g_records.clear();
  auto& bus = eng::engine().bus();
  bus.addEventListener("addEvent", eng::Handler(onAddEvent));
  bus.addEventListener("removeEvent", eng::Handler(onRemoveEvent));
  bus.addEventListener("removeAllEvents", eng::Handler(onRemoveAllEvents));
}

const std::vector<RecordPtr>& records() { return g_records; }

void addEvent(const std::string& name, const eng::Handler& func, const std::string& tag, Target target) {
  auto rec = std::make_shared<ListenerRecord>();
  rec->name = name;
  rec->func = func;
  rec->target = std::move(target);
  rec->tag = tag;
  eng::engine().bus().dispatchEvent(eng::Event("addEvent").with("data", rec));
}

void removeEvent(const std::string& eventName) {
  eng::engine().bus().dispatchEvent(eng::Event("removeEvent").with("eventName", eventName));
}

void removeAllEvents(const std::string& eventTag) {
  eng::engine().bus().dispatchEvent(eng::Event("removeAllEvents").with("eventTag", eventTag));
}

}  // namespace eventManager
