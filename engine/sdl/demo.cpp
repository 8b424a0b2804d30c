// A few shapes and a text on the real window: a quick look at the SDL
// backend without the game. Pass the resource folder as the first argument
// (by default the one beside the executable).
#include <string>

#include "engine/sdl/app.h"
#include "engine/tween.h"

int main(int argc, char** argv) {
  eng::sdl::AppOptions opt;
  opt.title = "Whirly Shake";
  opt.engine.resourceDir = argc > 1 ? argv[1] : eng::sdl::executableDir() + "/resources";
  return eng::sdl::runApp(opt, [](eng::Engine& en) {
    const eng::GroupPtr& layer = en.sceneLayer();
    auto bg = eng::newRect(layer, 384, 568, 768, 1136);
    bg->tint = {0.16f, 0.62f, 0.72f, 1};

    auto card = eng::newRoundedRect(layer, 384, 340, 560, 360, 60);
    card->tint = {1, 0.85f, 0.2f, 1};
    card->strokeColor = {0.25f, 0.12f, 0.05f, 1};
    card->strokeWidth = 10;

    auto block = eng::newRect(layer, 384, 860, 300, 200);
    block->tint = {0.9f, 0.15f, 0.2f, 1};

    auto spinner = eng::newRect(layer, 384, 1040, 80, 80);
    spinner->tint = {1, 1, 1, 1};
    en.frames().add([w = eng::WeakObject(spinner)](double now) {
      if (auto s = w.lock()) s->rotation = now * 0.09;
    }, spinner);

    eng::TextOptions t;
    t.text = "Whirly Shake";
    t.x = 384;
    t.y = 340;
    t.fontSize = 72;
    auto title = en.newText(layer, t);
    title->tint = {0.25f, 0.12f, 0.05f, 1};
  });
}
