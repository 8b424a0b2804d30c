#pragma once
// Shared helpers of the game tests: a headless engine with the game started
// on the built resource folder, or on a scratch folder of made-up sounds.

#include <unistd.h>

#include <cctype>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <map>
#include <memory>
#include <string>

#include "app/app.h"
#include "sound/soundManager.h"
#include "utility/globals.h"
#include <gtest/gtest.h>

#include "engine/headless/headless.h"

namespace testutil {

namespace fs = std::filesystem;

// A readable test name made of a case's description: "a list at the top"
// becomes "AListAtTheTop" (anything but letters and digits separates words).
inline std::string caseName(const std::string& what) {
  std::string out;
  bool upper = true;
  for (char c : what) {
    if (std::isalnum(static_cast<unsigned char>(c))) {
      out += upper ? static_cast<char>(std::toupper(static_cast<unsigned char>(c))) : c;
      upper = false;
    } else {
      upper = true;
    }
  }
  return out;
}

// Driver options for a resource folder.
inline eng::headless::DriverOptions inFolder(const std::string& resourceDir) {
  eng::headless::DriverOptions o;
  o.resourceDir = resourceDir;
  return o;
}

// A mono 16-bit 44.1 kHz WAV of silence lasting ms.
inline void writeWav(const fs::path& path, double ms) {
  fs::create_directories(path.parent_path());
  const uint32_t rate = 44100, samples = static_cast<uint32_t>(rate * ms / 1000.0);
  const uint32_t dataBytes = samples * 2;
  std::ofstream out(path, std::ios::binary);
  auto u32 = [&](uint32_t v) { out.write(reinterpret_cast<const char*>(&v), 4); };
  auto u16 = [&](uint16_t v) { out.write(reinterpret_cast<const char*>(&v), 2); };
  out.write("RIFF", 4);
  u32(36 + dataBytes);
  out.write("WAVEfmt ", 8);
  u32(16);
  u16(1);
  u16(1);
  u32(rate);
  u32(rate * 2);
  u16(2);
  u16(16);
  out.write("data", 4);
  u32(dataBytes);
  std::string zeros(dataBytes, '\0');
  out.write(zeros.data(), static_cast<long>(zeros.size()));
}

// A scratch resource folder whose sounds and tunes have known lengths (the
// compressed ones are WAV data under their own names: the headless mixer
// reads the length from the data, not from the extension).
class ScratchResources {
 public:
  explicit ScratchResources(const std::map<std::string, double>& lengths = defaultLengths()) {
    static int n = 0;
    dir_ = fs::temp_directory_path() / ("ws_game_" + std::to_string(::getpid()) + "_" + std::to_string(n++));
    for (auto& [file, ms] : lengths) writeWav(dir_ / "assets/sound" / file, ms);
  }
  ~ScratchResources() {
    std::error_code ec;
    fs::remove_all(dir_, ec);
  }
  std::string path() const { return dir_.string(); }
  static std::map<std::string, double> defaultLengths() {
    std::map<std::string, double> lengths = {
        {"click.wav", 100},  {"undo.wav", 250}, {"ingredients.mp3", 1500}, {"drink1.mp3", 1000},
        {"blender.mp3", 1000}, {"slide.mp3", 500}, {"pop.mp3", 200},       {"stick-pickup.wav", 150}};
    // The action sounds: 300 ms each; the tunes: 4 s each.
    for (const auto& entry : soundManager::soundTable())
      for (const auto& file : entry.files) lengths.emplace(file, 300);
    for (const auto& entry : soundManager::musicTable()) lengths.emplace(entry.file, 4000);
    return lengths;
  }

 private:
  fs::path dir_;
};

// The game started on a headless engine. The driver is declared first, so
// that the game, which holds the engine, is dropped before it.
struct Game {
  explicit Game(const std::string& resourceDir = WS_RESOURCE_DIR, game::StartOptions opt = {}, uint32_t seed = 1)
      : driver(eng::headless::DriverOptions{resourceDir, "", seed}) {
    if (!opt.testMode) opt.testMode = false;
    game = game::startup(driver.engine(), opt);
  }
  eng::headless::Driver driver;
  std::shared_ptr<game::Game> game;
};

// The game's state on a headless engine without its start-up steps: no
// scene is registered or shown, the listener registry and the sound manager
// wait for their initialize().
struct BareGame {
  explicit BareGame(eng::headless::DriverOptions opt = {})
      : driver(std::move(opt)), game(std::make_shared<game::Game>(driver.engine())) {}
  eng::headless::Driver driver;
  std::shared_ptr<game::Game> game;
};

// What played on the effect channels, the music left out.
inline std::vector<eng::headless::HeadlessAudio::Play> effectPlays(const eng::headless::HeadlessAudio& audio) {
  std::vector<eng::headless::HeadlessAudio::Play> out;
  for (const auto& p : audio.plays())
    if (p.channel <= soundManager::kEffectChannels) out.push_back(p);
  return out;
}

// The centre of an object on screen.
inline eng::Point centre(const eng::ObjectPtr& o) {
  const eng::Bounds b = o->contentBounds();
  return {(b.xMin + b.xMax) / 2, (b.yMin + b.yMax) / 2};
}

// A tap where the object of that name is drawn, as a finger would make it.
inline void tapObject(eng::headless::Driver& d, const std::string& name) {
  auto o = d.find(name);
  ASSERT_TRUE(o) << name;
  const eng::Point p = centre(o);
  d.tap(p.x, p.y);
}

}  // namespace testutil
