#pragma once
// The listener registry. Scenes attach their handlers for named bus events
// through it, each record carrying the scene's tag, and detach everything
// of a tag at once when they leave the screen. Requests arrive over the bus:
// "addEvent", "removeEvent" and "removeAllEvents".

#include <memory>
#include <optional>
#include <string>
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
  // The records attached so far, in attachment order.
  const std::vector<RecordPtr>& records() const { return records_; }

 private:
  void onAdd(const eng::Event& e);
  template <class Pred>
  void removeWhere(Pred matches);
  void detachAll();
  eng::Dispatcher* dispatcherOf(const ListenerRecord& r);
  eng::Engine& engine_;
  std::vector<RecordPtr> records_;
  eng::Handler add_, remove_, removeAll_;
};

// The running game's registry: its initialize and its records.
void initialize();
const std::vector<RecordPtr>& records();

// Requests, as a scene sends them: each sends its bus event on the running
// game's bus.
void addEvent(const std::string& name, const eng::Handler& func, const std::string& tag,
              Target target = Target::bus());
void removeEvent(const std::string& eventName);
void removeAllEvents(const std::string& eventTag);

}  // namespace eventManager

namespace utilities {
// True when every field that a has is present in b with an equal value.
// Texts compare by value; handlers and objects by identity.
bool getIfEqual(const eventManager::ListenerRecord& a, const eventManager::ListenerRecord& b);
}  // namespace utilities
