/*
 * Drives the scene manager through switches and compares the recorded steps with the expected
 * order. A recording scene writes each call it gets into a log owned by the test, so one list
 * shows how the steps of two scenes interleave. The same scene object serves repeated visits,
 * while its view is made anew for each visit and discarded when the scene is left.
 */
#include <gtest/gtest.h>

#include "engine/headless/headless.h"

using namespace eng;

namespace {
struct RecordingScene : Scene {
  std::string id;
  std::vector<std::string>* log;
  int visits = 0;  // module state that outlives the screen
  // Weak, so that the test does not itself keep a discarded view alive; expired() then tells
  // whether everyone else has let go of it.
  WeakObject lastView;
  RecordingScene(std::string i, std::vector<std::string>* l) : id(std::move(i)), log(l) {}
  void create(const GroupPtr& view, const SceneParams&) override {
    ++visits;
    lastView = view;
    // A named object in the view lets a test see, by searching for the name, whether this scene's
    // screen is still in the tree.
    newRect(view, 0, 0, 10, 10)->name = id + "-object";
    log->push_back(id + ".create");
  }
  void show(ScenePhase p, const SceneParams&) override { log->push_back(id + ".show." + scenePhaseName(p)); }
  void hide(ScenePhase p) override { log->push_back(id + ".hide." + scenePhaseName(p)); }
  void destroy() override { log->push_back(id + ".destroy"); }
};
}  // namespace

TEST(SceneTest, StepOrderAcrossTwoSwitchesAndScreensDiscarded) {
  std::vector<std::string> log;  // outlives the engine, which hides the scene last
  headless::Driver d;
  auto a = std::make_shared<RecordingScene>("a", &log);
  auto b = std::make_shared<RecordingScene>("b", &log);
  d.engine().scenes().registerScene("a", a);
  d.engine().scenes().registerScene("b", b);
  d.engine().scenes().gotoScene("a");
  // Taken before the switch away, because the second visit to a overwrites lastView.
  WeakObject firstView = a->lastView;
  d.engine().scenes().gotoScene("b");
  d.engine().scenes().gotoScene("a");
  EXPECT_EQ(log, (std::vector<std::string>{"a.create", "a.show.will", "a.show.did", "a.hide.will", "a.hide.did",
                                           "a.destroy", "b.create", "b.show.will", "b.show.did", "b.hide.will",
                                           "b.hide.did", "b.destroy", "a.create", "a.show.will", "a.show.did"}));
  EXPECT_TRUE(firstView.expired());  // the first screen of a was discarded
  // Both visits went to the one registered object, so its count reached 2 although the view was a
  // new one.
  EXPECT_EQ(a->visits, 2);
  // One and not two: the object made on the first visit went away with its view.
  EXPECT_EQ(d.findAll("a-object").size(), 1u);
  EXPECT_EQ(d.find("b-object"), nullptr);
  EXPECT_EQ(d.engine().scenes().currentName(), "a");
}

TEST(SceneTest, SwitchAskedForDuringASwitchRunsAfterIt) {
  std::vector<std::string> log;  // outlives the engine, which hides the scene last
  headless::Driver d;
  struct Redirect : RecordingScene {
    Redirect(std::string i, std::vector<std::string>* l, Engine& e) : RecordingScene(std::move(i), l), en(e) {}
    void create(const GroupPtr& v, const SceneParams& p) override {
      RecordingScene::create(v, p);
      // Asked for while the switch to a is still in its create step. The request has to wait: the
      // log below shows a getting both show steps before it is hidden and destroyed for b.
      en.scenes().gotoScene("b");
    }
    Engine& en;
  };
  d.engine().scenes().registerScene("a", std::make_shared<Redirect>("a", &log, d.engine()));
  d.engine().scenes().registerScene("b", std::make_shared<RecordingScene>("b", &log));
  d.engine().scenes().gotoScene("a");
  EXPECT_EQ(log, (std::vector<std::string>{"a.create", "a.show.will", "a.show.did", "a.hide.will", "a.hide.did",
                                           "a.destroy", "b.create", "b.show.will", "b.show.did"}));
}

TEST(SceneTest, UnknownSceneChangesNothing) {
  headless::Driver d;
  EXPECT_FALSE(d.engine().scenes().gotoScene("nowhere"));
  EXPECT_TRUE(d.printed("scene not found: nowhere"));
  // No scene was entered before, so the current name is still empty after the failed switch.
  EXPECT_EQ(d.engine().scenes().currentName(), "");
}

TEST(SceneTest, ParamsReachTheNewScene) {
  headless::Driver d;
  struct P : Scene {
    std::string got;
    void create(const GroupPtr&, const SceneParams& p) override { got = p.str("level"); }
    void show(ScenePhase, const SceneParams&) override {}
    void hide(ScenePhase) override {}
    void destroy() override {}
  };
  auto p = std::make_shared<P>();
  d.engine().scenes().registerScene("p", p);
  SceneParams params;
  params.set("level", "two");
  d.engine().scenes().gotoScene("p", params);
  // The parameters given to gotoScene are there as early as create, so a scene can build its view
  // from them.
  EXPECT_EQ(p->got, "two");
}
