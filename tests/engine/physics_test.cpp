// Rigid bodies driving display objects: gravity and impulses in screen
// units (30 to the metre), sensors, rotation, and bodies of discarded
// objects.
#include "engine/physics.h"

#include <gtest/gtest.h>

#include <cmath>

#include "engine/headless/headless.h"

namespace {

using eng::BodyOptions;
using eng::ImagePtr;
using eng::Physics;

class PhysicsTest : public ::testing::Test {
 protected:
  eng::headless::Driver d;
  Physics& physics() { return d.engine().physics(); }
  // The default of 30 by 30 units is one square metre, which gives a mass of 1 kg at the default
  // density and keeps the expected numbers simple.
  ImagePtr box(double x, double y, double w = 30, double h = 30) {
    auto img = d.engine().newImageRect(d.engine().sceneLayer(), "box.png", w, h);
    img->x = x;
    img->y = y;
    return img;
  }
};

struct GravityCase {
  const char* name;
  // When false, the engine's own gravity is left alone, and gx and gy then state what that default
  // must be.
  bool setGravity;
  double gx, gy;
};

void PrintTo(const GravityCase& c, std::ostream* os) { *os << c.name; }

// The fixture already derives from Test, so only the parameter interface is added; TestWithParam
// would bring in a second Test base.
class GravityTest : public PhysicsTest, public ::testing::WithParamInterface<GravityCase> {};

// One second of free fall from rest covers g/2 metres, 15 g screen units
// (a fixed-step integrator lands a few percent further).
TEST_P(GravityTest, OneSecondOfFallCoversHalfGInScreenUnits) {
  const GravityCase& c = GetParam();
  if (c.setGravity) physics().setGravity(c.gx, c.gy);
  auto img = box(300, 400);
  ASSERT_TRUE(physics().addBody(img));
  physics().start();
  d.advance(1000);
  const double dx = img->x - 300, dy = img->y - 400;
  // At 9.8 the expected fall is 147 units, and 6 percent plus 0.5 allows 9.32 either way. The
  // fixed 0.5 leaves some room on an axis without gravity, where the percentage is zero.
  EXPECT_NEAR(dx, 15 * c.gx, 0.06 * 15 * std::fabs(c.gx) + 0.5);
  EXPECT_NEAR(dy, 15 * c.gy, 0.06 * 15 * std::fabs(c.gy) + 0.5);
  EXPECT_NEAR(img->rotation, 0, 1e-6);
}

INSTANTIATE_TEST_SUITE_P(Physics, GravityTest,
                         ::testing::Values(GravityCase{"DefaultPullsDown", false, 0, 9.8},
                                           GravityCase{"Stronger", true, 0, 20},
                                           GravityCase{"Upwards", true, 0, -9.8},
                                           GravityCase{"Sideways", true, 5, 0},
                                           GravityCase{"None", true, 0, 0}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(PhysicsTest, BodiesMoveOnlyWhileTheWorldRuns) {
  auto img = box(300, 400);
  ASSERT_TRUE(physics().addBody(img));
  EXPECT_FALSE(physics().running());
  d.advance(500);
  EXPECT_EQ(img->y, 400);

  physics().start();
  EXPECT_TRUE(physics().running());
  d.advance(500);
  const double fallen = img->y;
  // Half a second of fall is about 37 units, so 420 is passed with room to spare and without
  // depending on the step size.
  EXPECT_GT(fallen, 420);

  physics().stop();
  EXPECT_FALSE(physics().running());
  d.advance(500);
  // Exact equality: a stopped world must not write to the object at all. The body itself stays, as
  // the count below shows.
  EXPECT_EQ(img->y, fallen);
  EXPECT_EQ(physics().bodyCount(), 1u);
}

struct ImpulseCase {
  const char* name;
  double w, h, xScale, yScale;
  BodyOptions opt;
  double expectDx;  // after one second, no gravity, impulse (1, 0)
};

void PrintTo(const ImpulseCase& c, std::ostream* os) { *os << c.name; }

class ImpulseTest : public PhysicsTest, public ::testing::WithParamInterface<ImpulseCase> {};

// An impulse of 1 N s on m kg gives 1/m metres a second: the mass tells the
// body's shape (density 1 kg per square metre).
TEST_P(ImpulseTest, VelocityFollowsTheBodysArea) {
  const ImpulseCase& c = GetParam();
  physics().setGravity(0, 0);
  auto img = box(100, 500, c.w, c.h);
  // The scale is set before the body is added because the shape comes from the drawn size. A scale
  // of -2 makes 30 units 60 wide, 2 square metres, so the box goes 15 units instead of 30; the
  // sign must not matter.
  img->xScale = c.xScale;
  img->yScale = c.yScale;
  ASSERT_TRUE(physics().addBody(img, c.opt));
  physics().start();
  physics().applyLinearImpulse(img, 1, 0);
  d.advance(1000);
  // The 60 by 60 box weighs 4 kg and moves at 0.25 metres a second, 7.5 units. The circle of
  // radius 30 is one metre in radius, so it weighs pi kg and goes 30 / pi, about 9.55.
  EXPECT_NEAR(img->x - 100, c.expectDx, 0.03 * c.expectDx);
  EXPECT_NEAR(img->y, 500, 1e-3);
}

BodyOptions withBox(double w, double h) {
  BodyOptions o;
  // An explicit box replaces the drawn size, so the object's own 30 by 30 has no part in the mass.
  o.box = eng::Size{w, h};
  return o;
}

BodyOptions withRadius(double r) {
  BodyOptions o;
  o.radius = r;
  return o;
}

INSTANTIATE_TEST_SUITE_P(
    Physics, ImpulseTest,
    ::testing::Values(ImpulseCase{"OneSquareMetre", 30, 30, 1, 1, {}, 30},
                      ImpulseCase{"DrawnSizeCountsMirroredScale", 30, 30, -2, 1, {}, 15},
                      ImpulseCase{"DrawnSizeCountsShrinking", 60, 30, 0.5, 1, {}, 30},
                      ImpulseCase{"ExplicitBox", 30, 30, 1, 1, withBox(60, 60), 7.5},
                      ImpulseCase{"Circle", 30, 30, 1, 1, withRadius(30), 30 / M_PI}),
    [](const auto& info) { return std::string(info.param.name); });

struct CollisionCase {
  const char* name;
  bool moverIsSensor;
  bool targetFixedRotation;
  bool targetMoves;
  bool targetTurns;
};

void PrintTo(const CollisionCase& c, std::ostream* os) { *os << c.name; }

class CollisionTest : public PhysicsTest, public ::testing::WithParamInterface<CollisionCase> {};

// A box pushed to the right strikes the upper half of another box.
TEST_P(CollisionTest, SensorsPassAndFixedBodiesDoNotTurn) {
  const CollisionCase& c = GetParam();
  physics().setGravity(0, 0);
  // The mover spans y 485 to 515 and the target 500 to 530, so they meet only in the target's
  // upper half. A hit off its centre is what makes it turn.
  auto mover = box(100, 500);
  auto target = box(200, 515);
  BodyOptions mo;
  mo.isSensor = c.moverIsSensor;
  BodyOptions to;
  to.fixedRotation = c.targetFixedRotation;
  ASSERT_TRUE(physics().addBody(mover, mo));
  ASSERT_TRUE(physics().addBody(target, to));
  physics().start();
  // 5 N s on 1 kg gives 150 units a second. The 70 units between the facing edges are crossed in
  // about half a second, leaving time for the push to show.
  physics().applyLinearImpulse(mover, 5, 0);
  d.advance(2000);
  if (c.targetMoves) {
    EXPECT_GT(target->x, 215);
  } else {
    EXPECT_NEAR(target->x, 200, 1e-3);
  }
  if (c.targetTurns) {
    EXPECT_GT(std::fabs(target->rotation), 1);
  } else {
    EXPECT_NEAR(target->rotation, 0, 1e-3);
  }
  if (c.moverIsSensor) {
    // Unhindered, the mover reaches about 400 after two seconds, so 350 shows that it passed
    // through a target standing at 200.
    EXPECT_GT(mover->x, 350);
  }
}

INSTANTIATE_TEST_SUITE_P(Physics, CollisionTest,
                         ::testing::Values(CollisionCase{"FreeRotation", false, false, true, true},
                                           CollisionCase{"FixedRotation", false, true, true, false},
                                           CollisionCase{"SensorPassesThrough", true, false, false, false}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(PhysicsTest, RotationIsInDegreesClockwise) {
  physics().setGravity(0, 0);
  auto img = box(300, 400);
  // With no gravity nothing turns the body, so 30 must come back unchanged after the world has
  // written the rotation to the object.
  img->rotation = 30;
  ASSERT_TRUE(physics().addBody(img));
  physics().start();
  d.advance(500);
  EXPECT_NEAR(img->rotation, 30, 1e-3);
  EXPECT_NEAR(img->x, 300, 1e-3);
}

TEST_F(PhysicsTest, MovingAnObjectMovesItsBody) {
  auto img = box(300, 400);
  ASSERT_TRUE(physics().addBody(img));
  physics().start();
  d.advance(500);
  // Assigned while the world runs. The next frame must carry the new place into the body rather
  // than overwrite it with the old one.
  img->x = 600;
  img->y = 100;
  img->rotation = 45;
  d.frames(1);
  EXPECT_NEAR(img->x, 600, 1e-3);
  EXPECT_GT(img->y, 100);
  // After 500 ms the speed is about 147 units a second; a frame of a sixtieth of a second would
  // add about 2.5, well under the 10 allowed.
  EXPECT_LT(img->y, 110);  // it keeps falling from its new place
  EXPECT_NEAR(img->rotation, 45, 1e-3);
}

TEST_F(PhysicsTest, OneBodyPerObject) {
  auto img = box(300, 400);
  EXPECT_FALSE(physics().addBody(nullptr));
  EXPECT_TRUE(physics().addBody(img));
  EXPECT_FALSE(physics().addBody(img));
  EXPECT_TRUE(physics().hasBody(img.get()));
  EXPECT_EQ(physics().bodyCount(), 1u);

  physics().removeBody(img.get());
  EXPECT_FALSE(physics().hasBody(img.get()));
  EXPECT_EQ(physics().bodyCount(), 0u);
  physics().start();
  d.advance(500);
  // The world runs, but without a body the object stays where it was. It can be given a new one
  // afterwards.
  EXPECT_EQ(img->y, 400);
  EXPECT_TRUE(physics().addBody(img));
}

TEST_F(PhysicsTest, DiscardedObjectsLoseTheirBodies) {
  auto kept = box(100, 100);
  auto freed = box(200, 100);
  auto removed = box(300, 100);
  for (auto& o : {kept, freed, removed}) ASSERT_TRUE(physics().addBody(o));
  physics().start();
  d.advance(200);

  freed->removeSelf();
  freed.reset();  // nothing holds it any more
  removed->removeSelf();  // discarded, though a test still holds it
  // Read after the removal, so any later change would come from a body that still drives the
  // object.
  const double removedY = removed->y;
  d.advance(500);

  EXPECT_EQ(physics().bodyCount(), 1u);
  EXPECT_TRUE(physics().hasBody(kept.get()));
  EXPECT_FALSE(physics().hasBody(removed.get()));
  EXPECT_EQ(removed->y, removedY);
  // A discarded object is refused like a null one, even though the pointer is valid.
  EXPECT_FALSE(physics().addBody(removed));
}

TEST(PhysicsLifetime, ObjectsMayOutliveTheWorld) {
  ImagePtr img;
  double y = 0;
  {
    // The driver, with its engine and physics world, ends with this block while `img` is still
    // held outside it.
    eng::headless::Driver d;
    img = d.engine().newImageRect(d.engine().sceneLayer(), "box.png", 30, 30);
    img->y = 100;
    ASSERT_TRUE(d.engine().physics().addBody(img));
    d.engine().physics().start();
    d.advance(100);
    y = img->y;
  }
  EXPECT_GT(y, 100);
  // Reading the object after the world is gone must work and give the last position exactly.
  EXPECT_EQ(img->y, y);
}

}  // namespace
