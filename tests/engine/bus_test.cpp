/*
 * Exercises event delivery through Dispatcher and the text that print and formatNumber produce.
 * Lambdas attached under an event name record what they hear in captured locals, and since
 * dispatchEvent runs them before it returns, the expectations can follow directly. Some tests use
 * a bare Dispatcher, others go through a headless driver, whose console() collects the printed
 * lines. A handler that is to be removed later is kept in a named variable, because removal
 * matches the handler itself and not its code.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <limits>
#include <random>

#include "engine/console.h"
#include "engine/headless/headless.h"

using namespace eng;

TEST(BusTest, DeliversInAttachmentOrderBeforeSendReturns) {
  Dispatcher bus;
  std::vector<int> order;
  Handler a([&](const Event&) { order.push_back(1); });
  Handler b([&](const Event&) { order.push_back(2); });
  Handler c([&](const Event&) { order.push_back(3); });
  bus.addEventListener("x", b);
  bus.addEventListener("x", a);
  bus.addEventListener("x", c);
  // The same handler under a second name must not add a run for "x": a is heard once there, giving
  // 2, 1, 3.
  bus.addEventListener("y", a);
  bus.dispatchEvent(Event("x"));
  EXPECT_EQ(order, (std::vector<int>{2, 1, 3}));
}

// Carried by value inside an Event and read back with data<TogglePayload>(), which yields null
// when asked for a type other than the one stored.
struct TogglePayload {
  std::string toggle;
  int loops = 0;
};

TEST(BusTest, PayloadsAreTypedAndTargetsWeak) {
  headless::Driver d;
  // Built on the driver's console so that the line about the mismatched payload type can be read
  // back below.
  Dispatcher bus(d.engine().console());
  auto obj = newRect(nullptr, 0, 0, 1, 1);
  obj->name = "button";
  std::string toggle;
  int loops = 0;
  ObjectPtr target;
  const double* wrong = nullptr;
  bus.addEventListener("e", Handler([&](const Event& e) {
                         if (auto p = e.data<TogglePayload>()) {
                           toggle = p->toggle;
                           loops = p->loops;
                         }
                         target = e.target();
                         wrong = e.data<double>();  // not what it carries: a line, and nothing
                       }));
  Event e("e", TogglePayload{"off", -1});
  e.withTarget(obj);
  bus.dispatchEvent(e);
  EXPECT_EQ(toggle, "off");
  EXPECT_EQ(loops, -1);
  EXPECT_EQ(target, obj);
  EXPECT_EQ(wrong, nullptr);
  ASSERT_EQ(d.console().size(), 1u);
  EXPECT_NE(d.console()[0].find("event \"e\" carries a payload of type"), std::string::npos);
  // A kept copy of the event does not keep its object alive.
  target.reset();
  // The handler's captured target and obj are both strong references, so both must be reset before
  // the event's weak target can read as null.
  obj.reset();
  EXPECT_EQ(e.target(), nullptr);
}

TEST(BusTest, RemovalDuringDeliverySkipsTheRemovedAndKeepsOrder) {
  Dispatcher bus;
  std::vector<std::string> order;
  // Declared empty ahead of first, whose lambda captures it by reference; it is assigned before
  // the dispatch, so the removal finds the real handler.
  Handler second;
  Handler first([&](const Event&) {
    order.push_back("first");
    bus.removeEventListener("x", second);
  });
  second = Handler([&](const Event&) { order.push_back("second"); });
  Handler third([&](const Event&) { order.push_back("third"); });
  bus.addEventListener("x", first);
  bus.addEventListener("x", second);
  bus.addEventListener("x", third);
  bus.dispatchEvent(Event("x"));
  EXPECT_EQ(order, (std::vector<std::string>{"first", "third"}));
  EXPECT_EQ(bus.listenerCount("x"), 2u);
}

TEST(BusTest, HandlerRemovingItselfAndAddingAnother) {
  Dispatcher bus;
  int selfRuns = 0, lateRuns = 0;
  Handler late([&](const Event&) { ++lateRuns; });
  // Declared before it is assigned so the lambda can name it; by delivery time the captured
  // variable holds the attached handler.
  Handler self;
  self = Handler([&](const Event&) {
    ++selfRuns;
    bus.removeEventListener("x", self);
    bus.addEventListener("x", late);  // first hears the next event
  });
  bus.addEventListener("x", self);
  bus.dispatchEvent(Event("x"));
  EXPECT_EQ(selfRuns, 1);
  EXPECT_EQ(lateRuns, 0);
  // The first delivery swapped self for late, so this one raises only lateRuns.
  bus.dispatchEvent(Event("x"));
  EXPECT_EQ(selfRuns, 1);
  EXPECT_EQ(lateRuns, 1);
}

TEST(BusTest, HandlerIdentity) {
  auto fn = [](const Event&) {};
  Handler a(fn), b(fn);
  Handler copyOfA = a;
  EXPECT_EQ(a, copyOfA);
  EXPECT_NE(a, b);  // made separately, though from the same code
  Dispatcher bus;
  bus.addEventListener("x", a);
  bus.addEventListener("x", a);
  EXPECT_FALSE(bus.removeEventListener("x", b));
  EXPECT_TRUE(bus.removeEventListener("x", copyOfA));
  EXPECT_EQ(bus.listenerCount("x"), 1u);  // one removal takes back one attachment
}

TEST(BusTest, ObjectsHaveListenerListsOfTheirOwn) {
  headless::Driver d;
  auto obj = newRect(d.engine().sceneLayer(), 0, 0, 1, 1);
  int own = 0, global = 0;
  obj->listeners().addEventListener("ping", Handler([&](const Event&) { ++own; }));
  d.engine().bus().addEventListener("ping", Handler([&](const Event&) { ++global; }));
  obj->listeners().dispatchEvent(Event("ping"));
  EXPECT_EQ(own, 1);
  EXPECT_EQ(global, 0);
  d.engine().bus().dispatchEvent(Event("ping"));
  EXPECT_EQ(own, 1);
  EXPECT_EQ(global, 1);
  // The local pointer still keeps obj alive here, so the silence comes from the removal and not
  // from the object's destruction.
  obj->removeSelf();  // a discarded object hears nothing more
  obj->listeners().dispatchEvent(Event("ping"));
  EXPECT_EQ(own, 1);
}

TEST(ConsoleTest, PrintJoinsPartsWithSpacesAndFormatsNumbers) {
  headless::Driver d;
  d.engine().print(384.0, 568, "PERCENT", 0.5, 0.5);
  d.engine().print("x", 153.6, -2300, true);
  ASSERT_EQ(d.console().size(), 2u);
  EXPECT_EQ(d.console()[0], "384 568 PERCENT 0.5 0.5");
  EXPECT_EQ(d.console()[1], "x 153.6 -2300 true");
}

// Console lines show numbers as printf's "%.0f" (whole numbers) and
// "%.6g" (the others) would, whatever way they are formatted.
TEST(ConsoleTest, NumbersReadAsPrintfWouldWriteThem) {
  const auto printf6 = [](double v) {
    char buf[64];
    // Whole values below 1e15 print in full; 1e15 itself falls to "%.6g" and reads 1e+15.
    const bool whole = std::fabs(v) < 1e15 && v == std::floor(v);
    std::snprintf(buf, sizeof buf, whole ? "%.0f" : "%.6g", v);
    return std::string(buf);
  };
  const struct {
    double v;
    const char* shown;
  } table[] = {
      {0.0, "0"},        {-0.0, "0"},           {1.0, "1"},           {-2300, "-2300"},
      {0.5, "0.5"},      {153.6, "153.6"},      {0.519448, "0.519448"}, {1.0 / 3, "0.333333"},
      {2.5e-7, "2.5e-07"}, {123456.7, "123457"}, {1234567.5, "1.23457e+06"}, {999999.95, "1e+06"},
      {1e15, "1e+15"},   {-1e300, "-1e+300"},   {4503599627370495.5, "4.5036e+15"},
  };
  for (const auto& c : table) {
    EXPECT_EQ(formatNumber(c.v), c.shown) << c.v;
    // Zero is checked against the table only: printf would write -0.0 as "-0", while the expected
    // text is "0".
    if (c.v != 0) {
      EXPECT_EQ(formatNumber(c.v), printf6(c.v)) << c.v;
    }
  }
  EXPECT_EQ(formatNumber(std::nan("")), "nan");
  EXPECT_EQ(formatNumber(-std::numeric_limits<double>::infinity()), "-inf");
  // Touch positions and their shares of the screen, as the game prints them.
  std::mt19937_64 random(7);
  std::uniform_real_distribution<double> any(-2000, 2000);
  for (int i = 0; i < 20000; ++i) {
    // A quarter of the values are whole numbers, a quarter are divided by 768 (within about 2.6 of
    // zero), and the rest lie within 2 of zero.
    const double v = i % 4 == 0 ? std::round(any(random)) : i % 4 == 1 ? any(random) / 768 : any(random) * 1e-3;
    ASSERT_EQ(formatNumber(v), printf6(v)) << v;
  }
}

TEST(BusTest, RemovalTakesBackTheLatestAttachment) {
  Dispatcher bus;
  std::string order;
  Handler a([&](const Event&) { order += "a"; });
  Handler b([&](const Event&) { order += "b"; });
  bus.addEventListener("x", a);
  bus.addEventListener("x", b);
  bus.addEventListener("x", a);
  // From a, b, a the last a goes, leaving "ab"; taking the first instead would leave "ba".
  ASSERT_TRUE(bus.removeEventListener("x", a));
  bus.dispatchEvent(Event("x"));
  EXPECT_EQ(order, "ab") << "the earlier attachment of a stays before b";
  EXPECT_TRUE(bus.hasListener("x", a));
  ASSERT_TRUE(bus.removeEventListener("x", a));
  EXPECT_FALSE(bus.hasListener("x", a));
  EXPECT_FALSE(bus.removeEventListener("x", a));
  EXPECT_FALSE(bus.removeEventListener("y", b)) << "not attached under that name";
  EXPECT_EQ(bus.listenerCount("x"), 1u);
}

TEST(BusTest, AfterRemoveAllEachHandlerStartsAfresh) {
  Dispatcher bus;
  int runs = 0;
  Handler a([&](const Event&) { ++runs; });
  bus.addEventListener("x", a);
  bus.addEventListener("x", a);
  bus.removeAll();
  EXPECT_FALSE(bus.hasListener("x", a));
  EXPECT_FALSE(bus.removeEventListener("x", a));
  // Two attachments were cleared and one is made anew, so a single run and a single successful
  // removal show that no count survived removeAll.
  bus.addEventListener("x", a);
  bus.dispatchEvent(Event("x"));
  EXPECT_EQ(runs, 1);
  EXPECT_TRUE(bus.removeEventListener("x", a));
  EXPECT_FALSE(bus.removeEventListener("x", a));
  EXPECT_EQ(bus.listenerCount(), 0u);
}
