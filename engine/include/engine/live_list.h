#pragma once
// The one list type behind every kind of listener, tween, timer and frame
// step. Changing a list while it is being delivered is always safe: an
// entry removed during a delivery is marked dead at once (it does not run
// later in that delivery) and swept once no delivery is under way; an
// entry added during a delivery first runs in the next one, unless the
// delivery asks to include it (tweens started by a completion run in the
// same step). Deliveries may nest. Entries die with their owner.
//
// Costs: adding is O(1) amortised, finding, removing or taking by id
// O(log n). An
// entry removed outside a delivery lets its value go at once but keeps its
// place until a sweep, which runs at the end of a delivery or once the
// dead are half the list: n removals cost O(n log n) in all, not O(n^2).
// An empty list allocates nothing.

#include <algorithm>
#include <cstdint>
#include <memory>
#include <optional>
#include <type_traits>
#include <utility>
#include <vector>

#include "engine/owner.h"

namespace eng {

using EntryId = std::uint64_t;

template <class T>
class LiveList {
 public:
  enum class Order { OldestFirst, NewestFirst };

  EntryId add(T value, Owner owner = Owner::none()) {
    const EntryId id = next_++;
    entries_.push_back(Entry{id, std::move(owner), std::make_unique<T>(std::move(value)), false});
    return id;
  }

  // Marks the entry dead; false when there was no live entry of that id.
  bool remove(EntryId id) {
    std::unique_ptr<T> released;  // let go last, with the list consistent
    Entry* e = locate(id);
    if (!e || e->dead) return false;
    released = kill(*e);
    sweepIfCrowded();
    return true;
  }

  // Marks every live entry for which pred(value) holds; returns how many.
  template <class P>
  size_t removeWhere(P pred) {
    std::vector<std::unique_ptr<T>> released;
    size_t n = 0;
    for (auto& e : entries_)
      if (!e.dead && pred(*e.value)) {
        released.push_back(kill(e));
        ++n;
      }
    sweepIfCrowded();
    return n;
  }

  void clear() {
    std::vector<std::unique_ptr<T>> released;
    for (auto& e : entries_)
      if (!e.dead) released.push_back(kill(e));
    sweepIfCrowded();
  }

  // Moves the value of a live entry out and removes the entry, with one
  // search; nothing when there was no live entry of that id (an entry whose
  // owner was discarded is removed all the same). Not for an entry that a
  // delivery is running: its value would be moved from under it.
  std::optional<T> take(EntryId id) {
    Entry* e = locate(id);
    if (!e || e->dead) return std::nullopt;
    std::optional<T> out;
    if (e->owner.alive()) out.emplace(std::move(*e->value));
    std::unique_ptr<T> released = kill(*e);  // let go last, with the list consistent
    sweepIfCrowded();
    return out;
  }

  // The value of a live entry, else nullptr.
  T* find(EntryId id) {
    Entry* e = locate(id);
    return e && live(*e) ? e->value.get() : nullptr;
  }
  const T* find(EntryId id) const {
    const Entry* e = const_cast<LiveList*>(this)->locate(id);
    return e && live(*e) ? e->value.get() : nullptr;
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
      if (live(e) && pred(*e.value)) ++n;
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
  // Each value lives in a cell of its own, which stays put while the
  // entries move (the list growing, or a sweep closing up).
  struct Entry {
    EntryId id;
    Owner owner;
    std::unique_ptr<T> value;  // null once let go
    bool dead;
  };
  struct Depth {
    explicit Depth(LiveList& l) : list(l) { ++list.depth_; }
    ~Depth() {
      --list.depth_;
      // A delivery walks the whole list, so sweeping after it costs no
      // more than the delivery did.
      if (list.depth_ == 0 && list.dead_ > 0) list.sweep();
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

  // Marks e dead. Outside a delivery nothing can be running it, so its
  // value is handed back to be let go when the caller returns (what it
  // holds is not kept until the next sweep); during one it stays in place.
  std::unique_ptr<T> kill(Entry& e) {
    if (e.dead) return nullptr;
    e.dead = true;
    ++dead_;
    return depth_ == 0 ? std::move(e.value) : nullptr;
  }

  template <class F>
  bool visit(Entry& e, F& fn) {
    if (e.dead) return false;
    if (!e.owner.alive()) {
      // Its owner was discarded: it goes with the next sweep.
      e.dead = true;
      ++dead_;
      return false;
    }
    // fn may add to the list, which moves the entries but not the values:
    // from here on only the value is used.
    T& value = *e.value;
    const EntryId id = e.id;
    if constexpr (std::is_invocable_v<F&, EntryId, T&>) {
      if constexpr (std::is_same_v<std::invoke_result_t<F&, EntryId, T&>, bool>) {
        return fn(id, value);
      } else {
        fn(id, value);
        return false;
      }
    } else if constexpr (std::is_same_v<std::invoke_result_t<F&, T&>, bool>) {
      return fn(value);
    } else {
      fn(value);
      return false;
    }
  }

  // Outside a delivery, sweeps once the dead are half the list: each sweep
  // is paid for by the removals since the last one.
  void sweepIfCrowded() {
    if (depth_ == 0 && dead_ > 0 && dead_ * 2 >= entries_.size()) sweep();
  }

  // Closes up the live entries in place, in order.
  void sweep() {
    // The values still held by dead entries (those that died during a
    // delivery) are let go on return, after every delivery has ended and
    // with the list already consistent.
    std::vector<std::unique_ptr<T>> released;
    size_t out = 0;
    for (size_t i = 0; i < entries_.size(); ++i) {
      Entry& e = entries_[i];
      if (e.dead) {
        if (e.value) released.push_back(std::move(e.value));
        continue;
      }
      if (out != i) entries_[out] = std::move(e);
      ++out;
    }
    entries_.erase(entries_.begin() + static_cast<std::ptrdiff_t>(out), entries_.end());
    dead_ = 0;
  }

  std::vector<Entry> entries_;
  EntryId next_ = 1;
  int depth_ = 0;
  size_t dead_ = 0;  // entries marked dead and not yet swept
};

}  // namespace eng
