#pragma once
// Named events and their dispatchers. The global bus is one Dispatcher;
// every display object can have a listener list of its own.

#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "engine/props.h"

namespace eng {

struct Event {
  std::string name;
  Props fields;

  Event() = default;
  explicit Event(std::string n) : name(std::move(n)) {}
  template <class T>
  Event& with(const std::string& key, T value) {
    fields.set(key, std::move(value));
    return *this;
  }
  Event& with(const std::string& key, const char* value) {
    fields.set(key, value);
    return *this;
  }
  bool has(const std::string& key) const { return fields.has(key); }
  std::string str(const std::string& key, const std::string& def = "") const { return fields.str(key, def); }
  std::optional<double> num(const std::string& key) const { return fields.num(key); }
  std::shared_ptr<DisplayObject> target() const { return fields.obj("target"); }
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
  // Every attachment is delivered: the same handler attached twice under one
  // name runs twice, and each removal takes back one attachment.
  void addEventListener(const std::string& name, const Handler& h);
  // Removes the latest attachment of h under name; false if there was none.
  bool removeEventListener(const std::string& name, const Handler& h);
  void removeAll();
  // Delivers to every handler attached under e.name, in attachment order,
  // before returning. Handlers removed during the delivery are skipped,
  // handlers added during it first hear the next event.
  void dispatchEvent(const Event& e);
  size_t listenerCount(const std::string& name) const;
  bool hasListener(const std::string& name, const Handler& h) const;

  // Sees every event before its handlers (used by tests to read the bus).
  void setMonitor(std::function<void(const Event&)> monitor) { monitor_ = std::move(monitor); }

 private:
  struct Entry {
    Handler handler;
    bool dead = false;
  };
  void sweep();
  std::map<std::string, std::vector<Entry>> lists_;
  int depth_ = 0;
  bool dirty_ = false;
  std::function<void(const Event&)> monitor_;
};

}  // namespace eng
