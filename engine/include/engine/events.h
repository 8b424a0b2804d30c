#pragma once
// Named events and their dispatchers. The global bus is one Dispatcher;
// every display object can have a listener list of its own.
//
// An event is its name, the object it concerns (held weakly: a record of an
// event never keeps an object alive) and a typed payload. Each kind of
// event has its own payload struct; reading a payload as the wrong type
// prints one line naming the event and gives nothing.

#include <any>
#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <typeinfo>
#include <unordered_map>
#include <vector>

#include "engine/live_list.h"
#include "engine/console.h"

namespace eng {

class DisplayObject;

class Event {
 public:
  Event() = default;
  explicit Event(std::string n) : name(std::move(n)) {}
  template <class P>
  Event(std::string n, P payload) : name(std::move(n)), payload_(std::move(payload)) {}

  std::string name;

  Event& withTarget(const std::shared_ptr<DisplayObject>& t) {
    target_ = t;
    return *this;
  }
  std::shared_ptr<DisplayObject> target() const { return target_.lock(); }
  bool hasPayload() const { return payload_.has_value(); }

  // The payload if it is a P; nullptr when there is none, and nullptr with
  // one console line when it is of another type.
  template <class P>
  const P* data() const {
    if (!payload_.has_value()) return nullptr;
    if (const P* p = std::any_cast<P>(&payload_)) return p;
    wrongPayload(typeid(P).name());
    return nullptr;
  }

 private:
  friend class Dispatcher;
  void wrongPayload(const char* wanted) const;
  std::weak_ptr<DisplayObject> target_;
  std::any payload_;
  // Where a wrong payload is reported: the console of the dispatcher that
  // delivered the event.
  mutable Console console_;
};

// The application's life cycle, sent on the bus as "system" by the
// platform: "applicationStart", "applicationSuspend", "applicationResume".
struct SystemEvent {
  std::string type;
};

// A handler with an identity: copies of one Handler compare equal, two
// Handlers made separately never do, even from the same lambda.
class Handler {
 public:
  using Fn = std::function<void(const Event&)>;
  Handler() = default;
  explicit Handler(Fn fn) : fn_(std::make_shared<Fn>(std::move(fn))) {}
  void operator()(const Event& e) const {
    if (fn_ && *fn_) (*fn_)(e);
  }
  explicit operator bool() const { return fn_ != nullptr; }
  bool operator==(const Handler& o) const { return fn_ == o.fn_; }
  bool operator!=(const Handler& o) const { return fn_ != o.fn_; }
  // A stable number naming this handler (for console lines).
  std::uintptr_t id() const { return reinterpret_cast<std::uintptr_t>(fn_.get()); }

 private:
  std::shared_ptr<Fn> fn_;
};

class Dispatcher {
 public:
  // Faults of the events it delivers are reported on console.
  explicit Dispatcher(Console console = {}) : console_(std::move(console)) {}
  // Every attachment is delivered: the same handler attached twice under one
  // name runs twice, and each removal takes back one attachment.
  void addEventListener(const std::string& name, const Handler& h);
  // Removes the latest attachment of h under name; false if there was none.
  // O(log n): each name keeps, per handler, the ids of its attachments.
  bool removeEventListener(const std::string& name, const Handler& h);
  void removeAll();
  // Delivers to every handler attached under e.name, in attachment order,
  // before returning (see LiveList for changes made during a delivery).
  void dispatchEvent(const Event& e);
  size_t listenerCount(const std::string& name) const;
  size_t listenerCount() const;
  bool hasListener(const std::string& name, const Handler& h) const;

  // Sees every event before its handlers (used by tests to read the bus).
  void setMonitor(std::function<void(const Event&)> monitor) { monitor_ = std::move(monitor); }

 private:
  struct Listeners {
    LiveList<Handler> list;
    // The live attachments of each handler (by its identity): the latest,
    // and those before it oldest first (a handler is nearly always attached
    // once under a name, which then costs no list of its own). Bus handlers
    // have no owner, so an attachment ends only by removeEventListener or
    // removeAll, which keep this exact.
    struct Attachments {
      EntryId latest;
      std::vector<EntryId> earlier;
    };
    std::unordered_map<std::uintptr_t, Attachments> attachments;
  };
  // Hash nodes stay put when others are added, so a list being delivered
  // stays where it is while handlers attach under other names.
  std::unordered_map<std::string, Listeners> lists_;
  std::function<void(const Event&)> monitor_;
  Console console_;
};

}  // namespace eng
