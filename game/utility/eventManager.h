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

namespace eventManager {

// Where a handler is attached: the global bus, or one screen object's own
// listeners. The bus is named by the marker value Target::bus().
struct Target {
  eng::ObjectPtr object;  // null: the global bus
  static Target bus() { return Target{}; }
  static Target of(eng::ObjectPtr o) { return Target{std::move(o)}; }
  bool isBus() const { return object == nullptr; }
  bool operator==(const Target& o) const { return object == o.object; }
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

// Attaches the three request handlers to the bus and starts with an empty
// list. Called once at start-up.
void initialize();

// The records attached so far, in attachment order.
const std::vector<RecordPtr>& records();

// Requests, as a scene sends them: each sends its bus event.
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
