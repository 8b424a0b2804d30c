#pragma once
// The one list type behind every kind of listener, tween, timer and frame
// step. Changing a list while it is being delivered is always safe: an
// entry removed during a delivery is marked dead at once (it does not run
// later in that delivery) and swept once no delivery is under way; an
// entry added during a delivery first runs in the next one, unless the
// delivery asks to include it (tweens started by a completion run in the
// same step). Deliveries may nest. Entries die with their owner.

#include <algorithm>
#include <cstdint>
#include <deque>
#include <type_traits>
#include <utility>

#include "engine/owner.h"

namespace eng {

using EntryId = std::uint64_t;

template <class T>
class LiveList {
 public:
  enum class Order { OldestFirst, NewestFirst };

  EntryId add(T value, Owner owner = Owner::none()) {
    const EntryId id = next_++;
    entries_.push_back(Entry{id, std::move(owner), std::move(value), false});
    return id;
  }

  // Marks the entry dead; false when there was no live entry of that id.
  bool remove(EntryId id) {
    Entry* e = locate(id);
    if (!e || e->dead) return false;
    kill(*e);
    sweepIfIdle();
    return true;
  }

  // Marks the newest live entry for which pred(value) holds; false if none.
  template <class P>
  bool removeNewestWhere(P pred) {
    for (auto it = entries_.rbegin(); it != entries_.rend(); ++it)
      if (live(*it) && pred(it->value)) {
        kill(*it);
        sweepIfIdle();
        return true;
      }
    return false;
  }

  // Marks every live entry for which pred(value) holds; returns how many.
  template <class P>
  size_t removeWhere(P pred) {
    size_t n = 0;
    for (auto& e : entries_)
      if (!e.dead && pred(e.value)) {
        kill(e);
        ++n;
      }
    sweepIfIdle();
    return n;
  }

  void clear() {
    for (auto& e : entries_) kill(e);
    sweepIfIdle();
  }

  // The value of a live entry, else nullptr.
  T* find(EntryId id) {
    Entry* e = locate(id);
    return e && live(*e) ? &e->value : nullptr;
  }
  const T* find(EntryId id) const {
    const Entry* e = const_cast<LiveList*>(this)->locate(id);
    return e && live(*e) ? &e->value : nullptr;
  }
  bool contains(EntryId id) const { return find(id) != nullptr; }

  // Live entries: not removed, and their owner not discarded.
  size_t size() const {
    size_t n = 0;
    for (auto& e : entries_)
      if (live(e)) ++n;
    return n;
  }
  bool empty() const {
    for (auto& e : entries_)
      if (live(e)) return false;
    return true;
  }
  template <class P>
  size_t countWhere(P pred) const {
    size_t n = 0;
    for (auto& e : entries_)
      if (live(e) && pred(e.value)) ++n;
    return n;
  }

  // Calls fn(value), or fn(id, value), for each live entry in turn; fn may
  // return bool, true
  // to stop the delivery (a consumed touch). Returns whether it stopped.
  // The entry's value stays in place while fn runs, even if fn adds to the
  // list or removes the entry itself.
  template <class F>
  bool deliver(F&& fn, Order order = Order::OldestFirst, bool includeAdded = false) {
    Depth guard(*this);
    const size_t n = entries_.size();
    if (order == Order::NewestFirst) {
      for (size_t i = n; i-- > 0;)
        if (visit(entries_[i], fn)) return true;
      return false;
    }
    for (size_t i = 0; i < (includeAdded ? entries_.size() : n); ++i)
      if (visit(entries_[i], fn)) return true;
    return false;
  }

  bool delivering() const { return depth_ > 0; }

 private:
  struct Entry {
    EntryId id;
    Owner owner;
    T value;
    bool dead;
  };
  struct Depth {
    explicit Depth(LiveList& l) : list(l) { ++list.depth_; }
    ~Depth() {
      --list.depth_;
      list.sweepIfIdle();
    }
    LiveList& list;
  };

  // Entries stay in the order of their ids (added at the end, swept in
  // order), so an id is found by halving.
  Entry* locate(EntryId id) {
    auto it = std::lower_bound(entries_.begin(), entries_.end(), id,
                               [](const Entry& e, EntryId want) { return e.id < want; });
    return it != entries_.end() && it->id == id ? &*it : nullptr;
  }

  static bool live(const Entry& e) { return !e.dead && e.owner.alive(); }
  void kill(Entry& e) {
    if (!e.dead) {
      e.dead = true;
      dirty_ = true;
    }
  }

  template <class F>
  bool visit(Entry& e, F& fn) {
    if (e.dead) return false;
    if (!e.owner.alive()) {
      kill(e);
      return false;
    }
    if constexpr (std::is_invocable_v<F&, EntryId, T&>) {
      if constexpr (std::is_same_v<std::invoke_result_t<F&, EntryId, T&>, bool>) {
        return fn(e.id, e.value);
      } else {
        fn(e.id, e.value);
        return false;
      }
    } else if constexpr (std::is_same_v<std::invoke_result_t<F&, T&>, bool>) {
      return fn(e.value);
    } else {
      fn(e.value);
      return false;
    }
  }

  void sweepIfIdle() {
    // Entries whose owner was discarded are marked when a delivery meets
    // them, and go with the next sweep.
    if (depth_ > 0 || !dirty_) return;
    std::deque<Entry> keep;
    for (auto& e : entries_)
      if (!e.dead) keep.push_back(std::move(e));
    // Values are destroyed here, after every delivery has ended.
    entries_.swap(keep);
    dirty_ = false;
  }

  std::deque<Entry> entries_;
  EntryId next_ = 1;
  int depth_ = 0;
  bool dirty_ = false;
};

}  // namespace eng
