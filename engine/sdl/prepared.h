#pragma once
// Pictures made ready at the pixel size and the quarter turn or mirroring
// they are drawn at, to be copied one to one: SDL's software renderer
// otherwise stretches every picture on every frame through a temporary
// surface. One is kept from the second draw in a row that asks for it, so
// that a size in the middle of a tween keeps none.

#include <SDL.h>

#include <cstdint>
#include <map>
#include <optional>
#include <string>
#include <tuple>
#include <vector>

#include "engine/draw_list.h"
#include "pictures.h"
#include "pieces.h"

namespace eng::sdl {

class PreparedCopies {
 public:
  // How a picture lies on screen when it is drawn upright or at a right
  // angle: the whole pixels it covers, and how its own axes run there.
  struct Upright {
    SDL_Rect rect{};
    bool swap = false;  // its width runs down the screen (a quarter turn)
    bool flipU = false, flipV = false;  // its width (height) runs against the screen's axis
    int turn() const { return (swap ? 4 : 0) | (flipU ? 2 : 0) | (flipV ? 1 : 0); }
    static constexpr int kAnyTurn = 8;  // the key of a copy for turned draws
  };
  struct Key {
    std::string path;
    int w, h, turn;
    // Spelled out: the browser build's library has no <=> for strings.
    bool operator<(const Key& o) const { return std::tie(path, w, h, turn) < std::tie(o.path, o.w, o.h, o.turn); }
  };
  // A copy a frame is about to draw that is neither kept nor made yet:
  // which it is and the pixel format it is made in.
  struct Wanted {
    Key key;
    Upright upright;
    Uint32 format = SDL_PIXELFORMAT_ARGB8888;
    bool opaque = false;
  };

  // Prepared copies beyond this many bytes are not kept (they are drawn as
  // they would be before a copy is kept); a single one beyond a quarter of
  // it neither.
  static constexpr size_t kBudget = size_t{64} << 20;

  PreparedCopies(SDL_Renderer* renderer, const FrameTime& time, Pictures& pictures);
  ~PreparedCopies();
  PreparedCopies(const PreparedCopies&) = delete;
  PreparedCopies& operator=(const PreparedCopies&) = delete;

  // Draws a picture entry that lies upright (or at a right angle) under m,
  // the transform to the window's pixels, one to one from a prepared copy,
  // in colour c; false when it takes the general path.
  bool draw(const DrawEntry& e, Picture& p, const Affine& m, SDL_Color c);
  // The kept copy that a draw of the see-through entry e under m, in
  // colour c, would copy one to one untinted at full opacity, with the
  // pixels it takes and a key for what it shows (its file, size and
  // turn), and its pieces once it is cut (else none); it counts as drawn.
  // Null when there is none such (draw() then draws the entry).
  SDL_Texture* kept(const DrawEntry& e, const Affine& m, SDL_Color c, SDL_Rect& rect, std::uint64_t& key,
                    const std::vector<Piece>** pieces = nullptr);
  // The pieces of the kept copy that a draw of the see-through entry e
  // under m, in colour c, copies one to one untinted at full opacity, once
  // it is cut, and the pixels it takes (rect); null when there is none
  // such. It does not count as drawn.
  const std::vector<Piece>* keptPieces(const DrawEntry& e, const Affine& m, SDL_Color c, SDL_Rect& rect) const;
  // On the software renderer, the texture to draw a turned picture entry
  // from: a copy at the size it has on screen (m, as for draw), when that
  // is smaller than the file. Null for the picture's own texture. A copy
  // made for this draw alone is also put in once, to be destroyed after it.
  SDL_Texture* turned(const DrawEntry& e, Picture& p, const Affine& m, SDL_Texture*& once);
  // The copy a draw of the entry under m would take counts as drawn now:
  // the entry stays on screen where this frame does not draw it again.
  void keep(const DrawEntry& e, const Picture& p, const Affine& m);
  // Whether a draw of the entry under m copies it one to one (when a copy
  // can be had), so that any part of it comes out as the whole draw has it.
  bool copiesOneToOne(const DrawEntry& e, const Affine& m) const;
  // Whether a box under m lies upright, mirrored or at a right angle.
  static bool isUpright(const Affine& m, const Bounds& box) { return upright(m, box).has_value(); }
  // Off: a see-through copy is copied whole, blended, never in pieces
  // (copyPieces), the plain way to compare with.
  void setPieces(bool on) { pieces_ = on; }
  // On the software renderer, the copy a draw of the entry under m would
  // make for itself before it is drawn, when none is kept or made for it
  // yet (and it is within the budget, with `pending` bytes more asked for
  // already); nothing elsewhere, or for the general path.
  std::optional<Wanted> wanted(const DrawEntry& e, const Affine& m, size_t pending);
  // The pixels of a wanted copy, made from the picture's decoded pixels
  // (which only one thread may use at a time); null when they cannot be
  // had. Touches nothing else: any thread may run it.
  static SDL_Surface* make(SDL_Surface* pixels, const Wanted& w);
  // Whether wanted() has any copies to ask for (the software renderer),
  // and the format an opaque picture's copy is made in.
  bool makesAhead() const { return software_; }
  Uint32 opaqueFormat() { return formatForOpaque(); }
  // Takes a copy made ahead for the frame about to be drawn, which frees
  // made: its draws copy it as they would have copied the one they made
  // for themselves, and it is kept as from a second draw in a row if the
  // next frame draws it too.
  void adopt(const Wanted& w, SDL_Surface* made);
  // Drops every copy: they were made for another window size.
  void clear();
  // Gives back the copies no draw has met for Pictures::kIdleMs and the
  // sizes asked for once and not again.
  void release();

  size_t count() const;
  size_t bytes() const { return bytes_; }

 private:
  struct Copy {
    SDL_Texture* texture = nullptr;  // null: asked for once so far, or it could not be made
    std::vector<Piece> pieces;       // of a see-through one kept (none: copied whole)
    SDL_Texture* opaque = nullptr;   // their opaque pieces' twin (opaqueTwin), if any
    // Its pixels, until its pieces are cut: from its kPiecesAfter-th draw
    // on (not in the frames that switch screens, which make many copies).
    SDL_Surface* uncut = nullptr;
    int draws = 0;
    bool failed = false;
    bool ahead = false;  // made ahead for one frame: kept once a second frame draws it
    size_t bytes = 0;
    long lastDraw = 0;
    double lastMs = 0;
  };

  static std::optional<Upright> upright(const Affine& m, const Bounds& b);
  static constexpr int kPiecesAfter = 6;
  // uncut is given for an upright copy that is kept, and so drawn one to
  // one from its pixels by copy(), never whole.
  SDL_Texture* prepare(Picture& p, const Upright& u, bool opaque, size_t& bytes, SDL_Surface** uncut = nullptr);
  // A texture of the pixels in made, which it frees or, for a see-through
  // one kept, puts in uncut. An opaque one kept (uncut given) on the
  // software renderer is a column wider than its pixels where they are an
  // even number of pixels across: SDL copies rows whose lengths are both
  // multiples of 8 bytes 8 bytes at a time, and others with memcpy, which
  // here takes about half the time.
  SDL_Texture* textureOf(SDL_Surface* made, bool opaque, size_t& bytes, SDL_Surface** uncut = nullptr);
  static void drop(Copy& k);
  void cutWhenDue(Copy& k);
  Uint32 formatForOpaque();
  void copy(SDL_Texture* t, const SDL_Rect& rect, SDL_Color c, bool opaque, const std::vector<Piece>* pieces = nullptr,
            SDL_Texture* opaqueTwin = nullptr);

  SDL_Renderer* renderer_;
  const FrameTime& time_;
  Pictures& pictures_;
  std::map<Key, Copy> copies_;
  size_t bytes_ = 0;
  Uint32 opaqueFormat_ = 0;  // for opaque pictures: the window's own, when the renderer takes it
  bool formatKnown_ = false;
  // SDL's software renderer stretches a picture on the processor: a copy
  // made for one draw costs what its stretching would. Other renderers
  // stretch on the graphics card.
  bool software_ = false;
  bool pieces_ = true;
};

}  // namespace eng::sdl
