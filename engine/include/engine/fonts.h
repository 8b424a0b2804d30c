#pragma once
// The fonts by name, resolved to files once, when a backend is built.

#include <map>
#include <string>
#include <string_view>
#include <vector>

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

  // A further file for the characters that a name's own file lacks (other
  // scripts); language ("ja", "zh"; "" for any) says whose writing it is
  // drawn for, where two files cover the same characters in their own
  // ways (the Chinese and the Japanese forms of one character).
  void addFallback(const std::string& name, std::string file, std::string language = "");
  // The files to try for a text in a name's font, in order: its own file,
  // then the fallbacks of the preferred language (whose language is
  // preferredLanguage or its first part: "zh_CN" prefers "zh_CN" and "zh"),
  // then the rest. Empty when no font at all could be found.
  std::vector<std::string> chainFor(const std::string& name, const std::string& preferredLanguage = "") const;

 private:
  struct Fallback {
    std::string file, language;
  };
  std::map<std::string, std::string> files_;
  std::map<std::string, std::vector<Fallback>> fallbacks_;
};

// A text's size where there is no font to measure it with: about half an
// em a character and 1.2 em a line; in a box of boxWidth (when > 0), the
// box's width and as many lines as the characters need at that width.
Size roughTextSize(const std::string& text, double size, double boxWidth);

// What shaping a text takes: the script of its letters (ISO 15924, as
// HarfBuzz names them: "Arab", "Deva", "Hani"; "" for Latin, Cyrillic and
// anything else that needs no script of its own) and whether it is written
// right to left. The first letter of a script of its own decides.
struct TextScript {
  std::string script;
  bool rightToLeft = false;
  bool operator==(const TextScript&) const = default;
};
TextScript scriptOf(std::string_view utf8);

// The code points of UTF-8 text; a broken sequence is U+FFFD.
std::vector<char32_t> codePoints(std::string_view utf8);

// The game's fonts from the resource folder ("Arial", "ArialBold",
// "CherryBomb"), each with the fallbacks of the folder for the scripts it
// lacks (Cyrillic for the title font; Arabic, Devanagari, Chinese and
// Japanese for all three; a fallback the folder lacks is left out). The
// folder holds each as a file or, installed, as a link to Debian's file of
// that very font. A file that is missing (or a link leading anywhere else)
// falls back to a font the system has, with one console line naming the
// missing file.
FontTable standardFonts(const Resources& resources, const Console& console = {});

}  // namespace eng
