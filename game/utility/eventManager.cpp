#include "utility/eventManager.h"

#include <algorithm>
#include <functional>

#include "engine/engine.h"
#include "engine/console.h"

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
void printRecord(const eng::Console& console, const ListenerRecord& r) {
  if (r.name) console.print("name", *r.name);
  if (r.func) console.print("func", "handler " + std::to_string(r.func->id()));
  if (r.target) {
    if (r.target->isBus()) {
      console.print("target", "global");
    } else {
      auto o = r.target->object.lock();
      console.print("target", !o ? std::string("object (gone)")
                              : "object " + (o->name.empty() ? std::string("(unnamed)") : o->name));
    }
  }
  if (r.tag) console.print("tag", *r.tag);
}
}  // namespace

Registry::~Registry() { detachEverything(); }

eng::Dispatcher* Registry::dispatcherOf(const ListenerRecord& r) {
  if (!r.target || r.target->isBus()) return &engine_.bus();
  auto o = r.target->object.lock();
  return o ? &o->listeners() : nullptr;  // an object that is gone took its listeners along
}

const std::vector<RecordPtr>& Registry::records() const {
  if (viewStale_) {
    view_.clear();
    for (const auto& [seq, rec] : stored_) view_.push_back(rec);
    viewStale_ = false;
  }
  return view_;
}

void Registry::detach(Seq seq) {
  auto it = stored_.find(seq);
  if (it == stored_.end()) return;
  // Held until the indexes are right: letting the record go may run the
  // destructors of what its handler holds.
  const RecordPtr rec = it->second;
  stored_.erase(it);
  viewStale_ = true;
  auto named = byName_.find(*rec->name);
  if (named != byName_.end()) {
    auto byFunc = named->second.find(rec->func->id());
    if (byFunc != named->second.end()) {
      byFunc->second.erase(seq);
      if (byFunc->second.empty()) named->second.erase(byFunc);
    }
    if (named->second.empty()) byName_.erase(named);
  }
  if (rec->tag) {
    auto tagged = byTag_.find(*rec->tag);
    if (tagged != byTag_.end()) {
      tagged->second.erase(seq);
      if (tagged->second.empty()) byTag_.erase(tagged);
    }
  }
  if (eng::Dispatcher* from = dispatcherOf(*rec)) from->removeEventListener(*rec->name, *rec->func);
}

void Registry::detachAll(std::vector<Seq> seqs) {
  std::sort(seqs.begin(), seqs.end(), std::greater<Seq>());
  for (Seq seq : seqs) detach(seq);
}

void Registry::detachEverything() {
  std::vector<Seq> all;
  for (const auto& [seq, rec] : stored_) all.push_back(seq);
  detachAll(std::move(all));
  auto& bus = engine_.bus();
  if (add_) bus.removeEventListener("addEvent", add_);
  if (remove_) bus.removeEventListener("removeEvent", remove_);
  if (removeAll_) bus.removeEventListener("removeAllEvents", removeAll_);
}

void Registry::initialize() {
  detachEverything();
  stored_.clear();
  byName_.clear();
  byTag_.clear();
  viewStale_ = true;
  add_ = eng::Handler([this](const eng::Event& e) { onAdd(e); });
  remove_ = eng::Handler([this](const eng::Event& e) {
    const auto* r = e.data<RemoveEvent>();
    if (!r) return;
    std::vector<Seq> seqs;
    if (auto named = byName_.find(r->eventName); named != byName_.end())
      for (const auto& [func, ids] : named->second) seqs.insert(seqs.end(), ids.begin(), ids.end());
    detachAll(std::move(seqs));
  });
  removeAll_ = eng::Handler([this](const eng::Event& e) {
    const auto* r = e.data<RemoveAllEvents>();
    if (!r) return;
    auto tagged = byTag_.find(r->eventTag);
    if (tagged == byTag_.end()) return;
    detachAll(std::vector<Seq>(tagged->second.begin(), tagged->second.end()));
  });
  auto& bus = engine_.bus();
  bus.addEventListener("addEvent", add_);
  bus.addEventListener("removeEvent", remove_);
  bus.addEventListener("removeAllEvents", removeAll_);
}

// The same answer as asking getIfEqual(rec, stored) of every stored record.
// Stored records all have a name and a handler, so a record with a name can
// only match those of its name, and one with a handler too only those of
// its name and handler: the common case looks at one record or none. A
// record without a name is compared with every record.
bool Registry::isDuplicate(const ListenerRecord& rec) const {
  auto matches = [&](const Seqs& seqs) {
    for (Seq seq : seqs)
      if (utilities::getIfEqual(rec, *stored_.at(seq))) return true;
    return false;
  };
  if (!rec.name) {
    for (const auto& [seq, stored] : stored_)
      if (utilities::getIfEqual(rec, *stored)) return true;
    return false;
  }
  auto named = byName_.find(*rec.name);
  if (named == byName_.end()) return false;
  if (rec.func) {
    if (!*rec.func) return false;  // stored handlers are never empty
    auto byFunc = named->second.find(rec.func->id());
    return byFunc != named->second.end() && matches(byFunc->second);
  }
  for (const auto& [func, seqs] : named->second)
    if (matches(seqs)) return true;
  return false;
}

void Registry::onAdd(const eng::Event& e) {
  const auto* req = e.data<AddEvent>();
  if (!req || !req->data) return;
  const ListenerRecord& rec = *req->data;
  if (isDuplicate(rec)) {
    engine_.print("LISTENER ALREADY IN TABLE");
    printRecord(engine_.console(), rec);
    engine_.print("END ALREADY IN TABLE");
    return;
  }
  // A record the bus could not deliver (no name or no handler) is kept out.
  if (!rec.name || !rec.func || !*rec.func) {
    engine_.print("addEvent: a listener record needs a name and a handler");
    return;
  }
  eng::Dispatcher* to = dispatcherOf(rec);
  if (!to) {
    engine_.print("addEvent: the record's object is gone; nothing attached");
    return;
  }
  auto kept = std::make_shared<ListenerRecord>(rec);
  to->addEventListener(*kept->name, *kept->func);
  const Seq seq = next_++;
  stored_.emplace(seq, kept);
  byName_[*kept->name][kept->func->id()].insert(seq);
  if (kept->tag) byTag_[*kept->tag].insert(seq);
  viewStale_ = true;
}

void addEvent(eng::Dispatcher& bus, const std::string& name, const eng::Handler& func, const std::string& tag,
              Target target) {
  auto rec = std::make_shared<ListenerRecord>();
  rec->name = name;
  rec->func = func;
  rec->target = std::move(target);
  rec->tag = tag;
  bus.dispatchEvent(eng::Event("addEvent", AddEvent{rec}));
}

void removeEvent(eng::Dispatcher& bus, const std::string& eventName) {
  bus.dispatchEvent(eng::Event("removeEvent", RemoveEvent{eventName}));
}

void removeAllEvents(eng::Dispatcher& bus, const std::string& eventTag) {
  bus.dispatchEvent(eng::Event("removeAllEvents", RemoveAllEvents{eventTag}));
}

}  // namespace eventManager
