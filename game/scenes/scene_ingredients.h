#pragma once
// Filling the cup: sugar, milk, ice, a scoop of the flavor's ice cream and
// the flavor's mix-ins come in one at a time from the right edge, and the
// child drags each down into the cup. Ordinary ingredients then pour or
// drop (scene_ingredients_pour.cpp); the ice and the ice cream are scooped
// three times from a supply at the top (scene_ingredients_scoop.cpp).

#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "engine/display.h"
#include "engine/geometry.h"
#include "engine/scene.h"
#include "engine/touch_event.h"
#include "utility/flavors.h"
#include "utility/hintHand.h"

namespace game {
class Game;
}

namespace scene_ingredients {

inline constexpr const char* kTag = "ingredients";

using flavors::IngredientSpec;

// The four steps of every flavor, in order; the flavor's mix-ins follow them.
extern const std::vector<IngredientSpec> baseIngredients;

// The steps of a visit for this flavor.
std::vector<IngredientSpec> steps(const flavors::Flavor& flavor);
std::vector<std::string> ingredientList(const std::string& flavor);
// The ingredient of that key, a base one or any flavor's mix-in; null when
// no flavor has it.
const IngredientSpec* ingredientSpec(const std::string& key);
// Every picture the scene may draw for this flavor.
std::vector<std::string> pictures(const std::string& flavor);

// Places of the screen.
inline constexpr double kCupX = 384, kCupY = 0.65 * 1136;  // 738.4
inline constexpr double kDropLineY = kCupY - 250;          // 488.4
inline constexpr double kDropX = 384, kDropY = 437;        // above the rim
inline constexpr double kRestY = 700;                      // inside the cup
inline constexpr double kSourceY = 140;
inline constexpr double kBeanGoneY = 665;

// What an ingredient object (a single ingredient, a piece of a row, a row)
// carries, as a typed record of the object.
struct Ingredient {
  std::string key;
  flavors::Use use = flavors::Use::Drop;
  bool isGroup = false;
  bool piece = false;  // one of a row's pieces
  std::optional<double> targetX;  // where it slides to, when not W/2
  double originalX = 0, originalY = 0;
  eng::WeakObject targetArea;
  bool paused = false;
  bool isFocus = false;
  int used = 0;  // 0/1, or the loads a scoop has delivered
  int uses = 0;  // loads a scoop must deliver
  int step = 0;  // the step it belongs to
};
// An ingredient object's record.
inline Ingredient& state(const eng::ObjectPtr& o) { return o->fields<Ingredient>(); }

class Scene : public eng::Scene {
 public:
  explicit Scene(game::Game& game);
  void create(const eng::GroupPtr& view, const eng::SceneParams& params) override;
  void show(eng::ScenePhase phase, const eng::SceneParams& params) override;
  void hide(eng::ScenePhase phase) override;
  void destroy() override;

 private:
  // The steps.
  void buildIngredients();
  void nextIngredient();
  void arrived(const eng::ObjectPtr& obj);
  void makeReady(const eng::ObjectPtr& item);
  void endStep(int step);
  bool ingredientTouch(const eng::ObjectPtr& item, const eng::TouchEvent& e);
  void showHint(std::optional<eng::Point> at = std::nullopt);
  void releaseFocus(const eng::ObjectPtr& item);
  void glideBack(const eng::ObjectPtr& item, double hintDx);
  void follow(const eng::ObjectPtr& item, const eng::TouchEvent& e);

  // Pouring and dropping.
  void useIngredient(const eng::ObjectPtr& item);
  void tip(const eng::ObjectPtr& item, eng::Point pourAt, std::function<void()> then);
  void slideOff(const eng::ObjectPtr& container, int step);
  void pourGrains(const eng::ObjectPtr& item, const std::string& picture, double w, double h, double scale);
  void pourSugar(const eng::ObjectPtr& item);
  void pourVanilla(const eng::ObjectPtr& item);
  void pourMilk(const eng::ObjectPtr& item);
  void pourCoffeeBeans(const eng::ObjectPtr& item);
  void dropIntoCup(const eng::ObjectPtr& item);
  void dropPiece(const eng::ObjectPtr& piece);
  void milkFrame(const eng::ObjectPtr& carton, size_t index, int step);
  // The picture an ingredient of that key was built from.
  std::string pictureOf(const std::string& key) const;

  // Scooping.
  void scoopArrived(const eng::ObjectPtr& scoop);
  void loadScoop(const eng::ObjectPtr& scoop);
  bool scoopTouch(const eng::ObjectPtr& scoop, const eng::TouchEvent& e);
  void setHandler(const eng::ObjectPtr& item, bool loaded);

  game::Game& game_;
  flavors::Flavor flavor_;
  eng::GroupPtr view_;
  eng::GroupPtr cupContents_;
  eng::GroupPtr contents_;  // what shows in the cup: a layer of cupContents
  eng::ObjectPtr cup_;
  hintHand::HintHand hint_;
  eng::ObjectPtr source_;  // the scoop source of the step under way
  eng::ObjectPtr load_;    // what rides on the scoop
  std::vector<IngredientSpec> ingredientList_;
  std::vector<eng::ObjectPtr> ingredientObjects_;
  int stepIndex_ = 1;
};

}  // namespace scene_ingredients
