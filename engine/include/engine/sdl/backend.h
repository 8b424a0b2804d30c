#pragma once
// The SDL backend: a frame's draw list rendered through SDL_Renderer,
// pictures through SDL_image and texts through SDL_ttf, and sound.

#include <functional>
#include <memory>
#include <optional>
#include <span>
#include <string>
#include <vector>

#include "engine/backend.h"
#include "engine/draw_list.h"
#include "engine/fonts.h"
#include "engine/sdl/early_pictures.h"

struct SDL_Renderer;
struct SDL_Rect;
struct SDL_Window;

namespace eng::sdl {

class SdlBackend : public Backend {
 public:
  // TTF_Init and SDL video must be up while the backend lives; renderer may
  // be null for a backend that only measures. Texts are set in the files
  // the table gives for their fonts' names.
  SdlBackend(SDL_Renderer* renderer, std::unique_ptr<Audio> audio, FontTable fonts);
  ~SdlBackend() override;
  SdlBackend(const SdlBackend&) = delete;
  SdlBackend& operator=(const SdlBackend&) = delete;

  // From the file's header (PNG or JPEG); nothing for a picture over
  // kMaxImageSide on a side, which is never decoded (one line names it).
  // Pictures are decoded when first drawn.
  std::optional<Size> imageSize(const std::string& fullPath);
  Size measureText(const std::string& text, const std::string& font, double size, double boxWidth) override;
  void setTextLanguage(const std::string& language) override;
  Audio& audio() override { return *audio_; }
  bool openURL(const std::string& url) override;
  // A terminate or interrupt signal came (see QuitSignals), the frame loop
  // saw the window close (requestQuit), or a close waits in SDL's queue.
  // Call it from the thread that made the window: it pumps SDL's events.
  bool quitRequested() const override;
  // The same, but for the look at SDL's queue: for the frame loop, which
  // has just taken every event from it.
  bool quitSeen() const;
  void requestQuit() { quit_ = true; }

  // The window drawn into (none for a backend that only measures). In full
  // screen the keyboard belongs to the game, so that the system's own
  // shortcuts (the Super key, Alt+Tab, a launcher's chords) do not take a
  // child out of it; leaving full screen gives the keyboard back.
  void setWindow(SDL_Window* window) { window_ = window; }
  bool hasWindow() const override { return window_ != nullptr; }
  void setFullscreen(bool on) override;
  bool fullscreen() const override;
  void lockFullscreen(bool locked) override { fullscreenLocked_ = locked; }
  bool fullscreenLocked() const { return fullscreenLocked_; }
  // Draws the list into a picture of the logical screen's own size and
  // reads area of it back.
  std::optional<std::string> snapshot(const DrawList& frame, const Bounds& area) override;

  // Draws a frame's list over the renderer's output: the list's
  // screen at its own shape, as large as fits and centred (fitScreen,
  // engine/screen.h), nothing drawn beyond it, the margins beside it in the
  // margin colour; entries as the list says, pictures through SDL_image,
  // texts through SDL_ttf, and shapes as SDL_Renderer geometry.
  // Pictures upright, mirrored or at a right angle are copied one to one
  // from a copy prepared at their pixel size, kept from the second draw in
  // a row at that size (before that, on the software renderer, a copy is
  // made for the one draw); other turns are stretched as they are drawn.
  // On SDL's software renderer, whose surface keeps its pixels, a frame
  // that changed in a few places (DrawList::changed) is drawn there alone,
  // each such rectangle of pixels on black with the entries that reach
  // into it, pixel for pixel as the whole frame would have it there; a
  // frame that changed everywhere or in most of the window, the first at
  // a size and any other renderer's frames are drawn whole. There a
  // see-through picture kept at its pixel size is copied in pieces (the
  // opaque ones unblended, the clear ones left out), and a tile with a
  // picture lying on it from one kept picture of the two. Entries of a
  // group drawn at whole pixels (Group::wholePixels) are moved by the
  // fraction that puts its origin on one, on every renderer.
  void draw(const DrawList& frame) override;
  // Puts the frame drawn last on screen: the rectangles drawn, when it was
  // drawn in part (SDL_UpdateWindowSurfaceRects), else all of it
  // (SDL_RenderPresent).
  void present();
  // On: every frame is drawn whole, cleared first, every shape through
  // SDL's triangles and every picture in one copy, the plain way the
  // shortcuts above must match pixel for pixel (for comparing with them).
  void setPlainDrawing(bool on);
  // Whether the last frame was drawn whole, and else the rectangles of
  // pixels it was drawn in.
  bool lastDrawnWhole() const;
  // Whether the last frame painted what was on screen already, and so was
  // not drawn (nor is it presented).
  bool lastDrewNothing() const;
  std::span<const SDL_Rect> lastAreas() const;
  // The part of the renderer's output that the window shows, from its top
  // left corner (nothing: all of it). Where the window system did not carry
  // out a full-screen request, SDL takes the screen's size for the window's
  // while the window keeps its own.
  void setShownSize(std::optional<std::pair<int, int>> pixels) { shown_ = pixels; }
  // The same on pixelW x pixelH pixels of the renderer.
  void draw(const DrawList& frame, int pixelW, int pixelH);
  // The colour of the margins beside the screen (black at first).
  void setMarginColor(Color c);
  // Pictures that no draw has met (drawn, held outside the window or
  // hidden) for three seconds are let go: those of a screen that was
  // left. So are decoded pixels that only prepared copies have needed
  // for three seconds (they are decoded again for a new size). draw()
  // does this too; call it while no frame is drawn.
  void releaseUnused();
  // Pictures asked for ahead are kept, once decoded, until drawn or until
  // another preload replaces them.
  void preload(const std::vector<Ahead>& pictures) override;
  // Decodes the next picture asked for ahead; false when none waits.
  bool decodeAhead() override;
  // Pictures decoded from before the backend was made (the first
  // screen's): the first frame that shows new pictures takes them.
  void expectPictures(std::unique_ptr<EarlyPictures> early);
  // The clock, in ms, that times releaseUnused (SDL's by default).
  void setClock(std::function<double()> ms);

  // Pictures decoded (one per image file in use), copies prepared at a
  // pixel size, and the bytes of pixels they hold; one texture per
  // distinct text.
  size_t imageTextureCount() const;
  size_t preparedTextureCount() const;
  size_t imageBytes() const;
  size_t textTextureCount() const;
  // How many times a text was broken into lines, to measure it or to make
  // its texture; drawing texts that have textures adds nothing.
  size_t textLayoutCount() const;
  // Pictures decoded ahead and not drawn yet.
  size_t heldAheadCount() const;

 private:
  struct Impl;
  std::unique_ptr<Audio> audio_;
  bool quit_ = false;
  SDL_Window* window_ = nullptr;
  bool fullscreenLocked_ = false;
  std::optional<std::pair<int, int>> shown_;
  Color margin_{0, 0, 0, 1};
  std::unique_ptr<Impl> impl_;
};

}  // namespace eng::sdl
