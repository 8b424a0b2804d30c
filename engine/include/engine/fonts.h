#pragma once
// The fonts by name, resolved to files once, when a backend is built.

#include <map>
#include <string>

#include "engine/geometry.h"
#include "engine/console.h"
#include "engine/resources.h"

namespace eng {

class FontTable {
 public:
  // Name -> full path of the font file.
  void set(const std::string& name, std::string file) { files_[name] = std::move(file); }
  // "" and "default" mean "Arial"; an unknown name falls back to "Arial".
  // Empty when no font at all could be found.
  std::string fileFor(const std::string& name) const;
  const std::map<std::string, std::string>& all() const { return files_; }

 private:
  std::map<std::string, std::string> files_;
};

// A text's size where there is no font to measure it with: about half an
// em a character and 1.2 em a line; in a box of boxWidth (when > 0), the
// box's width and as many lines as the characters need at that width.
Size roughTextSize(const std::string& text, double size, double boxWidth);

// The game's fonts from the resource folder ("Arial", "ArialBold",
// "CherryBomb"). The folder holds each as a file or, installed, as a link
// to Debian's file of that very font. A file that is missing (or a link
// leading anywhere else) falls back to a font the system has, with one
// console line naming the missing file.
FontTable standardFonts(const Resources& resources, const Console& console = {});

}  // namespace eng
