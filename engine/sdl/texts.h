#pragma once
// Texts through SDL_ttf: fonts by name, texts broken into lines, and one
// texture per distinct text at the window's scale.

#include <SDL.h>
#include <SDL_ttf.h>

#include <map>
#include <optional>
#include <set>
#include <string>
#include <string_view>
#include <tuple>
#include <utility>
#include <vector>

#include "engine/draw_list.h"
#include "engine/fonts.h"
#include "engine/console.h"

namespace eng::sdl {

class Texts {
 public:
  // What a text's texture shows: its lines, rendered white (the entry's
  // colour is laid on when it is drawn), at the point size of the window's
  // scale; the lines are those measured at the text's own size, so that
  // the picture breaks where the measure did.
  struct Texture {
    SDL_Texture* texture = nullptr;
    int w = 0, h = 0;
    double layoutHeight = 0;  // of the lines, at the text's own size
    long lastUsed = 0;
  };

  // renderer may be null for texts that are only measured. Faults go to
  // console.
  Texts(SDL_Renderer* renderer, FontTable fonts, const Console& console);
  ~Texts();
  Texts(const Texts&) = delete;
  Texts& operator=(const Texts&) = delete;

  // One line, or the lines wrapped in a box of boxWidth (as wide as the box
  // or its widest line); nothing when the font cannot be had.
  std::optional<Size> measure(const std::string& text, const std::string& font, double size, double boxWidth);
  // The texture showing a text entry as it now is (null when it cannot be
  // drawn), made on the first frame that draws it.
  const Texture* texture(const DrawEntry& e, long frame);
  // The texture of a text entry counts as drawn now (the entry stays on
  // screen where this frame does not draw it again).
  void keep(const DrawEntry& e, long frame);
  // Texts are rendered at this many pixels a unit; a new scale renders
  // every text afresh.
  void setScale(double pixelsPerUnit);
  // The language the texts are in: where two fonts of a chain could draw a
  // text, the one for that language's writing (FontTable::chainFor).
  void setLanguage(const std::string& language);
  // Texts not drawn for ten seconds give their textures back once many
  // have piled up.
  void trim(long frame);

  size_t textureCount() const;
  size_t layoutCount() const { return layouts_; }

 private:
  // Lines of a text as laid out in one font: split at line breaks and, in
  // a box, wrapped at spaces so that no line is wider than the box (a word
  // wider than the box keeps a line of its own).
  struct Layout {
    std::vector<std::string> lines;
    int width = 0;   // the widest line, in the font's pixels
    int height = 0;  // of all the lines
  };

  // A text's texture is found by what it shows: its characters, its
  // font's name, the point size it is rendered at and the sizes it was laid
  // out for. Looking one up with a KeyView copies nothing.
  struct Key {
    std::string text, font;
    int pt;
    long size, box;  // font size and box width, in thousandths of a unit
  };
  struct KeyView {
    std::string_view text, font;
    int pt;
    long size, box;
  };
  struct KeyLess {
    using is_transparent = void;
    template <class K>
    static auto tied(const K& k) {
      return std::make_tuple(k.pt, k.size, k.box, std::string_view(k.font), std::string_view(k.text));
    }
    template <class A, class B>
    bool operator()(const A& a, const B& b) const {
      return tied(a) < tied(b);
    }
  };

  TTF_Font* font(const std::string& name, int pt);
  // The font of a name's chain that draws text, ready to shape its script.
  TTF_Font* font(const std::string& name, const std::string& text, int pt);
  TTF_Font* open(const std::string& file, int pt);
  std::string chooseFile(const std::string& name, const std::string& text, int pt);
  Layout layout(TTF_Font* f, const std::string& text, double boxWidth);
  Texture render(const DrawEntry& e, int pt);
  void clear();

  SDL_Renderer* renderer_;
  FontTable fontTable_;
  const Console& console_;
  // Fonts by file and point size.
  std::map<std::pair<std::string, int>, TTF_Font*> fonts_;
  std::set<std::string> badFonts_, unknownNames_, namesWithoutFile_;  // reported once
  std::map<Key, Texture, KeyLess> textures_;
  std::string language_;
  // The file each text of each font name is drawn in ("" for the name's
  // own), chosen once.
  std::map<std::pair<std::string, std::string>, std::string> chosen_;
  double scale_ = 0;
  size_t layouts_ = 0;
};

}  // namespace eng::sdl
