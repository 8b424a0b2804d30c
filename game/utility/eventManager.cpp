#include "utility/eventManager.h"

#include "app/app.h"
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
void printRecord(const ListenerRecord& r) {
  if (r.name) eng::print("name", *r.name);
  if (r.func) eng::print("func", "handler " + std::to_string(r.func->id()));
  if (r.target) {
    if (r.target->isBus()) {
      eng::print("target", "global");
    } else {
      auto o = r.target->object.lock();
      eng::print("target", !o ? std::string("object (gone)")
                              : "object " + (o->name.empty() ? std::string("(unnamed)") : o->name));
    }
  }
  if (r.tag) eng::print("tag", *r.tag);
}
}  // namespace

Registry::~Registry() { detachAll(); }

eng::Dispatcher* Registry::dispatcherOf(const ListenerRecord& r) {
  if (!r.target || r.target->isBus()) return &engine_.bus();
  auto o = r.target->object.lock();
  return o ? &o->listeners() : nullptr;  // an object that is gone took its listeners along
}

void Registry::detachAll() {
  removeWhere([](const ListenerRecord&) { return true; });
  auto& bus = engine_.bus();
  if (add_) bus.removeEventListener("addEvent", add_);
  if (remove_) bus.removeEventListener("removeEvent", remove_);
  if (removeAll_) bus.removeEventListener("removeAllEvents", removeAll_);
}

void Registry::initialize() {
  detachAll();
  records_.clear();
  add_ = eng::Handler([this](const eng::Event& e) { onAdd(e); });
  remove_ = eng::Handler([this](const eng::Event& e) {
    const auto* r = e.data<RemoveEvent>();
    if (!r) return;
    removeWhere([&](const ListenerRecord& rec) { return rec.name && *rec.name == r->eventName; });
  });
  removeAll_ = eng::Handler([this](const eng::Event& e) {
    const auto* r = e.data<RemoveAllEvents>();
    if (!r) return;
    removeWhere([&](const ListenerRecord& rec) { return rec.tag && *rec.tag == r->eventTag; });
  });
  auto& bus = engine_.bus();
  bus.addEventListener("addEvent", add_);
  bus.addEventListener("removeEvent", remove_);
  bus.addEventListener("removeAllEvents", removeAll_);
}

void Registry::onAdd(const eng::Event& e) {
  const auto* req = e.data<AddEvent>();
  if (!req || !req->data) return;
  const RecordPtr& rec = req->data;
  for (const auto& stored : records_) {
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
  eng::Dispatcher* to = dispatcherOf(*rec);
  if (!to) {
    eng::print("addEvent: the record's object is gone; nothing attached");
    return;
  }
  to->addEventListener(*rec->name, *rec->func);
  records_.push_back(rec);
}

template <class Pred>
void Registry::removeWhere(Pred matches) {
  // From the last record to the first, so that removing never skips one.
  for (size_t i = records_.size(); i-- > 0;) {
    if (!matches(*records_[i])) continue;
    const RecordPtr rec = records_[i];
    if (eng::Dispatcher* from = dispatcherOf(*rec)) from->removeEventListener(*rec->name, *rec->func);
    records_.erase(records_.begin() + static_cast<long>(i));
  }
}

namespace {
game::Game* running(const char* what) {
  game::Game* g = game::current();
  if (!g) eng::print(std::string(what) + ": no game is running");
  return g;
}
}  // namespace

void initialize() {
  if (auto* g = running("eventManager")) g->registry().initialize();
}

const std::vector<RecordPtr>& records() {
  static const std::vector<RecordPtr> none;
  auto* g = running("eventManager");
  return g ? g->registry().records() : none;
}

void addEvent(const std::string& name, const eng::Handler& func, const std::string& tag, Target target) {
  auto* g = running("addEvent");
  if (!g) return;
  auto rec = std::make_shared<ListenerRecord>();
  rec->name = name;
  rec->func = func;
  rec->target = std::move(target);
  rec->tag = tag;
  g->engine().bus().dispatchEvent(eng::Event("addEvent", AddEvent{rec}));
}

void removeEvent(const std::string& eventName) {
  if (auto* g = running("removeEvent")) g->engine().bus().dispatchEvent(eng::Event("removeEvent", RemoveEvent{eventName}));
}

void removeAllEvents(const std::string& eventTag) {
  if (auto* g = running("removeAllEvents"))
    g->engine().bus().dispatchEvent(eng::Event("removeAllEvents", RemoveAllEvents{eventTag}));
}

}  // namespace eventManager
