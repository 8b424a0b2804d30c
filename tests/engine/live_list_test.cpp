// Every kind of handler list changes the same way during a delivery: one
// table of cases over each of them.
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "engine/headless/headless.h"

using namespace eng;

namespace {

// One kind of list, seen the same way: entries that run a body when the
// list is delivered.
class Harness {
 public:
  virtual ~Harness() = default;
  // The id returned here is whatever remove() of the same harness understands: a position for the
  // bus, the engine list's own id for the others. The cases only hand it back and never compare
  // it.
  virtual EntryId add(std::function<void()> body) = 0;
  virtual void remove(EntryId id) = 0;
  virtual void removeAll() = 0;
  virtual void deliver() = 0;
  // Touch and tap handlers are asked newest first.
  virtual bool newestFirst() const { return false; }
};

// The dispatcher removes by Handler, not by id, so this harness keeps a copy of each handler and
// gives out its place counted from 1. The first add returns 1, and remove(1) looks up
// handlers_[0].
class BusHarness : public Harness {
 public:
  explicit BusHarness(Dispatcher& bus) : bus_(bus) {}
  // An object's own listener list.
  explicit BusHarness(ObjectPtr owner) : owner_(std::move(owner)), bus_(owner_->listeners()) {}
  EntryId add(std::function<void()> body) override {
    Handler h([body](const Event&) { body(); });
    handlers_.push_back(h);
    bus_.addEventListener("ping", h);
    return handlers_.size();
  }
  // handlers_ never shrinks, not even on removeAll, so an id keeps meaning the same handler
  // however many have gone. An id of 0 would wrap round and make at() throw.
  void remove(EntryId id) override { bus_.removeEventListener("ping", handlers_.at(id - 1)); }
  void removeAll() override { bus_.removeAll(); }
  void deliver() override { bus_.dispatchEvent(Event("ping")); }

 private:
  // Must stay declared before bus_: members are initialised in this order, and the second
  // constructor takes bus_ from owner_. Holding the object also keeps its listener list alive for
  // as long as bus_ refers to it. It stays null for the engine's bus.
  ObjectPtr owner_;
  Dispatcher& bus_;
  std::vector<Handler> handlers_;
};

class TouchHarness : public Harness {
 public:
  TouchHarness() : obj_(newRect(nullptr, 0, 0, 10, 10)) {}
  EntryId add(std::function<void()> body) override {
    return obj_->addTouchListener([body](const TouchEvent&) {
      body();
      return false;  // pass it on: every handler is asked
    });
  }
  void remove(EntryId id) override { obj_->removeTouchListener(id); }
  void removeAll() override { obj_->clearTouchListeners(); }
  void deliver() override { obj_->deliverTouch(TouchEvent{}); }
  bool newestFirst() const override { return true; }

 private:
  ShapePtr obj_;
};

class TapHarness : public Harness {
 public:
  TapHarness() : obj_(newRect(nullptr, 0, 0, 10, 10)) {}
  EntryId add(std::function<void()> body) override {
    return obj_->addTapListener([body](const TapEvent&) {
      body();
      // As with touches, false lets the next handler be asked; the cases need every handler to
      // have its turn.
      return false;
    });
  }
  void remove(EntryId id) override { obj_->removeTapListener(id); }
  // The tap handlers have to go with this call as well: the case that removes all expects a single
  // run from this kind too.
  void removeAll() override { obj_->clearTouchListeners(); }
  void deliver() override { obj_->deliverTap(TapEvent{}); }
  bool newestFirst() const override { return true; }

 private:
  ShapePtr obj_;
};

// The touch manager's observers, delivered by finger moves.
class GlobalTouchHarness : public Harness {
 public:
  // The finger goes down before any observer is added, so no body hears the press and deliver() is
  // a move of a finger already held.
  explicit GlobalTouchHarness(headless::Driver& d) : d_(d) { d_.press(5, 5); }
  EntryId add(std::function<void()> body) override {
    const ListenerId id = d_.engine().touch().addGlobalListener([body](const TouchEvent&) { body(); });
    ids_.push_back(id);
    return id;
  }
  void remove(EntryId id) override { d_.engine().touch().removeGlobalListener(id); }
  // Takes the observers out one by one from the remembered ids. ids_ is not emptied, so an id
  // already removed may be handed over again.
  void removeAll() override {
    for (auto id : ids_) d_.engine().touch().removeGlobalListener(id);
  }
  // From the second delivery on the finger is already at 6, 6, so the cases count on a move to the
  // same place still reaching the observers.
  void deliver() override { d_.move(6, 6); }

 private:
  headless::Driver& d_;
  std::vector<ListenerId> ids_;
};

class FrameHarness : public Harness {
 public:
  explicit FrameHarness(Engine& e) : e_(e) {}
  EntryId add(std::function<void()> body) override {
    return e_.frames().add([body](double) { body(); }, Owner::none());
  }
  void remove(EntryId id) override { e_.frames().remove(id); }
  void removeAll() override { e_.frames().clear(); }
  // No time passes in the step; the bodies ignore the time they are given, so being called is all
  // that matters.
  void deliver() override { e_.frames().step(0); }

 private:
  Engine& e_;
};

// The harness is made by a function because it needs the driver of the test being run, which does
// not exist yet when the table is built.
struct Kind {
  const char* name;
  std::function<std::unique_ptr<Harness>(headless::Driver&)> make;
};
void PrintTo(const Kind& k, std::ostream* os) { *os << k.name; }

// BusHarness appears twice: once over the engine's shared bus, once over the list of a single
// object, which the harness then owns.
const Kind kKinds[] = {
    {"bus", [](headless::Driver& d) { return std::make_unique<BusHarness>(d.engine().bus()); }},
    {"objectListeners",
     [](headless::Driver&) { return std::make_unique<BusHarness>(ObjectPtr(newRect(nullptr, 0, 0, 1, 1))); }},
    {"touchHandlers", [](headless::Driver&) { return std::make_unique<TouchHarness>(); }},
    {"tapHandlers", [](headless::Driver&) { return std::make_unique<TapHarness>(); }},
    {"touchObservers", [](headless::Driver& d) { return std::make_unique<GlobalTouchHarness>(d); }},
    {"frameListeners", [](headless::Driver& d) { return std::make_unique<FrameHarness>(d.engine()); }},
};

class ListDuringDelivery : public ::testing::TestWithParam<Kind> {
 protected:
  void SetUp() override {
    list = GetParam().make(d);
    // Touch and tap handlers are asked newest first; the cases below only
    // look at which ran, so the order is ignored.
  }
  // Declared before the list so that it is destroyed after it: several harnesses hold references
  // into the driver.
  headless::Driver d;
  std::unique_ptr<Harness> list;
  std::vector<std::string> ran;
  std::function<void()> record(const std::string& who) {
    return [this, who] { ran.push_back(who); };
  }
  bool didRun(const std::string& who) const { return std::find(ran.begin(), ran.end(), who) != ran.end(); }
  // Adds the bodies so that they are delivered in the order given.
  std::vector<EntryId> inDeliveryOrder(std::vector<std::function<void()>> bodies) {
    std::vector<EntryId> ids(bodies.size());
    // ids[i] belongs to bodies[i] whichever way they go in. For a newest-first list three bodies
    // are added as 2, 1, 0, so body 0 went in last and is asked first.
    if (list->newestFirst())
      for (size_t i = bodies.size(); i-- > 0;) ids[i] = list->add(bodies[i]);
    else
      for (size_t i = 0; i < bodies.size(); ++i) ids[i] = list->add(bodies[i]);
    return ids;
  }
};

TEST_P(ListDuringDelivery, RemovedByAnEarlierHandlerDoesNotRun) {
  // Whichever of the two runs first removes the other.
  EntryId a = 0, b = 0;
  // The bodies capture a and b by reference, since neither id is known until its add() returns;
  // both are set before the first delivery.
  a = list->add([&] {
    ran.push_back("a");
    list->remove(b);
  });
  b = list->add([&] {
    ran.push_back("b");
    list->remove(a);
  });
  list->deliver();
  EXPECT_EQ(ran.size(), 1u);
  ran.clear();
  // The survivor again removes the one already gone, which must do no harm.
  list->deliver();
  EXPECT_EQ(ran.size(), 1u) << "the survivor runs on";
}

TEST_P(ListDuringDelivery, AddedDuringDeliveryRunsFromTheNext) {
  bool added = false;
  list->add([&] {
    ran.push_back("adder");
    // The adder runs in both deliveries; the flag keeps it to one addition.
    if (!added) {
      added = true;
      list->add(record("late"));
    }
  });
  list->deliver();
  EXPECT_FALSE(didRun("late"));
  ran.clear();
  list->deliver();
  EXPECT_TRUE(didRun("late"));
  EXPECT_TRUE(didRun("adder"));
}

TEST_P(ListDuringDelivery, HandlerRemovingItselfRunsOnceAndTheOthersStay) {
  EntryId self = 0;
  // One handler on each side of the one that goes, so that in either order of asking a handler
  // follows the removed place and would be missed if the delivery skipped on.
  list->add(record("before"));
  self = list->add([&] {
    ran.push_back("self");
    list->remove(self);
  });
  list->add(record("after"));
  list->deliver();
  list->deliver();
  EXPECT_EQ(std::count(ran.begin(), ran.end(), "self"), 1);
  EXPECT_EQ(std::count(ran.begin(), ran.end(), "before"), 2);
  EXPECT_EQ(std::count(ran.begin(), ran.end(), "after"), 2);
}

TEST_P(ListDuringDelivery, RemovingAllStopsTheRestOfThisDelivery) {
  // All three bodies are alike, so whichever is asked first empties the list and exactly one runs,
  // in either order.
  for (int i = 0; i < 3; ++i)
    list->add([&] {
      ran.push_back("one");
      list->removeAll();
    });
  list->deliver();
  EXPECT_EQ(ran.size(), 1u);
  ran.clear();
  list->deliver();
  EXPECT_TRUE(ran.empty());
  // An emptied list must still take new handlers, and none of the old ones may come back with
  // them.
  list->add(record("new"));
  list->deliver();
  EXPECT_EQ(ran, std::vector<std::string>{"new"});
}

TEST_P(ListDuringDelivery, NestedDeliveryKeepsBothLevelsConsistent) {
  int depth = 0;
  EntryId victim = 0;
  // The outer body has to come before the victim, hence the fixed order. The first delivery runs
  // outer0, then inside it outer1 and last, then last again on the outer level. depth stops the
  // inner call from delivering once more.
  auto ids = inDeliveryOrder({[&] {
                                ran.push_back("outer" + std::to_string(depth));
                                if (depth == 0) {
                                  ++depth;
                                  list->remove(victim);  // gone for the inner and the outer delivery
                                  list->deliver();
                                  --depth;
                                }
                              },
                              record("victim"), record("last")});
  victim = ids[1];
  list->deliver();
  EXPECT_FALSE(didRun("victim"));
  EXPECT_EQ(std::count(ran.begin(), ran.end(), "last"), 2) << "once inside, once outside";
  ran.clear();
  // depth is back at 0, so this nests again and removes a victim that is long gone.
  list->deliver();
  EXPECT_FALSE(didRun("victim"));
}

INSTANTIATE_TEST_SUITE_P(Engine, ListDuringDelivery, ::testing::ValuesIn(kKinds),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace

// Timers and tweens run once each, so the same questions are asked of a
// step: what is cancelled during it does not run.
TEST(TimersDuringDelivery, CancelledByAnEarlierTimerDoesNotRun) {
  headless::Driver d;
  auto& timers = d.engine().timers();
  std::vector<std::string> ran;
  TimerHandle second = 0;
  // All four timers fall due in the same frame and are expected to run in the order they were
  // added, so each cancelling timer comes before the one it cancels.
  timers.performWithDelay(10, [&] {
    ran.push_back("first");
    timers.cancel(second);
  }, Owner::none());
  second = timers.performWithDelay(10, [&] { ran.push_back("second"); }, Owner::none());
  timers.performWithDelay(10, [&] {
    ran.push_back("third");
    timers.cancelAll();
  }, Owner::none());
  timers.performWithDelay(10, [&] { ran.push_back("fourth"); }, Owner::none());
  d.frames(1);
  EXPECT_EQ(ran, (std::vector<std::string>{"first", "third"}));
  EXPECT_EQ(timers.count(), 0u);
}

TEST(TweensDuringDelivery, CancelledByAnEarlierCompletionDoesNotComplete) {
  headless::Driver d;
  auto& tw = d.engine().tweens();
  auto a = newRect(d.engine().sceneLayer(), 0, 0, 1, 1);
  std::vector<std::string> ran;
  TweenHandle second = 0;
  // The first pair cancels by handle, the second by tag. The first two share the tag "t", so only
  // the handle tells them apart.
  tw.to(a, {.x = 10}, 30, "t", [&] {
    ran.push_back("first");
    tw.cancel(second);
  });
  second = tw.to(a, {.y = 10}, 30, "t", [&] { ran.push_back("second"); });
  tw.to(a, {.alpha = 0.5}, 30, "u", [&] {
    ran.push_back("third");
    tw.cancelTag("u");  // itself already ended; the next of its tag goes
  });
  tw.wait(a, 30, "u", [&] { ran.push_back("fourth"); });
  d.frames(1);
  EXPECT_EQ(ran, (std::vector<std::string>{"first", "third"}));
  EXPECT_EQ(tw.count(), 0u);
  // This holds only if each tween is moved and completed before the next is moved: had all moved
  // first, y would have reached 10 before the cancel.
  EXPECT_EQ(a->y, 0) << "a tween cancelled before its step moves nothing";
}

// Removing outside a delivery keeps the dead in place for a while: what
// the list answers must not show it.
TEST(LiveListTest, ManyRemovalsKeepLookupsAndOrderRight) {
  LiveList<int> list;
  std::vector<EntryId> ids;
  for (int i = 0; i < 1000; ++i) ids.push_back(list.add(i));
  for (int i = 0; i < 1000; ++i) {
    // Keeps 1, 4, 7 up to 997, which is 333 entries, and leaves two dead for each one living.
    if (i % 3 != 1) {
      EXPECT_TRUE(list.remove(ids[i]));
    }
  }
  EXPECT_FALSE(list.remove(ids[0])) << "already gone";
  EXPECT_EQ(list.size(), 333u);
  for (int i = 0; i < 1000; ++i) {
    ASSERT_EQ(list.contains(ids[i]), i % 3 == 1) << i;
    if (i % 3 == 1) {
      EXPECT_EQ(*list.find(ids[i]), i);
    }
  }
  std::vector<int> oldest, newest;
  list.deliver([&](int v) { oldest.push_back(v); });
  list.deliver([&](int v) { newest.push_back(v); }, LiveList<int>::Order::NewestFirst);
  ASSERT_EQ(oldest.size(), 333u);
  for (size_t k = 0; k < oldest.size(); ++k) {
    // The k-th survivor is 3k + 1: the first is 1, the last, k = 332, is 997. The newest-first
    // delivery must be its exact mirror.
    EXPECT_EQ(oldest[k], static_cast<int>(3 * k + 1));
    EXPECT_EQ(newest[oldest.size() - 1 - k], oldest[k]);
  }
  // From 502 to 997 in steps of 3 makes 166 entries, leaving 333 - 166 = 167.
  EXPECT_EQ(list.removeWhere([](int v) { return v > 500; }), 166u);  // 502 to 997
  EXPECT_EQ(list.size(), 167u);
  const EntryId late = list.add(2000);
  EXPECT_EQ(*list.find(late), 2000);
}

// take() answers as find() and remove() together would: the value of a
// live entry, once, and nothing for one removed or whose owner is gone;
// either way the entry is out and the others stay in order.
TEST(LiveListTest, TakeGivesALiveEntrysValueOnceAndTakesItOut) {
  struct Case {
    const char* what;
    bool removedFirst, ownerDiscarded, gives;
  };
  const Case cases[] = {
      {"live", false, false, true},
      {"removed before", true, false, false},
      {"its owner discarded", false, true, false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    LiveList<std::string> list;
    auto owner = newRect(nullptr, 0, 0, 1, 1);
    list.add("before");
    const EntryId id = list.add("it", owner);
    list.add("after");
    if (c.removedFirst) list.remove(id);
    // The test still holds the owner, so it is being discarded, not being destroyed, that ends the
    // entry.
    if (c.ownerDiscarded) owner->removeSelf();
    const std::optional<std::string> got = list.take(id);
    EXPECT_EQ(got.has_value(), c.gives);
    if (got) {
      EXPECT_EQ(*got, "it");
    }
    // Holds in all three rows: even a take() that gave nothing has left no entry behind for a
    // second take() or a remove().
    EXPECT_FALSE(list.take(id)) << "taken once";
    EXPECT_FALSE(list.remove(id)) << "already out";
    EXPECT_EQ(list.size(), 2u);
    std::vector<std::string> rest;
    list.deliver([&](const std::string& v) { rest.push_back(v); });
    EXPECT_EQ(rest, (std::vector<std::string>{"before", "after"}));
  }
}

// What a removed entry holds (a handler's captures) is let go at once
// outside a delivery, and when the delivery ends during one.
TEST(LiveListTest, ARemovedEntryLetsGoOfWhatItHolds) {
  LiveList<std::function<void()>> list;
  auto token = std::make_shared<int>(1);
  std::weak_ptr<int> held = token;
  const EntryId quiet = list.add([token] {});
  // Drops the test's own reference, so the captured copy in the list is the only thing keeping the
  // value alive and held tells whether the entry let go.
  token.reset();
  list.add([] {});
  list.add([] {});
  ASSERT_TRUE(list.remove(quiet));
  EXPECT_TRUE(held.expired()) << "removed outside a delivery";

  auto token2 = std::make_shared<int>(2);
  held = token2;
  EntryId victim = 0;
  bool heldDuringDelivery = false;
  list.add([&] {
    list.remove(victim);
    // Read straight after the removal, while the delivery is still running.
    heldDuringDelivery = !held.expired();
  });
  // Added after the handler that removes it, because deliver() goes oldest first unless told
  // otherwise.
  victim = list.add([token2] {});
  token2.reset();
  list.deliver([](const std::function<void()>& fn) { fn(); });
  EXPECT_TRUE(heldDuringDelivery) << "kept in place while the delivery runs";
  EXPECT_TRUE(held.expired()) << "let go once it ended";
}
