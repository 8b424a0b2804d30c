/*
 * Turns language settings into an ordered list of locale names and picks the first one the game
 * can speak. wishesFrom and wishesFromTags each produce such a list, from environment variables or
 * from browser tags. choose puts the game's own setting in front, expands each wish with
 * fallbacksOf and asks the caller which names are available. Nothing is stored between calls, and
 * the environment and the catalogues are reached only through the functions passed in.
 */
#include "utility/language.h"

#include <cctype>

namespace language {

namespace {

bool isCLocale(const std::string& name) {
  // "C.UTF-8" is the C locale too.
  const std::string base = name.substr(0, name.find('.'));
  return base == "C" || base == "POSIX";
}

}  // namespace

std::vector<std::string> wishesFrom(const std::function<const char*(const char*)>& getenv) {
  std::string locale;
  for (const char* var : {"LC_ALL", "LC_MESSAGES", "LANG"}) {
    const char* v = getenv(var);
    // A variable set to an empty string counts as unset, so an empty LC_ALL still lets LC_MESSAGES
    // or LANG decide.
    if (v && *v) {
      locale = v;
      break;
    }
  }
  std::vector<std::string> out;
  if (locale.empty() || isCLocale(locale)) return out;
  if (const char* list = getenv("LANGUAGE")) {
    std::string s = list;
    size_t at = 0;
    // With at equal to the size, one last pass finds an empty piece and moves at past the end,
    // which stops the loop; an empty list takes just that pass.
    while (at <= s.size()) {
      size_t end = s.find(':', at);
      if (end == std::string::npos) end = s.size();
      // Empty entries are dropped: "de::fr" gives "de" and "fr".
      if (end > at) out.push_back(s.substr(at, end - at));
      at = end + 1;
    }
  }
  out.push_back(locale);
  return out;
}

std::string fromLanguageTag(const std::string& tag) {
  // language[-script][-REGION]: the script is dropped except where it
  // names which Chinese ("zh-Hans" is mainland's, "zh-Hant" Taiwan's).
  std::vector<std::string> parts;
  size_t at = 0;
  while (at <= tag.size()) {
    size_t end = tag.find_first_of("-_", at);
    if (end == std::string::npos) end = tag.size();
    parts.push_back(tag.substr(at, end - at));
    at = end + 1;
  }
  if (parts.empty() || parts[0].empty()) return {};
  std::string lang;
  // The cast to unsigned char matters: tolower is undefined for a negative char, which a non-ASCII
  // byte can be.
  for (char c : parts[0]) lang += static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  std::string region, script;
  for (size_t i = 1; i < parts.size(); ++i) {
    const std::string& p = parts[i];
    // Parts are told apart by length, not position, and the first of each sort wins: "sr-Latn-RS"
    // gives "sr_RS" and "es-419" gives "es_419". Parts of other lengths are ignored.
    if (p.size() == 4 && script.empty()) {
      script = p;
    } else if ((p.size() == 2 || (p.size() == 3 && std::isdigit(static_cast<unsigned char>(p[0])))) && region.empty()) {
      for (char c : p) region += static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    }
  }
  // A region in the tag outranks the script: "zh-Hant-HK" stays "zh_HK", while "zh-Hant" becomes
  // "zh_TW" and plain "zh" stays "zh".
  if (lang == "zh" && region.empty()) {
    std::string s;
    for (char c : script) s += static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    if (s == "hans") region = "CN";
    if (s == "hant") region = "TW";
  }
  return region.empty() ? lang : lang + "_" + region;
}

std::vector<std::string> wishesFromTags(const std::string& tags) {
  std::vector<std::string> out;
  size_t at = 0;
  while (at <= tags.size()) {
    size_t end = tags.find(',', at);
    if (end == std::string::npos) end = tags.size();
    const std::string name = fromLanguageTag(tags.substr(at, end - at));
    if (!name.empty()) out.push_back(name);
    at = end + 1;
  }
  return out;
}

std::vector<std::string> fallbacksOf(const std::string& wish) {
  std::string name = wish, modifier;
  // The modifier is cut off first, keeping its "@", because it stands after the encoding that the
  // next cut throws away.
  if (const size_t at = name.find('@'); at != std::string::npos) {
    modifier = name.substr(at);
    name = name.substr(0, at);
  }
  name = name.substr(0, name.find('.'));
  const std::string lang = name.substr(0, name.find('_'));
  std::vector<std::string> out;
  auto add = [&](const std::string& s) {
    // Comparing with the last name alone is enough, since equal names come in pairs: for "de@x"
    // both modifier names are "de@x" and both plain ones "de", which leaves two entries.
    if (!s.empty() && (out.empty() || out.back() != s)) out.push_back(s);
  };
  if (!modifier.empty()) {
    add(name + modifier);
    add(lang + modifier);
  }
  add(name);
  add(lang);
  return out;
}

std::string choose(const std::string& setting, const std::vector<std::string>& systemWishes,
                   const std::function<bool(const std::string&)>& available) {
  std::vector<std::string> wishes;
  if (!setting.empty()) wishes.push_back(setting);
  wishes.insert(wishes.end(), systemWishes.begin(), systemWishes.end());
  for (const std::string& wish : wishes) {
    // Ends the whole search, so wishes listed after a "C" are not tried.
    if (isCLocale(wish)) return {};
    for (const std::string& name : fallbacksOf(wish)) {
      if (available(name)) return name;
      // English needs no catalogue: "en_GB" ends here, "en@pseudo" has one.
      if (name == "en") return {};
    }
  }
  return {};
}

}  // namespace language
