#pragma once
// The words the game shows, in the player's language: a reader of gettext's
// compiled message catalogues (.mo files, made from po/ by msgfmt at build
// time) and the lookups the code calls. English is the source: a text that
// a catalogue lacks is shown as written in the code, and an empty catalogue
// is English. Nothing here reads or sets the process's locale: the game
// object owns its catalogue and hands it to whoever shows words.

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "engine/console.h"

namespace eng {
class Resources;
}

// Marks a text for the catalogues' template (po/) where it is written, for
// a lookup made elsewhere: N_("text"), NC_("context", "text"). The lookups
// themselves (tr) are found by their name.
#define N_(text) text
#define NC_(context, text) text

namespace catalogue {

// The message domain: resources/locale/LANG/LC_MESSAGES/whirlyshake.mo.
inline constexpr const char* kDomain = "whirlyshake";
// A catalogue file larger than this is not ours.
inline constexpr std::size_t kMaxBytes = 4 * 1024 * 1024;

// The relative path of a language's catalogue in the resource folder.
std::string pathFor(const std::string& language);

// A plural rule as a catalogue's header gives it ("nplurals=3; plural=
// n==1 ? 0 : ..."): the C expression gettext uses, evaluated for n.
class PluralRule {
 public:
  // English's rule: one form for 1, another for everything else.
  PluralRule();
  // Nothing for a rule that cannot be read.
  static std::optional<PluralRule> parse(std::string_view header);
  // The form for n, always below count().
  unsigned long formFor(unsigned long n) const;
  unsigned long count() const { return count_; }
  // A node of the rule's expression.
  struct Node;

 private:
  unsigned long count_ = 2;
  std::shared_ptr<const Node> expr_;
};

class Catalogue {
 public:
  // English: every lookup gives its source text back.
  Catalogue() = default;
  // Reads a compiled catalogue; nothing, with problem set, for bytes that
  // are not one.
  static std::optional<Catalogue> fromBytes(std::string_view bytes, std::string language, std::string& problem);

  // The language of the catalogue ("es", "pt_BR"); "" for English.
  const std::string& language() const { return language_; }
  std::size_t size() const { return messages_.size(); }

  // The translation of text, or text itself.
  std::string tr(std::string_view text) const;
  // The same in a context ("number" for the number words).
  std::string tr(std::string_view context, std::string_view text) const;
  // The form of singular/plural for n, by the catalogue's plural rule.
  std::string trn(std::string_view singular, std::string_view plural, unsigned long n) const;

 private:
  const std::string* find(const std::string& key) const;
  std::string language_;
  // Source (with its context before a \x04, as msgfmt writes it) ->
  // translations, the plural forms separated by \0.
  std::unordered_map<std::string, std::string> messages_;
  PluralRule plural_;
};

// The catalogue of language from the resource folder: English (empty) for
// "" and for a file that is missing; a broken file costs one console line
// and gives English too.
Catalogue load(const eng::Resources& resources, const std::string& language, const eng::Console& console);

// printf's positional and plain string conversions, as catalogues carry
// them: "%1$s", "%2$s", "%s" take the arguments, "%%" is a percent sign.
// A conversion without an argument is left out.
std::string format(std::string_view pattern, const std::vector<std::string>& args);

}  // namespace catalogue
