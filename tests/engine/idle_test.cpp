// Jobs for the spare time between frames: run a slice at a time, the
// oldest job to its end first, only while the frame loop says there is
// time, and never again once their owner is gone.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/headless/headless.h"

using namespace eng;

namespace {

// A job of `slices` slices that notes each one it runs.
std::function<bool()> job(std::vector<std::string>& log, const std::string& name, int slices) {
  auto left = std::make_shared<int>(slices);
  return [&log, name, left] {
    log.push_back(name);
    return --*left > 0;
  };
}

// A budget of n slices for one run.
std::function<bool()> slices(int n) {
  auto left = std::make_shared<int>(n);
  return [left] { return (*left)-- > 0; };
}

}  // namespace

TEST(IdleJobs, RunOldestFirstToTheirEndWhileThereIsTime) {
  IdleJobs idle;
  std::vector<std::string> log;
  const IdleHandle a = idle.add(job(log, "a", 2), Owner::none());
  idle.add(job(log, "b", 2), Owner::none());
  EXPECT_EQ(idle.run(slices(3)), 3);
  EXPECT_EQ(log, (std::vector<std::string>{"a", "a", "b"}));
  EXPECT_FALSE(idle.isPending(a)) << "a job that said it was done is gone";
  EXPECT_EQ(idle.run(slices(0)), 0) << "no time, no slice";
  EXPECT_EQ(idle.run(slices(5)), 1) << "the last slice of b, then nothing is left";
  EXPECT_EQ(idle.count(), 0u);
}

TEST(IdleJobs, AJobDiesWithItsOwnerAndWhenRemoved) {
  headless::Driver d;
  std::vector<std::string> log;
  auto screen = newGroup(d.engine().sceneLayer());
  auto kept = newGroup(d.engine().sceneLayer());
  d.engine().idle().add(job(log, "screen's", 5), screen);
  const IdleHandle removed = d.engine().idle().add(job(log, "removed", 5), kept);
  d.engine().idle().add(job(log, "kept", 1), kept);
  screen->removeSelf();
  screen.reset();
  d.engine().idle().remove(removed);
  d.engine().idle().run(slices(10));
  EXPECT_EQ(log, (std::vector<std::string>{"kept"}));
}

TEST(IdleJobs, ASliceMayQueueAnotherJobOrRemoveItsOwn) {
  IdleJobs idle;
  std::vector<std::string> log;
  IdleHandle self = 0;
  self = idle.add(
      [&] {
        log.push_back("first");
        idle.add(job(log, "queued", 1), Owner::none());
        idle.remove(self);
        return true;  // more to do, but it removed itself
      },
      Owner::none());
  EXPECT_EQ(idle.run(slices(10)), 2);
  EXPECT_EQ(log, (std::vector<std::string>{"first", "queued"}));
}

// The sizes of pictures a later screen lays out are read in idle slices:
// none before the frame loop gives the job time, all once it has.
TEST(IdleJobs, ImageSizesAreMeasuredAheadInSlices) {
  headless::Driver d;
  std::vector<std::string> lines;
  d.watchConsole([&](const std::string& line) { lines.push_back(line); });
  std::vector<std::string> paths;
  for (int i = 0; i < 40; ++i) paths.push_back("no/such/picture" + std::to_string(i) + ".png");
  auto screen = newGroup(d.engine().sceneLayer());
  d.engine().measureImagesAhead(paths, screen);
  EXPECT_TRUE(lines.empty());
  d.engine().idle().run(slices(1));
  const size_t afterOne = lines.size();
  EXPECT_GT(afterOne, 0u);
  EXPECT_LT(afterOne, paths.size()) << "a slice reads a few";
  d.engine().idle().run(slices(100));
  EXPECT_EQ(lines.size(), paths.size()) << "each missing picture named once";
  EXPECT_EQ(d.engine().idle().count(), 0u);
}
