/*
 * Sends requests over the engine's bus to the listener registry and checks the result from three
 * sides: the table of records, the handlers that ran, and the console lines. The tests rely on
 * dispatch being synchronous, so a request has taken effect by the time the call returns and can
 * be asserted on at once. A registry must be initialised before the first request; the shared
 * fixture does this in SetUp, while the parameterised suites build their own game and do it in the
 * test body. Two records clash when every field the new one carries agrees with a stored one,
 * which is why many tests reuse one handler value instead of making a second.
 */
#include "utility/eventManager.h"

#include <gtest/gtest.h>

#include "utility/events.h"
#include "engine/headless/headless.h"
#include "game_fixture.h"

using eventManager::ListenerRecord;
using eventManager::Target;

// The reference d is bound to g.driver, so g has to stay declared before it. Handlers made by
// recorder() capture the fixture itself and write to heard, so they are meant for this fixture's
// own game and must not be kept beyond the test.
class EventManagerTest : public ::testing::Test {
 protected:
  testutil::BareGame g;
  eng::headless::Driver& d = g.driver;
  std::vector<std::string> heard;
  void SetUp() override { g.game->registry().initialize(); }
  // Each call makes a new handler with its own identity, even for the same text, so a test about
  // duplicates must call this once and pass the same value twice. The entry joins the label and
  // the event: recorder("menu") hearing play_hit appends "menu:play_hit".
  eng::Handler recorder(const std::string& who) {
    return eng::Handler([this, who](const eng::Event& e) { heard.push_back(who + ":" + e.name); });
  }
  // The event carries no payload. Since delivery happens inside the call, heard is complete when
  // this returns.
  void send(const std::string& name) { d.engine().bus().dispatchEvent(eng::Event(name)); }
  // Lists the table in its stored order, so comparing with a literal list checks order as well as
  // content. Both optionals are dereferenced unchecked: use it where the stored records have a
  // name and a tag.
  std::vector<std::string> tags() const {
    std::vector<std::string> out;
    for (auto& r : g.game->registry().records()) out.push_back(*r->name + "/" + *r->tag);
    return out;
  }
};

// Nothing is pumped or advanced between adding and sending. If the registry queued the request for
// a later frame, the very next event would miss the handler and heard would be empty.
TEST_F(EventManagerTest, AttachesThroughTheBusBeforeTheSendReturns) {
  eventManager::addEvent(d.engine().bus(), "play_hit", recorder("menu"), "menu");
  send("play_hit");
  EXPECT_EQ(heard, (std::vector<std::string>{"menu:play_hit"}));
}

TEST_F(EventManagerTest, DuplicateRecordIsRefusedWithItsThreePartMessage) {
  // One handler value serves both calls. Two calls of recorder("menu") would give handlers that
  // differ by identity, and the second record would then be accepted.
  eng::Handler h = recorder("menu");
  eventManager::addEvent(d.engine().bus(), "play_hit", h, "menu");
  eventManager::addEvent(d.engine().bus(), "play_hit", h, "menu");
  send("play_hit");
  // One entry, not two, shows that the refused record was not attached to the bus either. The
  // table size alone would not reveal a second attachment.
  EXPECT_EQ(heard.size(), 1u);
  EXPECT_EQ(g.game->registry().records().size(), 1u);
  const auto& c = d.console();
  auto start = std::find(c.begin(), c.end(), "LISTENER ALREADY IN TABLE");
  // Asserted rather than expected, because the next search starts at this iterator and the range
  // below is built from it.
  ASSERT_NE(start, c.end());
  auto end = std::find(start, c.end(), "END ALREADY IN TABLE");
  ASSERT_NE(end, c.end());
  // Starting one past the header and stopping at the end marker leaves just the field lines.
  std::vector<std::string> fields(start + 1, end);
  // Sorting makes the check independent of the order in which the fields are printed;
  // alphabetically they come out as func, name, tag, target.
  std::sort(fields.begin(), fields.end());
  ASSERT_EQ(fields.size(), 4u);
  // The text after the prefix identifies the handler and is not fixed, so only the start of the
  // line is compared; rfind with position 0 is a starts-with test.
  EXPECT_EQ(fields[0].rfind("func handler ", 0), 0u);
  EXPECT_EQ(fields[1], "name play_hit");
  EXPECT_EQ(fields[2], "tag menu");
  EXPECT_EQ(fields[3], "target global");
}

// The four flags say which fields the second record shares with the first, which is "a", h, the
// bus and "menu". The last flag is the expected verdict, true only where all four are shared.
struct DupCase {
  const char* what;
  bool sameName, sameFunc, sameTarget, sameTag;
  bool duplicate;
};
// GoogleTest finds this overload by argument type and prints the case's text in a failure instead
// of the raw bytes of the struct.
void PrintTo(const DupCase& c, std::ostream* os) { *os << c.what; }

class RecordDuplicates : public ::testing::TestWithParam<DupCase> {};

TEST_P(RecordDuplicates, DifferInAnyFieldAndBothAreAttached) {
  const DupCase c = GetParam();
  testutil::BareGame g;
  auto& d = g.driver;
  g.game->registry().initialize();
  // Two handlers with identical bodies still count as different, which is what the "another
  // handler" case depends on.
  eng::Handler h([](const eng::Event&) {}), other([](const eng::Event&) {});
  auto obj = eng::newRect(d.engine().sceneLayer(), 0, 0, 1, 1);
  eventManager::addEvent(d.engine().bus(), "a", h, "menu");
  eventManager::addEvent(d.engine().bus(), c.sameName ? "a" : "b", c.sameFunc ? h : other, c.sameTag ? "menu" : "slect",
                         c.sameTarget ? Target::bus() : Target::of(obj));
  // A refused record leaves the count at 1, an accepted one makes it 2. The message is checked in
  // both directions, so an accepted record that still printed it would fail too.
  EXPECT_EQ(g.game->registry().records().size(), c.duplicate ? 1u : 2u) << c.what;
  EXPECT_EQ(d.printed("LISTENER ALREADY IN TABLE"), c.duplicate) << c.what;
}

// Each case after the first changes a single field, so a comparison that overlooked one field
// would fail in the case named after it. The texts contain spaces, which GoogleTest does not allow
// in test names, hence the pass through caseName.
INSTANTIATE_TEST_SUITE_P(EventManager, RecordDuplicates,
                         ::testing::Values(DupCase{"all four the same", true, true, true, true, true},
                                           DupCase{"another tag", true, true, true, false, false},
                                           DupCase{"another name", false, true, true, true, false},
                                           DupCase{"another handler", true, false, true, true, false},
                                           DupCase{"another target", true, true, false, true, false}),
                         [](const auto& info) { return testutil::caseName(info.param.what); });

// The comparison is one-sided: a field unset in the first argument is skipped, while a field set
// there must be present and equal in the second. Swapping the arguments can therefore change the
// answer, as the first two expectations show.
TEST(GetIfEqualTest, OnlyTheFieldsOfTheFirstRecordAreCompared) {
  eng::Handler h([](const eng::Event&) {});
  ListenerRecord full{"play_hit", h, Target::bus(), "menu"};
  ListenerRecord noTag{"play_hit", h, Target::bus(), std::nullopt};
  // With no field set there is nothing to disagree on, so this record equals any other when it is
  // the first argument.
  ListenerRecord empty{};
  EXPECT_TRUE(utilities::getIfEqual(noTag, full));
  EXPECT_FALSE(utilities::getIfEqual(full, noTag));  // b lacks a field a has
  EXPECT_TRUE(utilities::getIfEqual(empty, full));
  ListenerRecord otherFn{"play_hit", eng::Handler([](const eng::Event&) {}), Target::bus(), "menu"};
  EXPECT_FALSE(utilities::getIfEqual(otherFn, full));  // handlers compare by identity
}

TEST_F(EventManagerTest, RecordWithoutTagIsADuplicateOfAnyThatAgrees) {
  eng::Handler h = recorder("x");
  eventManager::addEvent(d.engine().bus(), "play_hit", h, "menu");
  // The record is built by hand and dispatched directly, because the tag has to stay unset. The
  // new record takes the first place in the one-sided comparison, so its unset tag is ignored and
  // the stored "menu" does not keep the two apart.
  auto rec = std::make_shared<ListenerRecord>();
  rec->name = "play_hit";
  rec->func = h;
  rec->target = Target::bus();
  d.engine().bus().dispatchEvent(eng::Event("addEvent", eventManager::AddEvent{rec}));
  EXPECT_EQ(g.game->registry().records().size(), 1u);
  EXPECT_TRUE(d.printed("LISTENER ALREADY IN TABLE"));
}

// The two tags alternate, so records are taken from the front and from the middle. The survivors
// must keep their relative order, and the later sends check that the removed handlers left the bus
// and not just the table.
TEST_F(EventManagerTest, RemoveAllEventsByTagKeepsTheOthersInOrder) {
  eventManager::addEvent(d.engine().bus(), "play_hit", recorder("menu"), "menu");
  eventManager::addEvent(d.engine().bus(), "x_hit", recorder("deco1"), "deco");
  eventManager::addEvent(d.engine().bus(), "more_games_hit", recorder("menu"), "menu");
  eventManager::addEvent(d.engine().bus(), "y_hit", recorder("deco2"), "deco");
  eventManager::removeAllEvents(d.engine().bus(), "menu");
  EXPECT_EQ(tags(), (std::vector<std::string>{"x_hit/deco", "y_hit/deco"}));
  send("play_hit");
  send("more_games_hit");
  send("x_hit");
  EXPECT_EQ(heard, (std::vector<std::string>{"deco1:x_hit"}));
}

// The two "go" records are neighbours. A loop that erases an element and then still steps forward
// would skip "c", since it moves into the place of "b".
TEST_F(EventManagerTest, AdjacentMatchingRecordsAreBothRemoved) {
  eventManager::addEvent(d.engine().bus(), "a", recorder("1"), "keep");
  eventManager::addEvent(d.engine().bus(), "b", recorder("2"), "go");
  eventManager::addEvent(d.engine().bus(), "c", recorder("3"), "go");
  eventManager::addEvent(d.engine().bus(), "d", recorder("4"), "keep");
  eventManager::removeAllEvents(d.engine().bus(), "go");
  EXPECT_EQ(tags(), (std::vector<std::string>{"a/keep", "d/keep"}));
}

// Removal by name ignores the tag: both play_hit records go, though one is under "menu" and one
// under "slect", while "stay" survives despite sharing the tag "menu".
TEST_F(EventManagerTest, RemoveEventByNameAcrossTags) {
  eventManager::addEvent(d.engine().bus(), "play_hit", recorder("menu"), "menu");
  eventManager::addEvent(d.engine().bus(), "play_hit", recorder("other"), "slect");
  eventManager::addEvent(d.engine().bus(), "stay", recorder("stay"), "menu");
  eventManager::removeEvent(d.engine().bus(), "play_hit");
  send("play_hit");
  EXPECT_TRUE(heard.empty());
  EXPECT_EQ(tags(), (std::vector<std::string>{"stay/menu"}));
}

// The tag is part of the record, so the same name and handler may be stored twice and are attached
// twice. The first tick gives 2 entries; after one removal the next tick adds 1, making 3.
// Detaching every attachment of the handler at once would leave 2.
TEST_F(EventManagerTest, SameHandlerUnderTwoTagsRunsTwiceAndEachRemovalTakesOne) {
  eng::Handler h = recorder("h");
  eventManager::addEvent(d.engine().bus(), "tick", h, "one");
  eventManager::addEvent(d.engine().bus(), "tick", h, "two");
  send("tick");
  EXPECT_EQ(heard.size(), 2u);
  eventManager::removeAllEvents(d.engine().bus(), "one");
  send("tick");
  EXPECT_EQ(heard.size(), 3u);  // the other tag's attachment stays
}

// Records sharing names and handlers across tags. The duplicate test reads
// the records of the new one's name or those of its handler, whichever are
// fewer, so a match deep in either must be found; taking a tag out of the
// middle of both leaves the rest findable and removable.
TEST_F(EventManagerTest, SharedNamesAndHandlersStayFoundThroughRemovals) {
  auto& bus = d.engine().bus();
  eng::Handler h1 = recorder("h1"), h2 = recorder("h2"), h3 = recorder("h3"), h4 = recorder("h4");
  eventManager::addEvent(bus, "b", h1, "one");
  eventManager::addEvent(bus, "c", h1, "one");
  eventManager::addEvent(bus, "a", h2, "two");
  eventManager::addEvent(bus, "a", h1, "two");
  eventManager::addEvent(bus, "a", h3, "one");
  eventManager::addEvent(bus, "a", h4, "two");
  struct Probe {
    const char* name;
    eng::Handler h;
    const char* tag;
  };
  // Compares the size around each single request, so it works on a table of any size, and a probe
  // that wrongly got in does not make the following ones fail as well.
  auto allRefused = [&](const std::vector<Probe>& probes) {
    for (const auto& p : probes) {
      const size_t before = g.game->registry().records().size();
      eventManager::addEvent(bus, p.name, p.h, p.tag);
      EXPECT_EQ(g.game->registry().records().size(), before) << p.name << "/" << p.tag << " is a duplicate";
    }
  };
  allRefused({{"a", h1, "two"},    // the third of h1's three records; "a" has four
              {"b", h1, "one"},    // the only one of "b"
              {"a", h3, "one"},    // the only one of h3
              {"c", h1, "one"}});  // the second of h1's
  // Takes out b/h1, c/h1 and a/h3. What stays is h2, h1 and h4 under "a", in that order, so h1 now
  // has one record where it had three.
  eventManager::removeAllEvents(bus, "one");
  EXPECT_EQ(tags(), (std::vector<std::string>{"a/two", "a/two", "a/two"}));
  // Repeats the probes after the removal, when the surviving records have moved up in the table
  // and any stored positions would be out of date.
  allRefused({{"a", h1, "two"}, {"a", h4, "two"}, {"a", h2, "two"}});
  eventManager::addEvent(bus, "b", h1, "one");  // taken out above: no longer a duplicate
  EXPECT_EQ(tags(), (std::vector<std::string>{"a/two", "a/two", "a/two", "b/one"}));
  eventManager::removeEvent(bus, "a");
  EXPECT_EQ(tags(), (std::vector<std::string>{"b/one"}));
  // A single entry shows three things at once: the "a" and "c" handlers are detached, the first
  // b/h1 attachment did not linger beside the new one, and the refused probes attached nothing.
  for (const char* name : {"a", "b", "c"}) send(name);
  EXPECT_EQ(heard, (std::vector<std::string>{"h1:b"}));
}

TEST_F(EventManagerTest, UnknownTagChangesNothing) {
  eventManager::addEvent(d.engine().bus(), "a", recorder("1"), "menu");
  eventManager::removeAllEvents(d.engine().bus(), "nothing");
  eventManager::removeEvent(d.engine().bus(), "nothing");
  EXPECT_EQ(tags(), (std::vector<std::string>{"a/menu"}));
}

TEST_F(EventManagerTest, ObjectTargetsUseTheObjectsOwnListeners) {
  auto obj = eng::newRect(d.engine().sceneLayer(), 0, 0, 1, 1);
  // The request still travels over the bus, but the handler goes onto the object's own listener
  // list. That is why the bus event "poke" reaches nobody and the one dispatched on the object
  // does.
  eventManager::addEvent(d.engine().bus(), "poke", recorder("obj"), "deco", Target::of(obj));
  send("poke");
  EXPECT_TRUE(heard.empty());
  obj->listeners().dispatchEvent(eng::Event("poke"));
  EXPECT_EQ(heard.size(), 1u);
  // Removal has to detach from the same target the record was added to. The count staying at 1
  // after the second poke shows that it did.
  eventManager::removeAllEvents(d.engine().bus(), "deco");
  obj->listeners().dispatchEvent(eng::Event("poke"));
  EXPECT_EQ(heard.size(), 1u);
}

TEST_F(EventManagerTest, HandlerRemovingItsOwnTagDuringDelivery) {
  // A scene's handler that leads to another scene detaches itself while the
  // bus is delivering; the other handlers of the event still run.
  eventManager::addEvent(d.engine().bus(), "go", eng::Handler([this](const eng::Event&) {
                           heard.push_back("first");
                           eventManager::removeAllEvents(d.engine().bus(), "menu");
                         }),
                         "menu");
  // Added after the handler that detaches itself and under another tag, so it is the one a
  // shifting list would skip.
  eventManager::addEvent(d.engine().bus(), "go", recorder("second"), "other");
  send("go");
  EXPECT_EQ(heard, (std::vector<std::string>{"first", "second:go"}));
}

TEST_F(EventManagerTest, RequestsWithAnotherPayloadChangeNothingAndSaySo) {
  eventManager::addEvent(d.engine().bus(), "a", recorder("1"), "menu");
  // Cleared so that the count of 3 below covers just the three rejected requests, one line for
  // each.
  d.clearConsole();
  auto& bus = d.engine().bus();
  bus.dispatchEvent(eng::Event("addEvent", game::events::Toggle{"on"}));
  // Each payload is valid for the sibling request and names something that is in the table: "menu"
  // is the record's tag, "a" its name. A registry that trusted the text without checking the type
  // could remove the record.
  bus.dispatchEvent(eng::Event("removeEvent", eventManager::RemoveAllEvents{"menu"}));
  bus.dispatchEvent(eng::Event("removeAllEvents", eventManager::RemoveEvent{"a"}));
  EXPECT_EQ(tags(), (std::vector<std::string>{"a/menu"}));
  ASSERT_EQ(d.console().size(), 3u);
  for (const auto& line : d.console()) EXPECT_EQ(line.rfind("event \"", 0), 0u) << line;
  send("a");
  EXPECT_EQ(heard, (std::vector<std::string>{"1:a"}));
}

TEST_F(EventManagerTest, ARecordWithoutANameOrAHandlerIsKeptOut) {
  auto noName = std::make_shared<ListenerRecord>();
  noName->func = recorder("x");
  noName->tag = "menu";
  auto noHandler = std::make_shared<ListenerRecord>();
  noHandler->name = "play_hit";
  noHandler->tag = "menu";
  d.engine().bus().dispatchEvent(eng::Event("addEvent", eventManager::AddEvent{noName}));
  d.engine().bus().dispatchEvent(eng::Event("addEvent", eventManager::AddEvent{noHandler}));
  EXPECT_TRUE(g.game->registry().records().empty());
  EXPECT_EQ(d.countPrinted("addEvent: a listener record needs a name and a handler"), 2u);
}

TEST_F(EventManagerTest, AnObjectTargetThatIsGoneAttachesNothing) {
  // Created without a parent, so obj is the sole owner and the reset below destroys the rectangle
  // while target still refers to it.
  auto obj = eng::newRect(nullptr, 0, 0, 1, 1);
  const Target target = Target::of(obj);
  obj.reset();
  eventManager::addEvent(d.engine().bus(), "poke", recorder("obj"), "deco", target);
  // A vanished object must not be treated like a record without an object, or the handler would
  // end up on the bus and hear every "poke".
  EXPECT_TRUE(g.game->registry().records().empty());
  EXPECT_TRUE(d.printed("addEvent: the record's object is gone; nothing attached"));
}

TEST_F(EventManagerTest, ARecordKeepsItsObjectOnlyWeakly) {
  auto obj = eng::newRect(nullptr, 0, 0, 1, 1);
  std::weak_ptr<eng::DisplayObject> weak = obj;
  eventManager::addEvent(d.engine().bus(), "poke", recorder("obj"), "deco", Target::of(obj));
  ASSERT_EQ(g.game->registry().records().size(), 1u);
  obj.reset();
  // The record is still in the table here, so an expired pointer shows that neither it nor its
  // attachment keeps the object alive. The record itself stays until a removal request takes it
  // out.
  EXPECT_TRUE(weak.expired());
  eventManager::removeAllEvents(d.engine().bus(), "deco");  // its object is gone: nothing to detach from
  EXPECT_TRUE(g.game->registry().records().empty());
}

// A record sent without some fields is a duplicate of any stored record
// that agrees on the fields it has, whichever of the stored records that
// is and whether or not the new record has a name.
enum class Fn { None, First, Second };
// None leaves the target unset, so it is not compared. Bus is a set value and must match.
enum class To { None, Bus, Object };
struct PartialCase {
  const char* what;
  const char* name;  // null: no name
  Fn func;
  To target;
  const char* tag;  // null: no tag
  bool duplicate;
};
void PrintTo(const PartialCase& c, std::ostream* os) { *os << c.what; }

class PartialRecords : public ::testing::TestWithParam<PartialCase> {};

TEST_P(PartialRecords, AreDuplicatesOfAnyStoredRecordThatAgrees) {
  const PartialCase c = GetParam();
  testutil::BareGame g;
  auto& d = g.driver;
  g.game->registry().initialize();
  eng::Handler first([](const eng::Event&) {}), second([](const eng::Event&) {});
  auto obj = eng::newRect(d.engine().sceneLayer(), 0, 0, 1, 1);
  // Stored: play_hit/first/bus/menu, x_hit/second/object/deco, y_hit/another/bus/deco.
  eventManager::addEvent(d.engine().bus(), "play_hit", first, "menu");
  eventManager::addEvent(d.engine().bus(), "x_hit", second, "deco", Target::of(obj));
  eventManager::addEvent(d.engine().bus(), "y_hit", eng::Handler([](const eng::Event&) {}), "deco");
  auto rec = std::make_shared<ListenerRecord>();
  // Assigned only where the case gives a value; the rest stay empty optionals, which is different
  // from holding an empty value.
  if (c.name) rec->name = c.name;
  if (c.func != Fn::None) rec->func = c.func == Fn::First ? first : second;
  if (c.target != To::None) rec->target = c.target == To::Bus ? Target::bus() : Target::of(obj);
  if (c.tag) rec->tag = c.tag;
  d.clearConsole();
  d.engine().bus().dispatchEvent(eng::Event("addEvent", eventManager::AddEvent{rec}));
  // Checks the duplicate message, not the table size, because a record can be kept out for other
  // reasons. "An unknown name alone" is no duplicate, yet it has no handler and would not be
  // stored.
  EXPECT_EQ(d.printed("LISTENER ALREADY IN TABLE"), c.duplicate);
}

// All set fields must agree with one and the same stored record. "play_hit" with "deco" is no
// duplicate though both values occur, since play_hit is stored under "menu". A bare "deco" matches
// x_hit, and a record with no field matches the first one it meets.
INSTANTIATE_TEST_SUITE_P(
    EventManager, PartialRecords,
    ::testing::Values(PartialCase{"a name alone", "x_hit", Fn::None, To::None, nullptr, true},
                      PartialCase{"an unknown name alone", "none_hit", Fn::None, To::None, nullptr, false},
                      PartialCase{"a name and its object", "x_hit", Fn::None, To::Object, nullptr, true},
                      PartialCase{"a name and another object", "x_hit", Fn::None, To::Bus, nullptr, false},
                      PartialCase{"a name and its handler", "x_hit", Fn::Second, To::None, nullptr, true},
                      PartialCase{"a name and another handler", "play_hit", Fn::Second, To::None, nullptr, false},
                      PartialCase{"a name and the tag of another", "play_hit", Fn::None, To::None, "deco", false},
                      PartialCase{"no name and a handler", nullptr, Fn::Second, To::None, nullptr, true},
                      PartialCase{"no name and a tag", nullptr, Fn::None, To::None, "deco", true},
                      PartialCase{"no name and an object", nullptr, Fn::None, To::Object, nullptr, true},
                      PartialCase{"no name and a handler with another tag", nullptr, Fn::First, To::None, "deco",
                                  false},
                      PartialCase{"no field at all", nullptr, Fn::None, To::None, nullptr, true},
                      PartialCase{"all but the tag", "x_hit", Fn::Second, To::Object, nullptr, true},
                      PartialCase{"all four", "play_hit", Fn::First, To::Bus, "menu", true}),
    [](const auto& info) { return testutil::caseName(info.param.what); });

// Removal is done once by name and once by tag, each followed by adding the same record again.
// Anything left behind by a removal would make the new request look like a duplicate and print the
// message.
TEST_F(EventManagerTest, ARecordTakenOutCanBeAddedAgain) {
  eng::Handler h = recorder("menu");
  eventManager::addEvent(d.engine().bus(), "play_hit", h, "menu");
  eventManager::addEvent(d.engine().bus(), "more_hit", h, "menu");
  eventManager::removeEvent(d.engine().bus(), "play_hit");
  eventManager::addEvent(d.engine().bus(), "play_hit", h, "menu");
  eventManager::removeAllEvents(d.engine().bus(), "menu");
  eventManager::addEvent(d.engine().bus(), "more_hit", h, "menu");
  EXPECT_FALSE(d.printed("LISTENER ALREADY IN TABLE"));
  EXPECT_EQ(tags(), (std::vector<std::string>{"more_hit/menu"}));
  send("play_hit");
  send("more_hit");
  // One entry for more_hit, though it was added twice, shows that the first attachment was really
  // undone.
  EXPECT_EQ(heard, (std::vector<std::string>{"menu:more_hit"}));
}

TEST_F(EventManagerTest, ManyRecordsKeepTheirOrderThroughRemovals) {
  std::vector<std::string> expected;
  for (int i = 0; i < 200; ++i) {
    const std::string name = "e" + std::to_string(i);
    eventManager::addEvent(d.engine().bus(), name, recorder(name), i % 2 ? "odd" : "even");
  }
  // Removes the 50 multiples of 4 one at a time; the next call removes the 100 odd ones together.
  // The 50 left have i % 4 == 2: e2, e6, up to e198.
  for (int i = 0; i < 200; i += 4) eventManager::removeEvent(d.engine().bus(), "e" + std::to_string(i));
  eventManager::removeAllEvents(d.engine().bus(), "odd");
  for (int i = 0; i < 200; ++i)
    if (i % 4 == 2) expected.push_back("e" + std::to_string(i) + "/even");
  EXPECT_EQ(tags(), expected);
  for (int i = 0; i < 200; ++i) send("e" + std::to_string(i));
  // All 200 names are sent, so the 50 entries also show that none of the 150 removed handlers is
  // still attached.
  EXPECT_EQ(heard.size(), expected.size());
}

TEST_F(EventManagerTest, ChangingARecordAfterSendingItChangesNothing) {
  auto rec = std::make_shared<ListenerRecord>(ListenerRecord{"play_hit", recorder("menu"), Target::bus(), "menu"});
  d.engine().bus().dispatchEvent(eng::Event("addEvent", eventManager::AddEvent{rec}));
  // The sender still shares the record through its pointer. Were the table to read the sender's
  // object, tags() would show other_hit/other and the removal by "menu" would find nothing.
  rec->name = "other_hit";
  rec->tag = "other";
  EXPECT_EQ(tags(), (std::vector<std::string>{"play_hit/menu"}));
  eventManager::removeAllEvents(d.engine().bus(), "menu");
  EXPECT_TRUE(g.game->registry().records().empty());
  // The handler was attached under the original name, so it has to be detached under that name and
  // not under the changed one.
  send("play_hit");
  EXPECT_TRUE(heard.empty());
}
