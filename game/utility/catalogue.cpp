/*
 * Looks up translated texts in a compiled gettext catalogue and fills arguments into them. load
 * finds the language's file and passes its bytes to Catalogue::fromBytes, which checks the layout,
 * copies the messages into a map and has the header's plural expression parsed into a tree of
 * nodes. Later lookups read only that map and tree. trn evaluates the tree for a number to pick
 * one of the forms stored in a translation, while tr takes the first form. A failed load gives an
 * empty catalogue, whose lookups return the source text.
 */
#include "utility/catalogue.h"

#include <cctype>
#include <cstring>
#include <limits>

#include "engine/resources.h"

namespace catalogue {

std::string pathFor(const std::string& language) {
  return "locale/" + language + "/LC_MESSAGES/" + kDomain + ".mo";
}

// ---- plural rules -------------------------------------------------------------

// A node of the rule's expression: a number, n, or an operator on one,
// two or three operands.
struct PluralRule::Node {
  enum class Op { Number, N, Not, Mul, Div, Mod, Add, Sub, Lt, Le, Gt, Ge, Eq, Ne, And, Or, Choose };
  Op op = Op::Number;
  // Read only for Op::Number; the other kinds use the operands below, from a onwards, as many as
  // the operator needs.
  unsigned long value = 0;
  std::shared_ptr<const Node> a, b, c;

  // Evaluates the tree recursively in unsigned arithmetic, so n-1 for n = 0 wraps to the largest
  // value, not to -1. Comparisons and logic give 0 or 1, which can themselves be the form number:
  // "n != 1" gives 0 for 1 and 1 for 5.
  unsigned long eval(unsigned long n) const {
    switch (op) {
      case Op::Number: return value;
      case Op::N: return n;
      case Op::Not: return !a->eval(n);
      case Op::Mul: return a->eval(n) * b->eval(n);
      case Op::Div: {
        const unsigned long d = b->eval(n);
        // A divisor of zero gives 0, here and in Mod, because the rule comes from a file and
        // dividing by zero would be undefined.
        return d ? a->eval(n) / d : 0;
      }
      case Op::Mod: {
        const unsigned long d = b->eval(n);
        return d ? a->eval(n) % d : 0;
      }
      case Op::Add: return a->eval(n) + b->eval(n);
      case Op::Sub: return a->eval(n) - b->eval(n);
      case Op::Lt: return a->eval(n) < b->eval(n);
      case Op::Le: return a->eval(n) <= b->eval(n);
      case Op::Gt: return a->eval(n) > b->eval(n);
      case Op::Ge: return a->eval(n) >= b->eval(n);
      case Op::Eq: return a->eval(n) == b->eval(n);
      case Op::Ne: return a->eval(n) != b->eval(n);
      case Op::And: return a->eval(n) && b->eval(n);
      case Op::Or: return a->eval(n) || b->eval(n);
      case Op::Choose: return a->eval(n) ? b->eval(n) : c->eval(n);
    }
    return 0;
  }
};

namespace {

using NodePtr = std::shared_ptr<const PluralRule::Node>;
using Op = PluralRule::Node::Op;

// Reads gettext's plural expressions: C's ?:, ||, &&, comparisons,
// + - * / %, !, parentheses, n and whole numbers. Nothing on a fault.
class RuleParser {
 public:
  explicit RuleParser(std::string_view s) : s_(s) {}

  // The whole text must be used up: "n 1" parses n, leaves the 1 over and is refused.
  NodePtr whole() {
    NodePtr e = choose();
    skip();
    return e && pos_ == s_.size() ? e : nullptr;
  }

 private:
  static NodePtr make(Op op, NodePtr a = nullptr, NodePtr b = nullptr, NodePtr c = nullptr) {
    auto n = std::make_shared<PluralRule::Node>();
    n->op = op;
    n->a = std::move(a);
    n->b = std::move(b);
    n->c = std::move(c);
    return n;
  }
  void skip() {
    while (pos_ < s_.size() && std::isspace(static_cast<unsigned char>(s_[pos_]))) ++pos_;
  }
  // Moves on only when the token matches, though blanks before it are skipped either way. pos_
  // never passes the end, which substr requires.
  bool take(std::string_view token) {
    skip();
    if (s_.substr(pos_, token.size()) != token) return false;
    pos_ += token.size();
    return true;
  }

  NodePtr choose() {
    // choose and unary share this count, so one pair of parentheses costs two levels. The early
    // returns leave depth_ raised, which does no harm: a null result makes the whole parse fail.
    if (++depth_ > kMaxDepth) return nullptr;
    NodePtr cond = binary(0);
    if (cond && take("?")) {
      NodePtr yes = choose();
      if (!yes || !take(":")) return nullptr;
      // Reading the last operand with choose groups to the right, as in C: "n==1 ? 0 : n==2 ? 1 :
      // 2" puts the second choice in the else branch of the first.
      NodePtr no = choose();
      cond = no ? make(Op::Choose, cond, yes, no) : nullptr;
    }
    --depth_;
    return cond;
  }

  // Binary operators by precedence level, loosest first.
  NodePtr binary(int level) {
    struct Level {
      std::vector<std::pair<std::string_view, Op>> ops;
    };
    static const std::vector<Level> levels = {
        {{{"||", Op::Or}}},
        {{{"&&", Op::And}}},
        {{{"==", Op::Eq}, {"!=", Op::Ne}}},
        {{{"<=", Op::Le}, {">=", Op::Ge}, {"<", Op::Lt}, {">", Op::Gt}}},
        {{{"+", Op::Add}, {"-", Op::Sub}}},
        {{{"*", Op::Mul}, {"/", Op::Div}, {"%", Op::Mod}}},
    };
    // Past the tightest binary level come single operands, so "!n == 0" reads as (!n) == 0.
    if (level == static_cast<int>(levels.size())) return unary();
    NodePtr left = binary(level + 1);
    // Each turn makes the tree so far the left operand of the next operator, which groups to the
    // left: 10-3-2 becomes (10-3)-2 = 5. Recursing for the whole right side would give 9.
    while (left) {
      bool matched = false;
      for (const auto& [token, op] : levels[level].ops) {
        // Each level lists "<=" before "<", so the longer token wins.
        if (take(token)) {
          NodePtr right = binary(level + 1);
          left = right ? make(op, left, right) : nullptr;
          matched = true;
          break;
        }
      }
      if (!matched) break;
    }
    return left;
  }

  NodePtr unary() {
    if (++depth_ > kMaxDepth) return nullptr;
    NodePtr out;
    skip();
    if (take("!")) {
      NodePtr a = unary();
      out = a ? make(Op::Not, a) : nullptr;
    } else if (take("(")) {
      NodePtr a = choose();
      out = a && take(")") ? a : nullptr;
    } else if (take("n")) {
      out = make(Op::N);
    } else if (pos_ < s_.size() && std::isdigit(static_cast<unsigned char>(s_[pos_]))) {
      unsigned long v = 0;
      while (pos_ < s_.size() && std::isdigit(static_cast<unsigned char>(s_[pos_]))) {
        const unsigned long digit = static_cast<unsigned long>(s_[pos_++] - '0');
        // Tested before multiplying, since unsigned overflow would wrap unnoticed. With a 32-bit
        // long, 429496729 may be followed by a 5, giving the maximum 4294967295, but not by a 6.
        if (v > (std::numeric_limits<unsigned long>::max() - digit) / 10) return nullptr;
        v = v * 10 + digit;
      }
      auto n = std::make_shared<PluralRule::Node>();
      n->value = v;
      out = n;
    }
    --depth_;
    return out;
  }

  static constexpr int kMaxDepth = 100;
  std::string_view s_;
  size_t pos_ = 0;
  int depth_ = 0;
};

// The value of a header field ("Plural-Forms: ..."), up to its line's end.
std::optional<std::string_view> headerField(std::string_view header, std::string_view name) {
  size_t at = 0;
  while (at < header.size()) {
    size_t end = header.find('\n', at);
    if (end == std::string_view::npos) end = header.size();
    const std::string_view line = header.substr(at, end - at);
    // The colon must follow the name directly, so a longer field name with the same beginning does
    // not match. The size test keeps that index inside the line.
    if (line.size() > name.size() && line.substr(0, name.size()) == name && line[name.size()] == ':')
      return line.substr(name.size() + 1);
    at = end + 1;
  }
  return std::nullopt;
}

}  // namespace

// Builds the tree for "n != 1", which goes with the default count_ of 2: form 0 for 1, form 1 for
// everything else, 0 included.
PluralRule::PluralRule() {
  auto one = std::make_shared<Node>();
  one->value = 1;
  auto n = std::make_shared<Node>();
  n->op = Node::Op::N;
  auto ne = std::make_shared<Node>();
  ne->op = Node::Op::Ne;
  ne->a = n;
  ne->b = one;
  expr_ = ne;
}

std::optional<PluralRule> PluralRule::parse(std::string_view rule) {
  // "nplurals=N; plural=EXPR;"
  const size_t np = rule.find("nplurals=");
  // Searched for only after "nplurals=", so the two parts must come in that order.
  const size_t pl = rule.find("plural=", np == std::string_view::npos ? 0 : np + 9);
  if (np == std::string_view::npos || pl == std::string_view::npos) return std::nullopt;
  unsigned long count = 0;
  size_t i = np + 9;
  while (i < rule.size() && std::isdigit(static_cast<unsigned char>(rule[i]))) {
    count = count * 10 + static_cast<unsigned long>(rule[i++] - '0');
    // Checked at each digit, so a long run of digits cannot overflow count; 100 is still accepted.
    if (count > 100) return std::nullopt;
  }
  // Also catches a missing number. formFor relies on at least one form, so that its fallback 0 is
  // below the count.
  if (count == 0) return std::nullopt;
  std::string_view expr = rule.substr(pl + 7);
  const size_t semi = expr.find(';');
  if (semi != std::string_view::npos) expr = expr.substr(0, semi);
  NodePtr e = RuleParser(expr).whole();
  if (!e) return std::nullopt;
  PluralRule r;
  r.count_ = count;
  r.expr_ = std::move(e);
  return r;
}

unsigned long PluralRule::formFor(unsigned long n) const {
  const unsigned long form = expr_->eval(n);
  // An expression may give more than the header promised: with nplurals=2 and plural=n, 5 falls
  // back to form 0.
  return form < count_ ? form : 0;
}

// ---- the catalogue ------------------------------------------------------------

namespace {

constexpr uint32_t kMagic = 0x950412de;
constexpr uint32_t kMaxMessages = 100000;

class MoReader {
 public:
  MoReader(std::string_view bytes, bool swapped) : b_(bytes), swapped_(swapped) {}

  std::optional<uint32_t> word(size_t at) const {
    // Written as a subtraction because at + 4 could wrap for a huge offset; the first test keeps
    // the subtraction from going below zero.
    if (at > b_.size() || b_.size() - at < 4) return std::nullopt;
    uint32_t v;
    // Copied rather than read through a pointer, as the offset need not be aligned.
    std::memcpy(&v, b_.data() + at, 4);
    if (swapped_) v = __builtin_bswap32(v);
    return v;
  }
  // The string whose length and offset stand at table entry i.
  std::optional<std::string_view> entry(uint32_t table, uint32_t i) const {
    // An entry is two words, length and then offset: entry 2 of a table at 28 has its length at 44
    // and its offset at 48.
    const size_t at = static_cast<size_t>(table) + static_cast<size_t>(i) * 8;
    auto len = word(at), off = word(at + 4);
    if (!len || !off || *off > b_.size() || b_.size() - *off < *len) return std::nullopt;
    return b_.substr(*off, *len);
  }

 private:
  std::string_view b_;
  bool swapped_;
};

}  // namespace

std::optional<Catalogue> Catalogue::fromBytes(std::string_view bytes, std::string language, std::string& problem) {
  if (bytes.size() > kMaxBytes) {
    problem = "larger than a catalogue can be";
    return std::nullopt;
  }
  uint32_t magic = 0;
  if (bytes.size() < 28) {
    problem = "too short for a catalogue";
    return std::nullopt;
  }
  std::memcpy(&magic, bytes.data(), 4);
  // The magic number read byte-reversed means the file was written in the other byte order, so
  // each later word is swapped.
  const bool swapped = magic != kMagic;
  if (swapped && __builtin_bswap32(magic) != kMagic) {
    problem = "not a compiled message catalogue";
    return std::nullopt;
  }
  const MoReader r(bytes, swapped);
  // These words can be dereferenced unchecked because the file has at least 28 bytes and the last
  // of them ends at 20.
  const uint32_t revision = *r.word(4), count = *r.word(8), originals = *r.word(12), translations = *r.word(16);
  if ((revision >> 16) > 1) {
    problem = "a catalogue of an unknown revision";
    return std::nullopt;
  }
  // Must come before reserve, which would otherwise allocate for whatever number the file states.
  if (count > kMaxMessages) {
    problem = "more messages than a catalogue of this game holds";
    return std::nullopt;
  }
  Catalogue c;
  c.language_ = std::move(language);
  c.messages_.reserve(count);
  for (uint32_t i = 0; i < count; ++i) {
    auto from = r.entry(originals, i), to = r.entry(translations, i);
    if (!from || !to) {
      problem = "message " + std::to_string(i) + " lies outside the file";
      return std::nullopt;
    }
    if (from->empty()) {
      // The header: what the plural rule is.
      if (auto field = headerField(*to, "Plural-Forms")) {
        auto rule = PluralRule::parse(*field);
        if (!rule) {
          problem = "its plural rule cannot be read";
          return std::nullopt;
        }
        c.plural_ = *rule;
      }
      // The header is not stored, so looking up an empty text gives an empty text back and not the
      // header. Without a Plural-Forms field the English rule stays.
      continue;
    }
    // A plural entry's source is "singular\0plural": it is found by its
    // singular.
    std::string_view key = *from;
    const size_t nul = key.find('\0');
    if (nul != std::string_view::npos) key = key.substr(0, nul);
    // The translation keeps its NULs, which trn uses to step from form to form. Of two entries
    // with one key, emplace keeps the first.
    c.messages_.emplace(std::string(key), std::string(*to));
  }
  return c;
}

const std::string* Catalogue::find(const std::string& key) const {
  auto it = messages_.find(key);
  return it == messages_.end() ? nullptr : &it->second;
}

std::string Catalogue::tr(std::string_view text) const {
  const std::string* t = find(std::string(text));
  // An entry left untranslated counts as missing, so the player sees the source and not a blank.
  if (!t || t->empty()) return std::string(text);
  // A plural entry looked up without a number: its first form.
  return t->substr(0, t->find('\0'));
}

// Looks up the context, \x04 and the text as one key. On a miss it returns the bare text, without
// trying the entry that has no context.
std::string Catalogue::tr(std::string_view context, std::string_view text) const {
  std::string key(context);
  key += '\x04';
  key += text;
  const std::string* t = find(key);
  if (!t || t->empty()) return std::string(text);
  return t->substr(0, t->find('\0'));
}

std::string Catalogue::trn(std::string_view singular, std::string_view plural, unsigned long n) const {
  const std::string* t = find(std::string(singular));
  if (!t || t->empty()) return std::string(n == 1 ? singular : plural);
  unsigned long form = plural_.formFor(n);
  size_t at = 0;
  // Each turn moves at just past the next NUL. For "a\0b\0c" and form 2 it goes from 0 to 2 to 4,
  // where "c" starts. A translation with too few forms gives the source text instead.
  while (form > 0) {
    at = t->find('\0', at);
    if (at == std::string::npos) return std::string(n == 1 ? singular : plural);
    ++at;
    --form;
  }
  // For the last form find gives npos, and substr cuts the oversized length at the end of the
  // string.
  return t->substr(at, t->find('\0', at) - at);
}

Catalogue load(const eng::Resources& resources, const std::string& language, const eng::Console& console) {
  if (language.empty()) return {};
  const std::string relative = pathFor(language);
  auto full = resources.pathFor(relative);
  if (!full) {
    console.print("no catalogue for", language, "- the game speaks English");
    return {};
  }
  auto bytes = eng::readTextFile(*full);
  // The reason reported when no bytes come back; fromBytes replaces it with its own.
  std::string problem = "it cannot be read";
  std::optional<Catalogue> c;
  if (bytes) c = Catalogue::fromBytes(*bytes, language, problem);
  if (!c) {
    console.line(relative + ": " + problem + "; the game speaks English");
    return {};
  }
  return *c;
}

// Arguments go straight to the output and are not scanned again, so a percent sign inside one
// stays as it is.
std::string format(std::string_view pattern, const std::vector<std::string>& args) {
  std::string out;
  size_t next = 0;  // the argument of the next plain "%s"
  for (size_t i = 0; i < pattern.size(); ++i) {
    if (pattern[i] != '%' || i + 1 == pattern.size()) {
      out += pattern[i];
      continue;
    }
    if (pattern[i + 1] == '%') {
      out += '%';
      ++i;
      continue;
    }
    size_t j = i + 1, index = 0;
    // The bound keeps index from overflowing on a long run of digits.
    while (j < pattern.size() && std::isdigit(static_cast<unsigned char>(pattern[j])) && index < 100)
      index = index * 10 + static_cast<size_t>(pattern[j++] - '0');
    size_t arg;
    if (j > i + 1 && j + 1 < pattern.size() && pattern[j] == '$' && pattern[j + 1] == 's' && index > 0) {
      // Numbered conversions leave next alone: "%2$s %s" with a and b gives "b a".
      arg = index - 1;
      i = j + 1;
    } else if (pattern[i + 1] == 's') {
      arg = next++;
      i += 1;
    } else {
      // Only the percent sign is copied here; the characters after it follow on later turns, so
      // "%d" stays "%d".
      out += pattern[i];
      continue;
    }
    if (arg < args.size()) out += args[arg];
  }
  return out;
}

}  // namespace catalogue
