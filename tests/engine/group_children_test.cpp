// A group's children stay in drawing order however they are taken out, put
// in, raised and lowered: each case is checked against a plain vector doing
// the same.
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <random>
#include <string>
#include <vector>

#include "engine/headless/headless.h"

using namespace eng;

namespace {

std::vector<ObjectPtr> makeChildren(const GroupPtr& g, int n) {
  std::vector<ObjectPtr> kids;
  for (int i = 0; i < n; ++i) {
    kids.push_back(newRect(g, i, 0, 1, 1));
    kids.back()->name = "c" + std::to_string(i);
  }
  return kids;
}

// Every way the group answers agrees with the model.
void expectSame(const Group& g, const std::vector<ObjectPtr>& model) {
  ASSERT_EQ(g.numChildren(), model.size());
  EXPECT_EQ(g.children(), model);
  for (size_t i = 0; i < model.size(); ++i) {
    EXPECT_EQ(g.child(i), model[i]) << i;
    EXPECT_EQ(g.indexOf(model[i].get()), static_cast<int>(i)) << model[i]->name;
    EXPECT_EQ(model[i]->parent(), &g) << model[i]->name;
  }
}

struct RemovalCase {
  const char* name;
  // The order in which n children are taken out, by their first place.
  std::function<std::vector<int>(int n)> order;
  bool readAfterEach;  // read the children after every removal
  bool detach;         // detach them (kept alive) rather than removeSelf
};
void PrintTo(const RemovalCase& c, std::ostream* os) { *os << c.name; }

std::vector<int> bottomFirst(int n) {
  std::vector<int> v(n);
  for (int i = 0; i < n; ++i) v[i] = i;
  return v;
}
std::vector<int> topFirst(int n) {
  auto v = bottomFirst(n);
  std::reverse(v.begin(), v.end());
  return v;
}
std::vector<int> everyOtherThenTheRest(int n) {
  std::vector<int> v;
  for (int i = 0; i < n; i += 2) v.push_back(i);
  for (int i = 1; i < n; i += 2) v.push_back(i);
  return v;
}
std::vector<int> middleOut(int n) {
  std::vector<int> v{n / 2};
  for (int k = 1; static_cast<int>(v.size()) < n; ++k) {
    if (n / 2 - k >= 0) v.push_back(n / 2 - k);
    if (n / 2 + k < n) v.push_back(n / 2 + k);
  }
  return v;
}

class ChildRemoval : public ::testing::TestWithParam<RemovalCase> {};

TEST_P(ChildRemoval, KeepsTheOthersInOrder) {
  const RemovalCase c = GetParam();
  auto g = newGroup();
  const auto kids = makeChildren(g, 21);
  auto model = kids;
  for (int i : c.order(21)) {
    const ObjectPtr& k = kids[i];
    if (c.detach)
      EXPECT_TRUE(g->detach(k));
    else
      k->removeSelf();
    model.erase(std::find(model.begin(), model.end(), k));
    EXPECT_EQ(k->parent(), nullptr);
    EXPECT_EQ(g->numChildren(), model.size());
    if (c.readAfterEach) expectSame(*g, model);
  }
  expectSame(*g, model);
  EXPECT_FALSE(g->detach(kids[0])) << "no longer a child";
}

INSTANTIATE_TEST_SUITE_P(
    Group, ChildRemoval,
    ::testing::Values(RemovalCase{"bottomFirst", bottomFirst, false, false},
                      RemovalCase{"bottomFirstReadEachTime", bottomFirst, true, false},
                      RemovalCase{"topFirst", topFirst, false, false},
                      RemovalCase{"everyOtherThenTheRest", everyOtherThenTheRest, true, false},
                      RemovalCase{"middleOut", middleOut, true, false},
                      RemovalCase{"detachedBottomFirst", bottomFirst, false, true},
                      RemovalCase{"detachedMiddleOut", middleOut, true, true}),
    [](const auto& info) { return std::string(info.param.name); });

// A long run of every kind of change, between two groups, against a model.
TEST(GroupChildren, EveryChangeKeepsTheOrderOfAPlainList) {
  auto a = newGroup(), b = newGroup();
  const auto pool = makeChildren(nullptr, 30);
  std::vector<ObjectPtr> modelA, modelB;
  std::mt19937 rng(7);
  auto pick = [&](size_t n) { return static_cast<size_t>(rng() % n); };
  auto drop = [](std::vector<ObjectPtr>& m, const ObjectPtr& o) {
    auto it = std::find(m.begin(), m.end(), o);
    if (it != m.end()) m.erase(it);
  };
  for (int step = 0; step < 2000; ++step) {
    const ObjectPtr& o = pool[pick(pool.size())];
    const bool toA = rng() % 2;
    Group& g = toA ? *a : *b;
    auto& model = toA ? modelA : modelB;
    switch (rng() % 6) {
      case 0:  // on top (taken out of wherever it was)
        drop(modelA, o);
        drop(modelB, o);
        g.insert(o);
        model.push_back(o);
        break;
      case 1: {  // at a place
        drop(modelA, o);
        drop(modelB, o);
        const size_t at = pick(model.size() + 2);  // past the top means on top
        g.insert(at, o);
        model.insert(model.begin() + static_cast<long>(std::min(at, model.size())), o);
        break;
      }
      case 2:  // taken out
        EXPECT_EQ(g.detach(o), std::find(model.begin(), model.end(), o) != model.end());
        drop(model, o);
        break;
      case 3:
      case 4:  // raised or lowered within its own group
        if (o->parent() == &g) {
          drop(model, o);
          if (rng() % 2) {
            o->toFront();
            model.push_back(o);
          } else {
            o->toBack();
            model.insert(model.begin(), o);
          }
        }
        break;
      case 5:  // read
        expectSame(g, model);
        break;
    }
    ASSERT_EQ(a->numChildren(), modelA.size()) << "step " << step;
    ASSERT_EQ(b->numChildren(), modelB.size()) << "step " << step;
  }
  expectSame(*a, modelA);
  expectSame(*b, modelB);
}

TEST(GroupChildren, ADroppedGroupWithEmptyPlacesDiscardsTheRest) {
  auto g = newGroup();
  auto kids = makeChildren(g, 5);
  kids[1]->removeSelf();
  kids[3]->removeSelf();
  ObjectPtr found = g->findByName("c4");
  EXPECT_EQ(found, kids[4]);
  EXPECT_EQ(g->findByName("c3"), nullptr);
  g.reset();
  for (auto& k : kids) EXPECT_TRUE(k->removed()) << k->name;
  EXPECT_EQ(kids[2]->parent(), nullptr);
}

}  // namespace
