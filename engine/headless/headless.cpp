/*
 * Runs an engine with no screen or sound device. Its backend estimates text sizes and samples draw
 * lists into PNG pictures, while its audio works out what is playing from a clock value alone. The
 * driver builds the engine around that backend, steps it and feeds it pointer input. Console lines
 * and bus events come back through callbacks into the driver's lists, which its queries then
 * search.
 */
#include "engine/headless/headless.h"

#include <algorithm>
#include <cstdint>
#include <functional>

#include "engine/fonts.h"
#include "engine/media_info.h"
#include "engine/png_write.h"

namespace eng::headless {

std::optional<std::string> HeadlessBackend::snapshot(const DrawList& frame, const Bounds& area) {
  if (failSnapshots || !area.valid) return std::nullopt;
  // The division drops a partial step at the far edge, and an area smaller than one step still
  // gives one pixel, so the buffer is not empty.
  const int w = std::max(1, static_cast<int>((area.xMax - area.xMin) / kSnapshotStep));
  const int h = std::max(1, static_cast<int>((area.yMax - area.yMin) / kSnapshotStep));
  std::vector<unsigned char> rgb(static_cast<size_t>(w) * h * 3, 0);
  for (int y = 0; y < h; ++y)
    for (int x = 0; x < w; ++x) {
      const Point p{area.xMin + (x + 0.5) * kSnapshotStep, area.yMin + (y + 0.5) * kSnapshotStep};
      // The first entry that is not a text colours the pixel with its tint alone; a point without
      // one stays black.
      for (const DrawEntry* e : frame.at(p)) {
        if (e->kind == DrawKind::Text) continue;
        unsigned char* px = &rgb[(static_cast<size_t>(y) * w + x) * 3];
        px[0] = channelByte(e->tint.r);
        px[1] = channelByte(e->tint.g);
        px[2] = channelByte(e->tint.b);
        break;
      }
    }
  ++snapshots;
  return encodePng(w, h, rgb.data(), static_cast<size_t>(w) * 3);
}

SoundPtr HeadlessAudio::loadSound(const std::string& fullPath) {
  auto len = soundLengthMs(fullPath);
  if (!len) return nullptr;
  auto s = std::make_shared<Sound>();
  s->path = fullPath;
  s->lengthMs = *len;
  // Sounds are held weakly here, so the list does not keep them alive; dropping dead entries on
  // each load stops it growing.
  std::erase_if(loaded_, [](const std::weak_ptr<Sound>& w) { return w.expired(); });
  loaded_.push_back(s);
  return s;
}

std::vector<std::string> HeadlessAudio::heldPaths() const {
  std::vector<std::string> held;
  for (const auto& w : loaded_)
    if (auto s = w.lock()) held.push_back(s->path);
  return held;
}

bool HeadlessAudio::play(int channel, const SoundPtr& sound, int loops) {
  if (!validChannel(channel) || !sound) return false;
  Channel& c = ch_[channel];
  c.sound = sound;
  c.start = now_;
  c.loops = loops;
  c.active = true;
  plays_.push_back({now_, channel, sound->path, loops, c.volume});
  return true;
}

bool HeadlessAudio::isPlaying(int channel) const {
  if (!validChannel(channel)) return false;
  const Channel& c = ch_[channel];
  if (!c.active || !c.sound) return false;
  if (c.loops < 0) return true;
  // No event marks the end: a 500 ms sound started at 1000 with loops 2 plays three times and
  // counts as playing until just before 2500.
  return now_ < c.start + c.sound->lengthMs * (c.loops + 1);
}

void HeadlessAudio::stop(int channel) {
  if (!validChannel(channel)) return;
  // Must run before the channel is cleared; a sound that already ran out is not counted.
  if (isPlaying(channel)) ++stops_;
  ch_[channel].active = false;
  ch_[channel].sound.reset();  // as a mixer lets go of what it played
}

void HeadlessAudio::setVolume(int channel, float v) {
  if (validChannel(channel)) ch_[channel].volume = std::clamp(v, 0.0f, 1.0f);
}

float HeadlessAudio::volume(int channel) const { return validChannel(channel) ? ch_[channel].volume : 0; }

std::string HeadlessAudio::playingPath(int channel) const {
  return isPlaying(channel) ? ch_[channel].sound->path : std::string();
}

Size HeadlessBackend::measureText(const std::string& text, const std::string&, double size, double boxWidth) {
  return roughTextSize(text, size, boxWidth);
}

Driver::Driver(DriverOptions opt) {
  auto be = std::make_unique<HeadlessBackend>();
  // Taken before the move below: the engine then owns the backend, so this pointer is good only
  // while the engine lives.
  backend_ = be.get();
  EngineConfig cfg;
  cfg.resourceDir = opt.resourceDir;
  cfg.documentsDir = opt.documentsDir;
  // Captures this, so the driver must stay at its address while the engine can print. The watcher
  // gets lines even when they are not kept.
  cfg.consoleSink = [this, keep = opt.keepConsole](const std::string& line) {
    if (keep) console_.push_back(line);
    if (watcher_) watcher_(line);
  };
  engine_ = std::make_unique<Engine>(cfg, std::move(be));
  engine_->random().seed(opt.seed);
  engine_->random().pinClock(opt.seed);
  engine_->bus().setMonitor([this](const Event& e) { events_.push_back(e); });
}

// Ends the engine while the lists its callbacks write to still exist.
Driver::~Driver() { engine_.reset(); }

void Driver::advance(double ms) {
  // The target keeps time too short for a whole frame: with 16 ms frames from 0, advance(40) runs
  // two steps and a second one three, reaching 80.
  target_ += ms;
  const double step = engine_->frameMs();
  while (engine_->now() + step <= target_ + 1e-6) engine_->step();
}

void Driver::frames(int n) {
  for (int i = 0; i < n; ++i) engine_->step();
  // Moves the target along, so a later advance counts from here.
  target_ = engine_->now();
}

double Driver::now() const { return engine_->now(); }

void Driver::press(double x, double y) { engine_->inputNow({PointerInput::Type::Down, x, y, 0}); }
void Driver::move(double x, double y) { engine_->inputNow({PointerInput::Type::Move, x, y, 0}); }
void Driver::release(double x, double y) { engine_->inputNow({PointerInput::Type::Up, x, y, 0}); }
void Driver::cancel(double x, double y) { engine_->inputNow({PointerInput::Type::Cancel, x, y, 0}); }
void Driver::tap(double x, double y) {
  press(x, y);
  release(x, y);
}

void Driver::queueTap(double x, double y) {
  engine_->queueInput({PointerInput::Type::Down, x, y, 0});
  engine_->queueInput({PointerInput::Type::Up, x, y, 0});
}

void Driver::drag(double x0, double y0, double x1, double y1, int steps) {
  press(x0, y0);
  steps = std::max(1, steps);
  for (int i = 1; i <= steps; ++i) {
    // Starting at 1 skips the pressed point, and the last t is exactly 1: 0 to 100 in 4 steps
    // moves to 25, 50, 75, 100.
    const double t = static_cast<double>(i) / steps;
    move(x0 + (x1 - x0) * t, y0 + (y1 - y0) * t);
  }
  release(x1, y1);
}

ObjectPtr Driver::find(const std::string& name) const { return engine_->stage()->findByName(name); }

std::vector<ObjectPtr> Driver::findAll(const std::string& name) const {
  std::vector<ObjectPtr> out;
  std::function<void(const ObjectPtr&)> walk = [&](const ObjectPtr& o) {
    if (o->name == name) out.push_back(o);
    if (o->isGroup())
      for (auto& c : static_cast<Group&>(*o).children()) walk(c);
  };
  walk(engine_->stage());
  return out;
}

bool Driver::printed(const std::string& line) const { return countPrinted(line) > 0; }

size_t Driver::countPrinted(const std::string& line) const {
  size_t n = 0;
  for (auto& l : console_)
    if (l == line) ++n;
  return n;
}

size_t Driver::countEvents(const std::string& name) const {
  size_t n = 0;
  for (auto& e : events_)
    if (e.name == name) ++n;
  return n;
}

// Points into the event list, so a newly recorded event can invalidate it; copy what you need
// before stepping on.
const Event* Driver::lastEvent(const std::string& name) const {
  for (auto it = events_.rbegin(); it != events_.rend(); ++it)
    if (it->name == name) return &*it;
  return nullptr;
}

}  // namespace eng::headless
