/*
 * Keeps account of the event handlers attached on request, so that they can be detached later by
 * name or by tag. The free functions at the end wrap a request in a bus event, and the handlers
 * set up by initialize() receive it, so that call has to come before the first request. onAdd()
 * turns away duplicates, attaches the handler and files the record in stored_ and in its chains.
 * Removal by name, by tag or of everything ends in detach(), which takes a record out of all of
 * these and off its dispatcher.
 */
#include "utility/eventManager.h"

#include <algorithm>
#include <functional>

#include "engine/engine.h"
#include "engine/console.h"

namespace utilities {
// The test is one-sided: a field missing from a matches anything. With a = {name "tap"} and b =
// {name "tap", tag "menu"}, (a, b) is true but (b, a) is false, because a has no tag to match. An
// a with no fields matches every record.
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

// The reference stays valid, but its contents are rebuilt by the first call after a change.
// Attaching or detaching only sets the flag, so a caller walking the list is not disturbed until
// records() is called again.
const std::vector<RecordPtr>& Registry::records() const {
  if (viewStale_) {
    view_.clear();
    for (const auto& [seq, k] : stored_) view_.push_back(k.rec);
    viewStale_ = false;
  }
  return view_;
}

// The link argument picks which of a record's three link pairs is used, so one routine serves all
// the chains. Appending C to A, B sets C.prev to B, B.next to C and last to C; in a new chain, C
// becomes both first and last.
template <class Key>
void Registry::append(std::unordered_map<Key, Chain>& chains, const Key& key, Kept& k, Link Kept::*link) {
  Chain& c = chains[key];
  (k.*link).prev = c.last;
  (k.*link).next = nullptr;
  (c.last ? (c.last->*link).next : c.first) = &k;
  c.last = &k;
  ++c.size;
}

// The neighbours are joined around k: taking B out of A, B, C links A to C, and at either end the
// chain's first or last moves instead.
template <class Key>
void Registry::unlink(std::unordered_map<Key, Chain>& chains, const Key& key, Kept& k, Link Kept::*link) {
  auto it = chains.find(key);
  if (it == chains.end()) return;
  Chain& c = it->second;
  const Link& l = k.*link;
  (l.prev ? (l.prev->*link).next : c.first) = l.next;
  (l.next ? (l.next->*link).prev : c.last) = l.prev;
  // An emptied chain is erased, so a key found in one of these maps has at least one record. The
  // reference c must not be used after this.
  if (--c.size == 0) chains.erase(it);
}

// Copies numbers, not pointers, because detaching destroys the Kept nodes and may erase the chain
// itself while the caller is still working through the list.
std::vector<Registry::Seq> Registry::latestFirst(const Chain& c, Link Kept::*link) {
  std::vector<Seq> seqs;
  seqs.reserve(c.size);
  for (const Kept* k = c.last; k; k = (k->*link).prev) seqs.push_back(k->seq);
  return seqs;
}

// All bookkeeping is finished before the dispatcher is told, so code run by the removal finds the
// registry consistent. The unlinking must come before the erase, which destroys k and its links.
void Registry::detach(Seq seq) {
  auto it = stored_.find(seq);
  if (it == stored_.end()) return;
  Kept& k = it->second;
  // Held until the chains are right: letting the record go may run the
  // destructors of what its handler holds.
  const RecordPtr rec = k.rec;
  unlink(byName_, *rec->name, k, &Kept::name);
  unlink(byFunc_, rec->func->id(), k, &Kept::func);
  if (rec->tag) unlink(byTag_, *rec->tag, k, &Kept::tag);
  stored_.erase(it);
  viewStale_ = true;
  if (eng::Dispatcher* from = dispatcherOf(*rec)) from->removeEventListener(*rec->name, *rec->func);
}

void Registry::detachAll(const std::vector<Seq>& latestFirst) {
  for (Seq seq : latestFirst) detach(seq);
}

// Serves both the destructor and initialize(). The request handlers capture this, so they have to
// leave the bus before the registry ends; they are still empty if initialize() has not run, hence
// the tests.
void Registry::detachEverything() {
  std::vector<Seq> all;
  all.reserve(stored_.size());
  for (auto it = stored_.rbegin(); it != stored_.rend(); ++it) all.push_back(it->first);
  detachAll(all);
  auto& bus = engine_.bus();
  if (add_) bus.removeEventListener("addEvent", add_);
  if (remove_) bus.removeEventListener("removeEvent", remove_);
  if (removeAll_) bus.removeEventListener("removeAllEvents", removeAll_);
}

// next_ is not reset, so a sequence number is not used twice even across restarts.
void Registry::initialize() {
  detachEverything();
  stored_.clear();
  byName_.clear();
  byFunc_.clear();
  byTag_.clear();
  viewStale_ = true;
  add_ = eng::Handler([this](const eng::Event& e) { onAdd(e); });
  remove_ = eng::Handler([this](const eng::Event& e) {
    const auto* r = e.data<RemoveEvent>();
    if (!r) return;
    auto named = byName_.find(r->eventName);
    if (named == byName_.end()) return;
    // Takes out the name's records whatever their tag or target. The list is complete before the
    // first detach, which may erase the chain that named points to.
    detachAll(latestFirst(named->second, &Kept::name));
  });
  removeAll_ = eng::Handler([this](const eng::Event& e) {
    const auto* r = e.data<RemoveAllEvents>();
    if (!r) return;
    auto tagged = byTag_.find(r->eventTag);
    if (tagged == byTag_.end()) return;
    detachAll(latestFirst(tagged->second, &Kept::tag));
  });
  auto& bus = engine_.bus();
  bus.addEventListener("addEvent", add_);
  bus.addEventListener("removeEvent", remove_);
  bus.addEventListener("removeAllEvents", removeAll_);
}

// The same answer as asking getIfEqual(rec, stored) of every stored record.
// Stored records all have a name and a handler, so a record with a name can
// only match those of its name, and one with a handler too only those that
// are both of its name and of its handler: the shorter of the two chains
// holds them all, and the common case looks at one record or none. A record
// without a name is compared with every record.
bool Registry::isDuplicate(const ListenerRecord& rec) const {
  auto matches = [&](const Chain& c, Link Kept::*link) {
    for (const Kept* k = c.first; k; k = (k->*link).next)
      if (utilities::getIfEqual(rec, *k->rec)) return true;
    return false;
  };
  if (!rec.name) {
    for (const auto& [seq, k] : stored_)
      if (utilities::getIfEqual(rec, *k.rec)) return true;
    return false;
  }
  auto named = byName_.find(*rec.name);
  if (named == byName_.end()) return false;
  if (!rec.func) return matches(named->second, &Kept::name);
  if (!*rec.func) return false;  // stored handlers are never empty
  auto byFunc = byFunc_.find(rec.func->id());
  if (byFunc == byFunc_.end()) return false;
  // With 40 records of the name and one of the handler, only one comparison is made. Either chain
  // gives the same answer, since getIfEqual checks the remaining fields.
  return named->second.size <= byFunc->second.size ? matches(named->second, &Kept::name)
                                                   : matches(byFunc->second, &Kept::func);
}

// The duplicate test comes first, so a record without a name that matches a stored one is reported
// as a duplicate, not as incomplete.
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
  // Sequence numbers only rise, so the new key belongs at the end and the hint spares a search.
  // The record must be in the map before it is chained, because the chains keep the node's
  // address.
  Kept& k = stored_.emplace_hint(stored_.end(), seq, Kept{kept, seq, {}, {}, {}})->second;
  append(byName_, *kept->name, k, &Kept::name);
  append(byFunc_, kept->func->id(), k, &Kept::func);
  if (kept->tag) append(byTag_, *kept->tag, k, &Kept::tag);
  viewStale_ = true;
}

// The tag is set even when it is an empty string, so such records share a chain under "". As the
// tag takes part in the duplicate test, the same name, handler and target under two tags are
// attached twice.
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
