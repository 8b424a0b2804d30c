#pragma once
// The listener registry. Scenes attach their handlers for named bus events
// through it, each record carrying the scene's tag, and detach everything
// of a tag at once when they leave the screen. Requests arrive over the bus:
// "addEvent", "removeEvent" and "removeAllEvents".

#include <cstdint>
#include <map>
#include <memory>
#include <optional>
#include <set>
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
  using Seqs = std::set<Seq>;
  void onAdd(const eng::Event& e);
  bool isDuplicate(const ListenerRecord& rec) const;
  // Detaches the records of seqs, the latest first, so that each removal
  // from the bus takes back the attachment its record made.
  void detachAll(std::vector<Seq> seqs);
  void detach(Seq seq);
  void detachEverything();
  eng::Dispatcher* dispatcherOf(const ListenerRecord& r);
  eng::Engine& engine_;
  // Every record held has a name and a handler. Beside the records in
  // attachment order, the registry finds them by name and handler (so the
  // duplicate test of a named record looks only at records that can match)
  // and by tag.
  std::map<Seq, RecordPtr> stored_;
  std::unordered_map<std::string, std::unordered_map<std::uintptr_t, Seqs>> byName_;
  std::unordered_map<std::string, Seqs> byTag_;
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
