// The message catalogues: the reader of compiled catalogues, plural rules,
// the conversions of translated sentences, the choice of language from the
// setting and the environment, and the game speaking the chosen language.
#include "utility/catalogue.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <map>
#include <set>

#include "engine/random.h"
#include "engine/resources.h"
#include "game_fixture.h"
#include "gameplay/numberWords.h"
#include "gameplay/parentalGate.h"
#include "scenes/scene_mix.h"
#include "utility/language.h"

namespace {

namespace fs = std::filesystem;

// A compiled catalogue as msgfmt writes one (without its hash table, which
// readers may ignore): the header, then the messages sorted by source.
std::string moFile(std::map<std::string, std::string> messages, const std::string& pluralForms = "",
                   bool bigEndian = false) {
  // The header entry has the empty string as its source. It goes in before the messages are
  // counted, and the map sorts it ahead of the rest, so it is entry 0 of both tables. A caller's
  // own "" entry would be overwritten here.
  messages[""] = "Content-Type: text/plain; charset=UTF-8\n" +
                 (pluralForms.empty() ? std::string() : "Plural-Forms: " + pluralForms + "\n");
  const uint32_t n = static_cast<uint32_t>(messages.size());
  std::string out;
  // Appends one 32-bit word in the byte order asked for. Little endian sends the lowest byte
  // first, so 0x950412de becomes de 12 04 95; big endian sends 95 04 12 de.
  auto u32 = [&](uint32_t v) {
    for (int i = 0; i < 4; ++i) out += static_cast<char>(bigEndian ? v >> (24 - 8 * i) : v >> (8 * i));
  };
  // The header is seven words, 28 bytes, and a table entry is two words, 8 bytes. With one message
  // besides the header entry, n is 2: the sources' table starts at 28, the translations' at 44 and
  // the strings at 60.
  const uint32_t origTable = 28, transTable = origTable + 8 * n;
  uint32_t strings = transTable + 8 * n;
  // The magic number goes out in the file's own byte order, which is how a reader learns the order
  // of the words after it. The next word is the revision, here 0.
  u32(0x950412de);
  u32(0);
  u32(n);
  u32(origTable);
  u32(transTable);
  // The size and the offset of the hash table, both 0 because there is none.
  u32(0);
  u32(0);
  std::string blob;
  std::vector<std::pair<uint32_t, uint32_t>> orig, trans;
  // The sources go into the blob first, then the translations. Both loops walk the same map, so
  // entry i of one table belongs to entry i of the other.
  for (auto& [k, v] : messages) {
    // The offset counts from the start of the file and is taken before the text is appended. The
    // length leaves out the closing NUL but counts the NUL inside a plural's pair of forms.
    orig.push_back({static_cast<uint32_t>(k.size()), strings + static_cast<uint32_t>(blob.size())});
    blob += k + '\0';
  }
  for (auto& [k, v] : messages) {
    trans.push_back({static_cast<uint32_t>(v.size()), strings + static_cast<uint32_t>(blob.size())});
    blob += v + '\0';
  }
  // The tables can only be written now, when the place of every string is known; the blob follows
  // them, as the offsets assume.
  for (auto& [len, off] : orig) u32(len), u32(off);
  for (auto& [len, off] : trans) u32(len), u32(off);
  return out + blob;
}

// Reads bytes that must be a good catalogue. If they are refused, the expectation reports the
// problem and an empty catalogue is returned, so the caller's lookups still run instead of reading
// an empty optional.
catalogue::Catalogue read(const std::string& bytes) {
  std::string problem;
  auto c = catalogue::Catalogue::fromBytes(bytes, "xx", problem);
  EXPECT_TRUE(c) << problem;
  return c.value_or(catalogue::Catalogue{});
}

TEST(CatalogueTest, LooksUpTextsContextsAndPluralsAndFallsBackToTheSource) {
  // The same lookups have to hold in both byte orders.
  for (bool bigEndian : {false, true}) {
    // A context is joined to its source by the byte 4, and a plural's forms are joined by NUL. The
    // NUL is added as a character because a std::string made from a plain literal would stop at
    // it.
    const auto c = read(moFile({{"Clear", "Borrar"},
                                {std::string("number\x04") + "seven", "siete"},
                                {std::string("one cup") + '\0' + "%s cups", std::string("un vaso") + '\0' + "%s vasos"},
                                {"Untranslated", ""},
                                {std::string("one fork") + '\0' + "%s forks", ""}},
                               "nplurals=2; plural=(n != 1);", bigEndian));
    EXPECT_EQ(c.tr("Clear"), "Borrar");
    EXPECT_EQ(c.tr("number", "seven"), "siete");
    EXPECT_EQ(c.tr("seven"), "seven") << "a context is part of the key";
    EXPECT_EQ(c.tr("other", "seven"), "seven");
    EXPECT_EQ(c.tr("Missing"), "Missing");
    EXPECT_EQ(c.tr("Untranslated"), "Untranslated") << "an empty translation is none";
    // For n = 1 the rule n != 1 gives form 0, for n = 5 it gives form 1. The %s is still there
    // afterwards: trn picks the sentence and leaves filling it to format.
    EXPECT_EQ(c.trn("one cup", "%s cups", 1), "un vaso");
    EXPECT_EQ(c.trn("one cup", "%s cups", 5), "%s vasos");
    // With an empty translation the source's own two forms are used: the singular for 1, the
    // plural otherwise.
    EXPECT_EQ(c.trn("one fork", "%s forks", 5), "%s forks");
    EXPECT_EQ(c.trn("one fork", "%s forks", 1), "one fork");
  }
  // A catalogue made without a file has no messages and no rule of its own, so it answers with the
  // source; 0 takes the plural.
  const catalogue::Catalogue english;
  EXPECT_EQ(english.tr("Clear"), "Clear");
  EXPECT_EQ(english.trn("one cup", "%s cups", 0), "%s cups");
}

TEST(CatalogueTest, RefusesWhatIsNotACatalogue) {
  const std::string good = moFile({{"Clear", "Borrar"}});
  // Gives a copy of the good file with the word at byte `at` replaced. It writes little endian,
  // which is the order moFile used for that file.
  auto withWord = [&](size_t at, uint32_t v) {
    std::string b = good;
    for (int i = 0; i < 4; ++i) b[at + i] = static_cast<char>(v >> (8 * i));
    return b;
  };
  // The offsets follow moFile's header: 4 is the revision, with the major number in its upper
  // half, 8 the count and 12 the offset of the sources' table. 28 + 8 is the length of the second
  // source, "Clear", since the header's empty source comes first. Cutting four bytes off the end
  // takes "rar" and the NUL from "Borrar".
  const struct {
    const char* what;
    std::string bytes;
  } cases[] = {
      {"nothing", ""},
      {"a text file", "msgid \"Clear\"\nmsgstr \"Borrar\"\n"},
      {"cut inside its header", good.substr(0, 20)},
      {"cut inside its strings", good.substr(0, good.size() - 4)},
      {"a count far beyond the file", withWord(8, 0x7fffffff)},
      {"a table beyond the file", withWord(12, 0xfffffff0)},
      {"a string running past the end", withWord(28 + 8, 0xffffff)},
      {"an unknown major revision", withWord(4, 0x00020000)},
      {"a plural rule that cannot be read", moFile({{"a", "b"}}, "nplurals=2; plural=(n != ;")},
      {"too many plural forms", moFile({{"a", "b"}}, "nplurals=1000; plural=n;")},
      {"larger than any catalogue", std::string(catalogue::kMaxBytes + 1, '\0')},
  };
  for (const auto& c : cases) {
    // A fresh string for each case, so that a message left by the case before cannot pass for this
    // one's.
    std::string problem;
    EXPECT_FALSE(catalogue::Catalogue::fromBytes(c.bytes, "xx", problem)) << c.what;
    EXPECT_FALSE(problem.empty()) << c.what;
  }
}

TEST(CatalogueTest, PluralRulesPickEachLanguagesForms) {
  const struct {
    const char* language;
    const char* rule;
    std::map<unsigned long, unsigned long> forms;  // n -> form
  } cases[] = {
      {"English", "nplurals=2; plural=(n != 1);", {{0, 1}, {1, 0}, {2, 1}, {21, 1}}},
      {"French", "nplurals=2; plural=(n > 1);", {{0, 0}, {1, 0}, {2, 1}}},
      {"Japanese", "nplurals=1; plural=0;", {{0, 0}, {1, 0}, {7, 0}}},
      {"Russian",
       "nplurals=3; plural=(n%10==1 && n%100!=11 ? 0 : n%10>=2 && n%10<=4 && (n%100<10 || n%100>=20) ? 1 : 2);",
       {{1, 0}, {21, 0}, {11, 2}, {2, 1}, {24, 1}, {12, 2}, {5, 2}, {111, 2}, {101, 0}}},
      {"Polish", "nplurals=3; plural=(n==1 ? 0 : n%10>=2 && n%10<=4 && (n%100<10 || n%100>=20) ? 1 : 2);",
       {{1, 0}, {21, 2}, {22, 1}, {12, 2}, {5, 2}}},
      {"Arabic",
       "nplurals=6; plural=n==0 ? 0 : n==1 ? 1 : n==2 ? 2 : n%100>=3 && n%100<=10 ? 3 : n%100>=11 ? 4 : 5;",
       {{0, 0}, {1, 1}, {2, 2}, {3, 3}, {10, 3}, {11, 4}, {99, 4}, {100, 5}, {102, 5}, {103, 3}}},
      {"a rule with ! and arithmetic", "nplurals=3; plural=!(n - 1) ? 0 : (n * 2 / 2) % 7 == 0 ? 1 : 2;",
       {{1, 0}, {7, 1}, {14, 1}, {8, 2}, {0, 1}}},
  };
  // Russian shows why the tests on n%100 matter: 21 ends in 1 and takes form 0, while 111 also
  // ends in 1 but has 11 as its remainder by 100, fails the first two conditions and takes form 2.
  // In the Arabic rule 102 leaves 2, which is neither 3 to 10 nor 11 and more, so it falls through
  // to form 5.
  for (const auto& c : cases) {
    auto rule = catalogue::PluralRule::parse(c.rule);
    // An assertion, not an expectation, because the next line dereferences the rule.
    ASSERT_TRUE(rule) << c.language;
    for (auto [n, form] : c.forms) EXPECT_EQ(rule->formFor(n), form) << c.language << " n=" << n;
  }
  // A form the rule names beyond its count is the first form; a division
  // by zero is 0, not a crash.
  EXPECT_EQ(catalogue::PluralRule::parse("nplurals=2; plural=n;")->formFor(5), 0u);
  // Both divisors are n - n, which is 0, so each half counts as 0 and the sum picks form 0.
  EXPECT_EQ(catalogue::PluralRule::parse("nplurals=2; plural=1 / (n - n) + 1 % (n - n);")->formFor(3), 0u);
  // In turn: nothing at all, no count, a count of zero, an open bracket, half a conditional,
  // something left over after the expression, and a number too large to hold.
  for (const char* bad : {"", "plural=n;", "nplurals=0; plural=0;", "nplurals=2; plural=(n;", "nplurals=2; plural=n ?;",
                          "nplurals=2; plural=n x;", "nplurals=2; plural=99999999999999999999999;"})
    EXPECT_FALSE(catalogue::PluralRule::parse(bad)) << bad;
  // The brackets match, so only their depth of 5000 can be the reason for the refusal. Without a
  // limit, a parser that calls itself for each bracket could run out of stack.
  EXPECT_FALSE(catalogue::PluralRule::parse("nplurals=2; plural=" + std::string(5000, '(') + "n" +
                                            std::string(5000, ')') + ";"))
      << "nesting is bounded";
}

TEST(CatalogueTest, FormatPutsTheArgumentsWhereTheSentenceSays) {
  const struct {
    const char* pattern;
    const char* result;
  } cases[] = {
      {"What is %1$s plus %2$s?", "What is A plus B?"},
      {"%2$s, then %1$s", "B, then A"},
      {"%s and %s", "A and B"},
      {"100%% %1$s", "100% A"},
      {"%3$s left out", " left out"},
      {"a lone % stays", "a lone % stays"},
      {"ends in %", "ends in %"},
      {"%d is no string", "%d is no string"},
  };
  // Each pattern gets the same two arguments. Plain %s takes them in turn and %2$s takes the
  // second wherever it stands; %3$s has no argument and leaves nothing, %% gives one percent sign,
  // and any other % is kept as it is.
  for (const auto& c : cases) EXPECT_EQ(catalogue::format(c.pattern, {"A", "B"}), c.result) << c.pattern;
}

// ---- the choice of language ---------------------------------------------------

TEST(LanguageTest, WishesAreReadAsGettextReadsTheEnvironment) {
  // The locale is the first of LC_ALL, LC_MESSAGES and LANG that is not empty. LANGUAGE is a list
  // split at colons, its empty parts dropped, that goes ahead of the locale, but it counts only
  // when there is a locale other than C or POSIX.
  const struct {
    const char* what;
    std::map<std::string, std::string> env;
    std::vector<std::string> wishes;
  } cases[] = {
      {"nothing set", {}, {}},
      {"LANG alone", {{"LANG", "es_MX.UTF-8"}}, {"es_MX.UTF-8"}},
      {"LC_MESSAGES before LANG", {{"LANG", "de_DE"}, {"LC_MESSAGES", "fr_FR"}}, {"fr_FR"}},
      {"LC_ALL before both", {{"LANG", "de_DE"}, {"LC_MESSAGES", "fr_FR"}, {"LC_ALL", "ja_JP.UTF-8"}}, {"ja_JP.UTF-8"}},
      {"an empty LC_ALL is not set", {{"LC_ALL", ""}, {"LANG", "it_IT"}}, {"it_IT"}},
      {"LANGUAGE first", {{"LANGUAGE", "pt_BR:pt::en"}, {"LANG", "es_ES.UTF-8"}}, {"pt_BR", "pt", "en", "es_ES.UTF-8"}},
      {"LANGUAGE ignored in the C locale", {{"LANGUAGE", "fr"}, {"LANG", "C"}}, {}},
      {"LANGUAGE ignored in C.UTF-8", {{"LANGUAGE", "fr"}, {"LC_ALL", "C.UTF-8"}}, {}},
      {"LANGUAGE ignored with no locale", {{"LANGUAGE", "fr"}}, {}},
      {"POSIX", {{"LANG", "POSIX"}}, {}},
  };
  for (const auto& c : cases) {
    auto env = c.env;
    // Stands in for getenv: null means the variable is not set, which differs from an empty value.
    // The pointer leads into the map's own string, so the map has to outlive the call.
    auto got = language::wishesFrom([&](const char* name) -> const char* {
      auto it = env.find(name);
      return it == env.end() ? nullptr : it->second.c_str();
    });
    EXPECT_EQ(got, c.wishes) << c.what;
  }
}

TEST(LanguageTest, EachWishIsTriedFromMostToLeastSpecific) {
  // The encoding is dropped, since it plays no part in the name of a catalogue.
  EXPECT_EQ(language::fallbacksOf("pt_BR.UTF-8"), (std::vector<std::string>{"pt_BR", "pt"}));
  // A modifier outweighs the region: both names with @latin come before the two without it.
  EXPECT_EQ(language::fallbacksOf("sr_RS.UTF-8@latin"),
            (std::vector<std::string>{"sr_RS@latin", "sr@latin", "sr_RS", "sr"}));
  EXPECT_EQ(language::fallbacksOf("de"), (std::vector<std::string>{"de"}));
  EXPECT_EQ(language::fallbacksOf("en@pseudo"), (std::vector<std::string>{"en@pseudo", "en"}));
}

TEST(LanguageTest, ChoosesTheFirstWishThatHasACatalogueOrIsEnglish) {
  const std::set<std::string> shipped = {"es", "fr", "pt_BR", "zh_CN", "ar", "en@pseudo"};
  // The choice asks this function instead of looking for files, so the test needs no catalogues on
  // disk.
  auto available = [&](const std::string& l) { return shipped.count(l) > 0; };
  // An empty result means English, which needs no catalogue. For pt_PT then fr_CA, neither pt_PT
  // nor pt is shipped, fr_CA is not either, and fr is taken. A wish for English or C ends the
  // search, so the es after it is not reached. A setting that is not shipped, such as de, gives
  // way to the wishes.
  const struct {
    const char* setting;
    std::vector<std::string> wishes;
    const char* chosen;
  } cases[] = {
      {"", {}, ""},
      {"", {"es_MX.UTF-8"}, "es"},
      {"", {"pt_BR.UTF-8"}, "pt_BR"},
      {"", {"pt_PT.UTF-8", "fr_CA"}, "fr"},
      {"", {"zh_TW.UTF-8"}, ""},
      {"", {"zh_CN.GB2312"}, "zh_CN"},
      {"", {"de_DE.UTF-8", "ar_EG"}, "ar"},
      {"", {"en_GB.UTF-8", "es"}, ""},
      {"", {"C", "es"}, ""},
      {"", {"en@pseudo"}, "en@pseudo"},
      {"", {"xx", "yy_ZZ"}, ""},
      {"fr", {"es_ES.UTF-8"}, "fr"},
      {"de", {"es_ES.UTF-8"}, "es"},
      {"en", {"es_ES.UTF-8"}, ""},
  };
  for (const auto& c : cases) {
    // Joined only for the message of a failing case.
    std::string wishes;
    for (auto& w : c.wishes) wishes += w + " ";
    EXPECT_EQ(language::choose(c.setting, c.wishes, available), c.chosen)
        << "setting \"" << c.setting << "\", wishes " << wishes;
  }
}

TEST(LanguageTest, ABrowsersLanguagesBecomeLocaleNames) {
  const struct {
    const char* tag;
    const char* name;
  } cases[] = {
      {"es-MX", "es_MX"}, {"pt-BR", "pt_BR"}, {"fr", "fr"}, {"zh-Hans", "zh_CN"}, {"zh-Hant-TW", "zh_TW"},
      {"zh-Hans-SG", "zh_SG"}, {"EN-us", "en_US"}, {"es-419", "es_419"}, {"", ""},
  };
  // A script without a region gets one, as zh-Hans becomes zh_CN, but a region that is given wins:
  // zh-Hans-SG becomes zh_SG. Upper and lower case are put right, and a region in digits is kept.
  for (const auto& c : cases) EXPECT_EQ(language::fromLanguageTag(c.tag), c.name) << c.tag;
  EXPECT_EQ(language::wishesFromTags("es-MX,es,,en"), (std::vector<std::string>{"es_MX", "es", "en"}));
  EXPECT_TRUE(language::wishesFromTags("").empty());
}

// ---- the game in a language ------------------------------------------------------

long countLines(const eng::headless::Driver& d, const std::string& line) {
  // Counts whole lines that are equal to this one; a line that merely contains it does not count.
  return std::count(d.console().begin(), d.console().end(), line);
}

game::StartOptions speaking(std::vector<std::string> wishes, std::string setting = "") {
  game::StartOptions o;
  o.systemLanguages = std::move(wishes);
  o.language = std::move(setting);
  return o;
}

TEST(GameLanguageTest, TheGameSpeaksTheSystemsLanguageUnlessAGrownUpChoseAnother) {
  const struct {
    const char* what;
    game::StartOptions options;
    const char* language;
    const char* clear;
  } cases[] = {
      {"no wish", speaking({}), "en", "Clear"},
      {"the system's", speaking({"es_MX.UTF-8"}), "es", "Borrar"},
      {"the setting first", speaking({"es_MX.UTF-8"}, "de"), "de", "Löschen"},
      {"a region's own", speaking({"pt_BR.UTF-8"}), "pt_BR", "Apagar"},
      {"a language the game lacks", speaking({"sv_SE.UTF-8"}), "en", "Clear"},
  };
  for (const auto& c : cases) {
    testutil::Game g(WS_RESOURCE_DIR, c.options);
    // The catalogue's language is empty when the game speaks English; the table writes that as
    // "en", the name the console line uses.
    EXPECT_EQ(g.game->catalogue().language().empty() ? "en" : g.game->catalogue().language(), c.language) << c.what;
    EXPECT_EQ(g.game->tr("Clear"), c.clear) << c.what;
    EXPECT_EQ(countLines(g.driver, std::string("language ") + c.language), 1) << c.what;
  }
}

TEST(GameLanguageTest, AMissingOrBrokenCatalogueCostsOneLineAndTheGameSpeaksEnglish) {
  testutil::ScratchResources scratch;
  const fs::path es = fs::path(scratch.path()) / catalogue::pathFor("es");
  // The folder has to be there first, because opening a file for writing does not create it.
  fs::create_directories(es.parent_path());
  // The source form of a catalogue under the name of a compiled one. The stream is a temporary and
  // closes at the end of this statement, so the text is on disk before the game starts.
  std::ofstream(es) << "msgid \"Clear\"\nmsgstr \"Borrar\"\n";
  testutil::Game g(scratch.path(), speaking({"es_ES.UTF-8"}));
  EXPECT_EQ(g.game->tr("Clear"), "Clear");
  EXPECT_EQ(countLines(g.driver, "locale/es/LC_MESSAGES/whirlyshake.mo: not a compiled message catalogue; the game "
                                "speaks English"),
            1);
  eng::Resources files;
  files.setResourceDir(scratch.path());
  std::vector<std::string> lines;
  // The other half of the test: no file for fr at all, loaded without a game. The console passes
  // its lines to the vector, which must then hold exactly the one.
  const auto none = catalogue::load(files, "fr", eng::Console([&](const std::string& l) { lines.push_back(l); }));
  EXPECT_EQ(none.size(), 0u);
  EXPECT_EQ(lines, (std::vector<std::string>{"no catalogue for fr - the game speaks English"}));
}

// The grown-ups check asks in the language's own number words and sentence.
TEST(GameLanguageTest, TheGrownUpsCheckAsksInTheLanguagesWords) {
  eng::Resources files;
  files.setResourceDir(WS_RESOURCE_DIR);
  const auto es = catalogue::load(files, "es", eng::Console());
  const auto de = catalogue::load(files, "de", eng::Console());
  const auto ja = catalogue::load(files, "ja", eng::Console());
  const auto fr = catalogue::load(files, "fr", eng::Console());
  EXPECT_EQ(numberWords::inWords(es, 36), "treinta y seis");
  EXPECT_EQ(numberWords::inWords(de, 36), "sechsunddreißig");
  EXPECT_EQ(numberWords::inWords(fr, 71), "soixante et onze");
  EXPECT_EQ(numberWords::inWords(ja, 36), "三十六");
  // Past the numbers that have words, the digits are given instead.
  EXPECT_EQ(numberWords::inWords(es, 100), "100");
  EXPECT_EQ(catalogue::format(es.tr("What is %1$s plus %2$s?"), {"siete", "ocho"}), "¿Cuánto es siete más ocho?");
  // The order is the language's: Turkish puts the question word last.
  const auto tr = catalogue::load(files, "tr", eng::Console());
  EXPECT_EQ(catalogue::format(tr.tr("What is %1$s minus %2$s?"), {"yirmi", "iki"}), "yirmi eksi iki kaç eder?");

  // Drawn from the same generator, a question says the same sum in every
  // language: its answer does not depend on the words.
  for (uint32_t seed = 1; seed <= 20; ++seed) {
    // Two generators with the same seed, because making a question draws from its generator; with
    // a shared one the second question would be another sum.
    eng::Random a, b;
    a.seed(seed);
    b.seed(seed);
    const auto english = parentalGate::makeQuestion(a);
    const auto spanish = parentalGate::makeQuestion(b, es);
    EXPECT_EQ(english.answer, spanish.answer);
    EXPECT_NE(english.text, spanish.text);
    // Searching backwards from position 0 can only match at the start, so this asks whether the
    // text begins with these words.
    EXPECT_EQ(spanish.text.rfind("¿Cuánto es ", 0), 0u) << spanish.text;
    // A digit here would mean that a number was drawn which the language has no words for.
    EXPECT_EQ(spanish.text.find_first_of("0123456789"), std::string::npos) << spanish.text;
  }
}

}  // namespace
