#pragma once
// The listener registry. Scenes attach their handlers for named bus events
// through it, each record carrying the scene's tag, and detach everything
// of a tag at once when they leave the screen. Requests arrive over the bus:
// "addEvent", "removeEvent" and "removeAllEvents".

#include <cstdint>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <unordered_map>
#include <vector>

#include "engine/display.h"
#include "engine/events.h"

namespace eng {
class Engine;
}

namespace eventManager {

// Where a handler is attached: the global bus, or one screen object's own
// listeners. The bus is named by the marker value Target::bus(). An object
// is held weakly: a record never keeps its object alive.
struct Target {
  eng::WeakObject object;
  bool global = true;
  static Target bus() { return Target{}; }
  static Target of(const eng::ObjectPtr& o) { return Target{o, false}; }
  bool isBus() const { return global; }
  bool operator==(const Target& o) const {
    return global == o.global && !object.owner_before(o.object) && !o.object.owner_before(object);
  }
};

// A record may lack fields; the duplicate test compares only the fields the
// new record has.
struct ListenerRecord {
  std::optional<std::string> name;
  std::optional<eng::Handler> func;
  std::optional<Target> target;
  std::optional<std::string> tag;
};
using RecordPtr = std::shared_ptr<ListenerRecord>;

// The payloads of the three requests.
struct AddEvent {
  RecordPtr data;
};
struct RemoveEvent {
  std::string eventName;
};
struct RemoveAllEvents {
  std::string eventTag;
};

class Registry {
 public:
  explicit Registry(eng::Engine& engine) : engine_(engine) {}
  // Detaches every handler it attached.
  ~Registry();
  Registry(const Registry&) = delete;
  Registry& operator=(const Registry&) = delete;

  // Attaches the three request handlers to the bus and starts with an empty
  // list. A second call starts afresh: nothing is attached twice.
  void initialize();
  // The records attached so far, in attachment order. The registry keeps a
  // copy of each record it attaches, so a sender changing its record later
  // changes nothing here.
  const std::vector<RecordPtr>& records() const;

 private:
  using Seq = std::uint64_t;  // attachment order
  struct Kept;
  // Where a record stands in one chain: the records of one name, of one
  // handler or of one tag, oldest first, linked through the records
  // themselves, so that adding or taking out a record costs O(1) and
  // allocates nothing beyond the record.
  struct Link {
    Kept* prev = nullptr;
    Kept* next = nullptr;
  };
  struct Chain {
    Kept* first = nullptr;
    Kept* last = nullptr;
    size_t size = 0;
  };
  // A record held, with its places in its chains (a record without a tag
  // is in no tag's chain).
  struct Kept {
    RecordPtr rec;
    Seq seq = 0;
    Link name, func, tag;
  };
  template <class Key>
  static void append(std::unordered_map<Key, Chain>& chains, const Key& key, Kept& k, Link Kept::*link);
  template <class Key>
  static void unlink(std::unordered_map<Key, Chain>& chains, const Key& key, Kept& k, Link Kept::*link);
  void onAdd(const eng::Event& e);
  bool isDuplicate(const ListenerRecord& rec) const;
  // Detaches the records of the seqs given, the latest first, so that each
  // removal from the bus takes back the attachment its record made. A
  // record already gone (taken out by a destructor that an earlier
  // removal ran) is passed over.
  void detachAll(const std::vector<Seq>& latestFirst);
  // The seqs of a chain, the latest first.
  static std::vector<Seq> latestFirst(const Chain& c, Link Kept::*link);
  void detach(Seq seq);
  void detachEverything();
  eng::Dispatcher* dispatcherOf(const ListenerRecord& r);
  eng::Engine& engine_;
  // Every record held has a name and a handler. Beside the records in
  // attachment order, the registry chains them by name, by handler (so the
  // duplicate test of a named record looks only at records that can match)
  // and by tag. The map's nodes stay put, so the chains link them directly.
  std::map<Seq, Kept> stored_;
  std::unordered_map<std::string, Chain> byName_;
  std::unordered_map<std::uintptr_t, Chain> byFunc_;
  std::unordered_map<std::string, Chain> byTag_;
  Seq next_ = 1;
  mutable std::vector<RecordPtr> view_;  // records(), made again after a change
  mutable bool viewStale_ = false;
  eng::Handler add_, remove_, removeAll_;
};

// Requests, as a scene sends them: each sends its bus event on bus, the bus
// the registry listens on.
void addEvent(eng::Dispatcher& bus, const std::string& name, const eng::Handler& func, const std::string& tag,
              Target target = Target::bus());
void removeEvent(eng::Dispatcher& bus, const std::string& eventName);
void removeAllEvents(eng::Dispatcher& bus, const std::string& eventTag);

}  // namespace eventManager

namespace utilities {
// True when every field that a has is present in b with an equal value.
// Texts compare by value; handlers and objects by identity.
bool getIfEqual(const eventManager::ListenerRecord& a, const eventManager::ListenerRecord& b);
}  // namespace utilities
