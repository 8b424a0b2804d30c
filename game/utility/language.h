#pragma once
// Which language the game speaks: a grown-up's choice (the setting
// "language") if the game has it, else the system's wishes, read as gettext
// reads them, each tried with gettext's fallbacks ("pt_BR.UTF-8" finds
// "pt_BR", else "pt"; "es_MX" finds "es"). English is the game's own
// language: a wish for English, for "C" or "POSIX", or no wish the game can
// meet, gives English. The process's locale is never consulted, so a
// language works on a machine that has not generated its locale.

#include <functional>
#include <string>
#include <vector>

namespace language {

// The system's wishes in order, from the environment as gettext reads it:
// LANGUAGE (a list separated by ':') first, then the first of LC_ALL,
// LC_MESSAGES and LANG that is set. LANGUAGE counts only when that locale
// is set and is not "C" or "POSIX", as in gettext.
std::vector<std::string> wishesFrom(const std::function<const char*(const char*)>& getenv);

// A browser's languages ("pt-BR", "zh-Hans-CN") in the form of locale
// names ("pt_BR", "zh_CN").
std::string fromLanguageTag(const std::string& tag);

// A browser's list of languages ("es-MX,es,en", as the page hands over
// navigator.languages) as wishes.
std::vector<std::string> wishesFromTags(const std::string& tags);

// The names to try for one wish, most specific first, as gettext does:
// "pt_BR.UTF-8@x" gives "pt_BR@x", "pt@x", "pt_BR", "pt".
std::vector<std::string> fallbacksOf(const std::string& wish);

// The language to speak: the first of the setting and then the system's
// wishes that has a catalogue (available says whether one does) or asks
// for English; "" for English.
std::string choose(const std::string& setting, const std::vector<std::string>& systemWishes,
                   const std::function<bool(const std::string&)>& available);

}  // namespace language
