/*
 * Decodes picture files into ARGB surfaces, makes textures from them on demand and frees both when
 * they have gone unused. A picture enters pictures_ when it is asked for, when decodeAhead takes
 * it from the queue, or in decodeNew, which shares a frame's new pictures among threads.
 * EarlyPictures can decode files before that on threads of its own; expect hands it over, and the
 * first decodeNew with new pictures takes its results. The threads decode and run callbacks, while
 * entries are added and failures reported on the calling thread.
 */
#include "pictures.h"

#include <SDL_image.h>

#ifdef __linux__
#include <sched.h>
#endif

#include <algorithm>
#include <atomic>
#include <condition_variable>
#include <mutex>
#include <cstdlib>
#include <functional>
#include <limits>

#include "engine/in_file.h"
#include "engine/media_info.h"

namespace eng::sdl {

namespace {
// A picture file within kMaxImageSide holds at most this many bytes (its
// pixels uncompressed, and room for its chunks); larger ones are not read.
constexpr size_t kMostPictureBytes = size_t(kMaxImageSide) * kMaxImageSide * 4 + (size_t(1) << 24);

// False for a file that is empty, too large, of unknown size or read short; after a short read,
// out holds bytes that must not be used.
bool readWhole(const std::string& file, std::string& out) {
  InFile in(file);
  const auto n = in.size();
  if (!n || *n == 0 || *n > kMostPictureBytes) return false;
  out.resize(static_cast<size_t>(*n));
  return in.read(out.data(), out.size()) == out.size();
}
// The cores this process may run on (where the system says; the browser
// makes no threads).
[[maybe_unused]] int usableCores() {
#ifdef __linux__
  cpu_set_t set;
  if (sched_getaffinity(0, sizeof(set), &set) == 0) return std::max(1, CPU_COUNT(&set));
#endif
  return std::max(1, SDL_GetCPUCount());
}

// work(0) to work(n - 1), on this thread and as many more SDL threads as
// there are usable cores (at most kMostDecoders in all), all ended before
// it returns. Where no thread can be made (the browser), here alone.
[[maybe_unused]] constexpr int kMostDecoders = 4;
// Each thread draws its next index from one counter, so a slow picture does not hold up the
// others. n must be at least 1, since one is subtracted from an unsigned count below; decodeNew
// returns early when it has no work. With 3 pictures and 8 cores, min(3, min(8, 4)) - 1 gives 2
// helpers beside this thread.
void inParallel(size_t n, const std::function<void(size_t)>& work) {
  std::atomic<size_t> next{0};
  std::function<void()> run = [&] {
    for (size_t i = next++; i < n; i = next++) work(i);
  };
#ifndef __EMSCRIPTEN__
  const size_t helpers = std::min<size_t>(n, static_cast<size_t>(std::min(usableCores(), kMostDecoders))) - 1;
  std::vector<SDL_Thread*> threads;
  for (size_t i = 0; i < helpers; ++i) {
    SDL_Thread* t = SDL_CreateThread(
        [](void* f) {
          (*static_cast<std::function<void()>*>(f))();
          return 0;
        },
        "picture decoder", &run);
    // A thread that could not be made is no loss of work: the others draw its indices.
    if (t) threads.push_back(t);
  }
  run();
  for (SDL_Thread* t : threads) SDL_WaitThread(t, nullptr);
#else
  run();
#endif
}
}  // namespace

// What the early threads share. An index drawn from next or nextCopy belongs to one thread, which
// alone writes that place in results or copies, so these need no lock; decoded, taking and maker
// are guarded by m.
struct EarlyPictures::State {
  std::vector<Backend::Ahead> files;
  std::vector<Pictures::Decoded> results;
  std::vector<Pictures::EarlyCopy> copies;
  std::atomic<size_t> next{0}, nextCopy{0};
  std::vector<SDL_Thread*> threads;
  // Once every file is decoded, and if the maker came before the first
  // frame took them, the threads make the copies.
  std::mutex m;
  std::condition_variable cv;
  size_t decoded = 0;
  bool taking = false;
  Pictures::CopyMaker maker;

  void run() {
    for (size_t k = next++; k < files.size(); k = next++) {
      results[k] = Pictures::decodeFile(files[k].file, kMaxImageSide);
      const std::lock_guard<std::mutex> lock(m);
      if (++decoded == files.size()) cv.notify_all();
    }
    {
      std::unique_lock<std::mutex> lock(m);
      // Sleeps until expect brings a maker or wait asks for the end; without the second condition,
      // joining a thread that got no maker would hang.
      cv.wait(lock, [this] { return maker || taking; });
      if (!maker) return;  // taken before the window's size was known
      // The copies read results that other threads wrote, so all must be in first. The maker is
      // then called from several threads at once and must allow that.
      cv.wait(lock, [this] { return decoded == files.size(); });
    }
    // The first frame waits for these: it would make them itself.
    for (size_t k = nextCopy++; k < files.size(); k = nextCopy++)
      if (results[k].pixels) copies[k] = maker(results[k].pixels, files[k].file);
  }

  // Ends the threads: with a maker set they finish the copies first, without one they leave after
  // decoding. A second call, as from the destructor after takeEarly, finds no threads and returns
  // at once.
  void wait() {
    {
      const std::lock_guard<std::mutex> lock(m);
      taking = true;
    }
    cv.notify_all();
    for (SDL_Thread* t : threads) SDL_WaitThread(t, nullptr);
    threads.clear();
  }
};

Pictures::Pictures(SDL_Renderer* renderer, const FrameTime& time, const Console& console)
    : renderer_(renderer), time_(time), console_(console) {
  // A picture is drawn from a texture at its own size when turned (the
  // software renderer takes any size, in pieces; others have a largest).
  SDL_RendererInfo info;
  if (renderer && SDL_GetRendererInfo(renderer, &info) == 0) {
    // A maximum of 0 means the renderer states no limit, so maxSide_ is left as it is.
    if (info.max_texture_width > 0) maxSide_ = std::min(maxSide_, info.max_texture_width);
    if (info.max_texture_height > 0) maxSide_ = std::min(maxSide_, info.max_texture_height);
  }
}

Pictures::~Pictures() {
  early_.reset();
  for (auto& [k, p] : pictures_) free(p);
  if (placeholder_) SDL_DestroyTexture(placeholder_);
}

void Pictures::free(Picture& p) {
  if (p.texture) SDL_DestroyTexture(p.texture);
  if (p.pixels) SDL_FreeSurface(p.pixels);
  p.texture = nullptr;
  p.pixels = nullptr;
}

bool Pictures::refuseTooLarge(const std::string& file, const std::string& shown, const Size& s) {
  if (!overImageLimit(s) && s.width <= maxSide_ && s.height <= maxSide_) return false;
  // The insertion succeeds once for each file, so its line is printed once however often the file
  // is refused.
  if (tooLarge_.insert(file).second) console_.line(tooLargeLine(shown, s, maxSide_));
  return true;
}

// Reads the header without decoding the picture. An unreadable header and a refused size both give
// nullopt, but only the latter prints a line here.
std::optional<Size> Pictures::headerSize(const std::string& file) {
  const ImageHeader h = readImageHeader(file);
  if (!h.size || refuseTooLarge(file, file, *h.size)) return std::nullopt;
  return h.size;
}

void Pictures::touch(Picture& p) {
  p.lastDraw = time_.frame;
  p.lastMs = time_.now;
}

Picture* Pictures::picture(const DrawEntry& e) {
  if (e.missing || e.resolvedPath.empty()) return nullptr;
  auto it = pictures_.find(e.resolvedPath);
  if (it == pictures_.end()) {
    it = pictures_.emplace(e.resolvedPath, Picture{e.path, e.resolvedPath}).first;
    decode(it->second);
  }
  Picture& p = it->second;
  // Once asked for, a picture loses its protection as one held ahead and follows the usual idle
  // rules.
  if (!heldAhead_.empty()) heldAhead_.erase(e.resolvedPath);
  // Failed entries stay in the map, so a bad file is not decoded and reported again on every
  // frame.
  if (p.failed) return nullptr;
  touch(p);
  return &p;
}

// Replaces the old queue; pictures held for it but not yet asked for may now be released when
// idle.
void Pictures::preload(const std::vector<Backend::Ahead>& pictures) {
  ahead_.assign(pictures.begin(), pictures.end());
  heldAhead_.clear();
}

// Decodes at most one file a call, so that the caller can spread the work; true means one was
// tried, even if it failed, and false that the queue is empty.
bool Pictures::decodeAhead() {
  while (!ahead_.empty()) {
    const Backend::Ahead next = ahead_.front();
    ahead_.pop_front();
    const std::string& file = next.file;
    if (pictures_.count(file)) continue;  // decoded already
    auto it = pictures_.emplace(file, Picture{next.path, file}).first;
    decode(it->second);
    touch(it->second);
    heldAhead_.insert(file);
    return true;
  }
  return false;
}

// Uses no Pictures object, which lets threads run it; the largest side comes in as an argument.
// The caller owns the returned pixels. Without pixels, either tooLarge or fault tells why.
Pictures::Decoded Pictures::decodeFile(const std::string& file, int maxSide) {
  Decoded d;
  const auto over = [maxSide](const Size& s) { return overImageLimit(s) || s.width > maxSide || s.height > maxSide; };
  // Only a header that promises a picture of a sane size is decoded, and
  // what it decodes to is checked again.
  std::string bytes;
  const ImageHeader header = readImageHeader(file);
  if (header.size && over(*header.size)) {
    d.tooLarge = header.size;
    return d;
  }
  if (header.size && !readWhole(file, bytes)) {
    d.fault = "(unreadable)";
  } else if (!bytes.empty() && bytes.compare(0, 4, "\x89PNG") == 0 && !pngWhole(bytes)) {
    d.fault = "(cut short: not a whole PNG)";
  } else if (!bytes.empty()) {
    // SDL reads straight from bytes without copying them, so they must outlive the load. The 1
    // passed to IMG_Load_RW makes it close rw, even on failure.
    SDL_RWops* rw = SDL_RWFromConstMem(bytes.data(), static_cast<int>(bytes.size()));
    if (SDL_Surface* s = rw ? IMG_Load_RW(rw, 1) : nullptr) {
      const Size size{static_cast<double>(s->w), static_cast<double>(s->h)};
      if (over(size)) {
        d.tooLarge = size;
      } else {
        // The conversion makes a new surface, so the loaded one is freed below whether or not it
        // succeeds.
        d.pixels = SDL_ConvertSurfaceFormat(s, SDL_PIXELFORMAT_ARGB8888, 0);
        if (!d.pixels) d.fault = SDL_GetError();
      }
      SDL_FreeSurface(s);
    } else {
      d.fault = IMG_GetError();
    }
  } else {
    d.fault = "(not a readable PNG or JPEG)";
  }
  return d;
}

// Takes over the decoded pixels, or reports why there are none. p must hold no pixels, as they
// would be overwritten without being freed. A file already refused as too large gets no second
// line.
void Pictures::take(Picture& p, Decoded d) {
  p.pixelsMs = time_.now;
  p.pixels = d.pixels;
  if (p.pixels) {
    p.w = p.pixels->w;
    p.h = p.pixels->h;
  } else if (d.tooLarge) {
    refuseTooLarge(p.file, p.path, *d.tooLarge);
  } else if (!tooLarge_.count(p.file)) {
    console_.print("image could not be drawn:", p.path, d.fault);
  }
  p.failed = p.pixels == nullptr;
}

// Decodes the file into p.pixels; on failure p is marked failed, with one
// line.
void Pictures::decode(Picture& p) { take(p, decodeFile(p.file, maxSide_)); }

void Pictures::expect(std::unique_ptr<EarlyPictures> early, CopyMaker maker) {
  early_ = std::move(early);
  if (!early_ || !maker) return;
  EarlyPictures::State& s = *early_->state_;
  {
    // The maker is set under the lock the threads wait with, so none can miss it between its check
    // and its sleep.
    const std::lock_guard<std::mutex> lock(s.m);
    s.maker = std::move(maker);
  }
  s.cv.notify_all();
}

// Hands a copy over to the caller once, and only if size and format match exactly; otherwise null.
// The map itself is not changed, and decodeNew frees whatever is left in it when it ends.
SDL_Surface* Pictures::takeEarlyCopy(const std::string& file, int w, int h, Uint32 format) {
  auto it = earlyCopies_.find(file);
  if (it == earlyCopies_.end()) return nullptr;
  EarlyCopy& c = it->second;
  if (!c.pixels || c.w != w || c.h != h || c.format != format) return nullptr;
  SDL_Surface* out = c.pixels;
  c.pixels = nullptr;
  return out;
}

void Pictures::decodeNew(const DrawList& frame, const std::set<std::string>& also, const WithPixels& then) {
  std::vector<Picture*> fresh;
  for (const DrawEntry& e : frame.entries()) {
    if (e.kind != DrawKind::Picture || e.missing || e.resolvedPath.empty() || pictures_.count(e.resolvedPath)) continue;
    // The entry is added at once, so a file drawn twice in the frame is decoded once. The pointer
    // stays good while more entries are added.
    fresh.push_back(&pictures_.emplace(e.resolvedPath, Picture{e.path, e.resolvedPath}).first->second);
  }
  // What was decoded early, for the first frame with new pictures: as its
  // own decoding would have given it (within this renderer's largest
  // side), and those it does not show kept as if decoded ahead.
  std::map<std::string, Decoded> early;
  if (early_ && !fresh.empty()) {
    for (auto& taken : takeEarly()) {
      const Backend::Ahead& ahead = taken.first;
      Decoded& d = taken.second;
      // The early threads knew only kMaxImageSide. If maxSide_ is 4096, a picture 5000 wide
      // becomes a too large result here.
      const auto over = [this](const SDL_Surface* px) { return px->w > maxSide_ || px->h > maxSide_; };
      if (d.pixels && over(d.pixels)) {
        d.tooLarge = Size{static_cast<double>(d.pixels->w), static_cast<double>(d.pixels->h)};
        SDL_FreeSurface(d.pixels);
        d.pixels = nullptr;
      }
      if (std::none_of(fresh.begin(), fresh.end(), [&](const Picture* p) { return p->file == ahead.file; })) {
        // A failure the frame does not show is dropped without a line; if the picture is drawn
        // later, it is decoded anew and reported then.
        if (!d.pixels || pictures_.count(ahead.file)) {
          if (d.pixels) SDL_FreeSurface(d.pixels);
          continue;
        }
        Picture& p = pictures_.emplace(ahead.file, Picture{ahead.path, ahead.file}).first->second;
        take(p, std::move(d));
        touch(p);
        heldAhead_.insert(ahead.file);
        continue;
      }
      auto [it, added] = early.emplace(ahead.file, std::move(d));
      // A file listed twice was decoded twice; the second result is freed.
      if (!added && d.pixels) SDL_FreeSurface(d.pixels);
    }
    early_.reset();
  }
  // The pictures decoded before, each once.
  std::vector<Picture*> decoded;
  if (then)
    for (const std::string& file : also) {
      auto it = pictures_.find(file);
      if (it == pictures_.end() || !it->second.pixels) continue;
      if (std::find(fresh.begin(), fresh.end(), &it->second) == fresh.end()) decoded.push_back(&it->second);
    }
  if (fresh.empty() && decoded.empty()) return;
  std::vector<Decoded> results(fresh.size());
  std::vector<std::string> files;
  for (const Picture* p : fresh) files.push_back(p->file);
  const int maxSide = maxSide_;
  // The fresh pictures come first, then the ones decoded before: with 3 fresh, index 4 means
  // decoded[1]. Each index writes only its own result, and a file is in fresh once, so no two
  // threads touch the same entry of early. The callback may run on several threads at once.
  inParallel(fresh.size() + decoded.size(), [&](size_t i) {
    if (i >= fresh.size()) {
      then(decoded[i - fresh.size()]->file, decoded[i - fresh.size()]->pixels);
      return;
    }
    if (auto it = early.find(files[i]); it != early.end()) {
      results[i] = it->second;
      it->second.pixels = nullptr;  // taken
    } else {
      results[i] = decodeFile(files[i], maxSide);
    }
    if (then && results[i].pixels) then(files[i], results[i].pixels);
  });
  // Back on the calling thread, results go in by the frame's order, so any failure lines come in
  // that order too.
  for (size_t i = 0; i < fresh.size(); ++i) take(*fresh[i], std::move(results[i]));
  for (Picture* p : decoded) p->pixelsMs = time_.now;
  for (auto& [file, c] : earlyCopies_)
    if (c.pixels) SDL_FreeSurface(c.pixels);
  earlyCopies_.clear();
}

// Decodes again if release has freed the pixels, and restarts their idle time. Null if the picture
// has failed.
SDL_Surface* Pictures::pixelsOf(Picture& p) {
  if (!p.pixels && !p.failed) decode(p);
  p.pixelsMs = time_.now;
  return p.pixels;
}

void Pictures::hold(const std::string& file) {
  auto it = pictures_.find(file);
  if (it != pictures_.end()) touch(it->second);
}

SDL_Texture* Pictures::fullTexture(Picture& p) {
  // Renewed even when the texture exists, because release frees the texture together with the idle
  // pixels.
  p.pixelsMs = time_.now;
  if (p.texture || p.textureFailed) return p.texture;
  SDL_Surface* px = pixelsOf(p);
  if (!px) return nullptr;
  p.texture = SDL_CreateTextureFromSurface(renderer_, px);
  if (!p.texture) {
    // One failure is final for this entry: later calls return null without another try or another
    // line.
    p.textureFailed = true;
    console_.print("image could not be drawn:", p.path, SDL_GetError());
    return nullptr;
  }
  SDL_SetTextureScaleMode(p.texture, SDL_ScaleModeLinear);
  return p.texture;
}

SDL_Texture* Pictures::placeholder() {
  if (placeholder_) return placeholder_;
  constexpr int n = 32;
  SDL_Surface* s = SDL_CreateRGBSurfaceWithFormat(0, n, n, 32, SDL_PIXELFORMAT_ARGB8888);
  if (!s) return nullptr;
  auto* px = static_cast<Uint32*>(s->pixels);
  // The pitch is in bytes and the pixels are written as Uint32, hence the division by 4.
  const int pitch = s->pitch / 4;
  for (int y = 0; y < n; ++y)
    for (int x = 0; x < n; ++x) {
      // Squares of 8 pixels: at (0, 4) the sum is 0, magenta; at (8, 4) it is 1, white. The next
      // line lays a dark cross over both diagonals.
      Uint32 c = ((x / 8 + y / 8) % 2) ? 0xFFFFFFFFu : 0xFFFF00FFu;
      if (std::abs(x - y) <= 1 || std::abs(x + y - (n - 1)) <= 1) c = 0xFF282828u;
      px[y * pitch + x] = c;
    }
  placeholder_ = SDL_CreateTextureFromSurface(renderer_, s);
  SDL_FreeSurface(s);
  if (placeholder_) {
    SDL_SetTextureBlendMode(placeholder_, SDL_BLENDMODE_BLEND);
    SDL_SetTextureScaleMode(placeholder_, SDL_ScaleModeNearest);
  }
  return placeholder_;
}

// Works in two steps. A picture not drawn for kIdleMs is forgotten altogether; one still drawn,
// but whose pixels and texture were not asked for in that time, loses both and keeps its entry, to
// be decoded again on demand. Failed entries are not erased, which keeps them from being tried
// again.
void Pictures::release() {
  for (auto it = pictures_.begin(); it != pictures_.end();) {
    Picture& p = it->second;
    const bool unused = !p.failed && p.lastDraw != time_.frame && time_.now - p.lastMs >= kIdleMs;
    const bool pixelsUnused = time_.now - p.pixelsMs >= kIdleMs;
    // One decoded for the screen to come waits for it.
    if ((!unused && !pixelsUnused) || heldAhead_.count(it->first)) {
      ++it;
      continue;
    }
    if (unused) {
      free(p);
      it = pictures_.erase(it);
      continue;
    }
    free(p);
    ++it;
  }
}

size_t Pictures::count() const {
  size_t n = 0;
  for (auto& [k, p] : pictures_)
    if (!p.failed) ++n;
  return n;
}

// Counts 4 bytes a pixel for surfaces and full textures: a 100 by 50 picture holding both counts
// 40000. Row padding, the placeholder and early copies are left out.
size_t Pictures::bytes() const {
  size_t n = 0;
  for (auto& [k, p] : pictures_) {
    int w = 0, h = 0;
    if (p.pixels) n += static_cast<size_t>(p.pixels->w) * static_cast<size_t>(p.pixels->h) * 4;
    if (p.texture && SDL_QueryTexture(p.texture, nullptr, nullptr, &w, &h) == 0)
      n += static_cast<size_t>(w) * static_cast<size_t>(h) * 4;
  }
  return n;
}

EarlyPictures::EarlyPictures(std::vector<Backend::Ahead> files) : state_(std::make_unique<State>()) {
  State& s = *state_;
  s.files = std::move(files);
  // Both are sized before any thread starts, so they do not move while the threads write to them.
  s.results.resize(s.files.size());
  s.copies.resize(s.files.size());
#ifndef __EMSCRIPTEN__
  const size_t n = std::min(s.files.size(), static_cast<size_t>(std::min(usableCores(), kMostDecoders)));
  for (size_t i = 0; i < n; ++i) {
    SDL_Thread* t = SDL_CreateThread(
        [](void* state) {
          static_cast<State*>(state)->run();
          return 0;
        },
        "picture decoder", &s);
    if (t) s.threads.push_back(t);
  }
#endif
  // With no thread to decode them, the first frame decodes them itself.
  if (s.threads.empty()) s.files.clear();
}

// The threads must end before anything is freed. Only what takeEarly did not take is left, since
// it nulls each pointer it hands on.
EarlyPictures::~EarlyPictures() {
  state_->wait();
  for (Pictures::Decoded& d : state_->results)
    if (d.pixels) SDL_FreeSurface(d.pixels);
  for (Pictures::EarlyCopy& c : state_->copies)
    if (c.pixels) SDL_FreeSurface(c.pixels);
}

// Needs early_ to be set. It waits for the threads, then passes the decoded pixels to the caller
// and the copies to earlyCopies_, where a second copy of the same file is freed.
std::vector<std::pair<Backend::Ahead, Pictures::Decoded>> Pictures::takeEarly() {
  EarlyPictures::State& s = *early_->state_;
  s.wait();
  std::vector<std::pair<Backend::Ahead, Decoded>> out;
  for (size_t i = 0; i < s.files.size(); ++i) {
    out.emplace_back(s.files[i], s.results[i]);
    s.results[i].pixels = nullptr;
    if (s.copies[i].pixels) {
      auto [it, added] = earlyCopies_.emplace(s.files[i].file, s.copies[i]);
      if (!added) SDL_FreeSurface(s.copies[i].pixels);
      s.copies[i].pixels = nullptr;
    }
  }
  s.files.clear();
  return out;
}

}  // namespace eng::sdl
