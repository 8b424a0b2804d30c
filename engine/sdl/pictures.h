#pragma once
// Pictures through SDL_image: decoded when first drawn, or ahead of the
// screen that will draw them, and let go once no frame has met them for a
// while; a placeholder for those that cannot be drawn.

#include <SDL.h>

#include <deque>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <set>
#include <string>
#include <unordered_map>
#include <vector>

#include "engine/backend.h"
#include "engine/draw_list.h"
#include "engine/console.h"
#include "engine/media_info.h"
#include "engine/sdl/early_pictures.h"

namespace eng::sdl {

// The draw under way (or the last one): its number and its time in ms.
struct FrameTime {
  long frame = 0;
  double now = 0;
};

struct Picture {
  std::string path;                // as asked for, for the console
  std::string file;                // full path
  SDL_Surface* pixels = nullptr;   // ARGB8888, while needed
  int w = 0, h = 0;                // its pixel size, once decoded
  SDL_Texture* texture = nullptr;  // at the file's size, for turned draws; made when one comes
  bool failed = false;             // it cannot be drawn
  bool textureFailed = false;
  long lastDraw = 0;
  double lastMs = 0;
  double pixelsMs = 0;  // when its pixels or its texture were last used
};

class Pictures {
 public:
  // What decoding a file gives: its pixels, or why there are none.
  struct Decoded {
    SDL_Surface* pixels = nullptr;  // ARGB8888
    std::optional<Size> tooLarge;   // the size that is over the limit
    std::string fault;              // for "image could not be drawn:"
  };
  // Touches nothing but the file and what it returns: any thread may run
  // it.
  static Decoded decodeFile(const std::string& file, int maxSide);
  // Pictures that no draw has met (drawn or held) for this long are let
  // go; so are decoded pixels that only prepared copies have used.
  static constexpr double kIdleMs = 3000;

  // Faults go to console.
  Pictures(SDL_Renderer* renderer, const FrameTime& time, const Console& console);
  ~Pictures();
  Pictures(const Pictures&) = delete;
  Pictures& operator=(const Pictures&) = delete;

  // The size a picture's header claims; nothing for an unreadable one or
  // one too large to decode (one line names it).
  std::optional<Size> headerSize(const std::string& file);
  // The picture an entry shows (null when it cannot be drawn), decoded on
  // the first draw that shows it.
  Picture* picture(const DrawEntry& e);
  // The picture of a file, decoded or not, if any draw has met it.
  const Picture* find(const std::string& file) const {
    auto it = pictures_.find(file);
    return it == pictures_.end() ? nullptr : &it->second;
  }
  // A picture that belongs to the screen without being drawn now stays in
  // use.
  void hold(const std::string& file);
  // The decoded pixels, decoded again if they were let go.
  SDL_Surface* pixelsOf(Picture& p);
  // The picture at the file's own size, for the general path.
  SDL_Texture* fullTexture(Picture& p);
  // A magenta and white checker crossed by two dark diagonals: nobody
  // takes it for a real picture. Null when it cannot be made.
  SDL_Texture* placeholder();

  // Decodes, side by side on a few threads where there are several (the
  // decoding of a PNG or JPEG into pixels needs no renderer), the
  // pictures the frame shows that no draw has met yet, so that a new
  // screen's first frame does not decode them one after another. Faults
  // are reported as the draws would, in the frame's order.
  // Then, on the same thread, then(file, pixels) for each of them that
  // decoded, and for each file in `also` whose pixels are here already:
  // the thread has that picture's pixels to itself while it runs.
  using WithPixels = std::function<void(const std::string& file, SDL_Surface* pixels)>;
  void decodeNew(const DrawList& frame, const std::set<std::string>& also = {}, const WithPixels& then = {});
  // Pictures to decode ahead, replacing those asked for before; once
  // decoded they are kept until drawn or until another preload.
  void preload(const std::vector<Backend::Ahead>& pictures);
  // Decodes the next picture asked for ahead; false when none waits.
  bool decodeAhead();
  size_t heldAheadCount() const { return heldAhead_.size(); }
  // Pictures being decoded since before there was a renderer: the first
  // frame that shows pictures no draw has met takes them in place of
  // decoding them (those it does not show are kept as decoded ahead).
  // A copy made on a decoding thread before the frame that draws it: the
  // picture at w x h pixels in format (none without pixels).
  struct EarlyCopy {
    SDL_Surface* pixels = nullptr;
    int w = 0, h = 0;
    Uint32 format = 0;
  };
  // Makes, on the decoding thread, the copy a decoded picture is likely
  // drawn from by the first frame, once the window's size is known.
  using CopyMaker = std::function<EarlyCopy(SDL_Surface* pixels, const std::string& file)>;
  void expect(std::unique_ptr<EarlyPictures> early, CopyMaker maker = {});
  // Within decodeNew's then(file, ...): the copy of file made early at
  // w x h in format, handed over (null when there is none such).
  SDL_Surface* takeEarlyCopy(const std::string& file, int w, int h, Uint32 format);

  // Gives back what no draw has met for kIdleMs and decoded pixels that
  // only prepared copies have used for kIdleMs.
  void release();

  size_t count() const;  // decoded, or in use once decoded
  size_t bytes() const;

 private:
  // Takes what decodeFile gave into p, with the console's line for a
  // fault.
  void take(Picture& p, Decoded d);
  // Waits for the early decoding, then hands over what each file gave, in
  // the order asked for.
  std::vector<std::pair<Backend::Ahead, Decoded>> takeEarly();
  void decode(Picture& p);
  void touch(Picture& p);
  // Once per file, the line names it as shown.
  bool refuseTooLarge(const std::string& file, const std::string& shown, const Size& s);
  static void free(Picture& p);

  SDL_Renderer* renderer_;
  const FrameTime& time_;
  const Console& console_;
  std::unordered_map<std::string, Picture> pictures_;  // by full path
  std::deque<Backend::Ahead> ahead_;         // to decode before they are drawn
  std::set<std::string> heldAhead_;          // decoded ahead, not drawn yet
  std::set<std::string> tooLarge_;           // reported once
  std::unique_ptr<EarlyPictures> early_;
  std::map<std::string, EarlyCopy> earlyCopies_;  // while the first frame's pictures are taken
  SDL_Texture* placeholder_ = nullptr;
  int maxSide_ = kMaxImageSide;  // and no more than the renderer's textures take
};

}  // namespace eng::sdl
