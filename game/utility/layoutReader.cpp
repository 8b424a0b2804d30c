/*
 * Reads typed values out of one JSON record and turns whatever does not fit into a thrown Fault.
 * The opt functions return nullopt for an absent key but still throw for a bad value; number,
 * string and color build on them and throw for absence too. Thrown faults carry the prefixed key
 * but neither file nor record, which the catcher has to add.
 */
#include "utility/layoutReader.h"

#include <algorithm>
#include <cmath>

namespace factory {

using nlohmann::json;

// Returns the fault instead of throwing it, with the place already filled in from ctx. The key is
// used as given, so a caller inside a sub-record passes the full name.
loadFault::Fault faultAt(const Context& ctx, loadFault::Kind kind, const std::string& key) {
  loadFault::Fault f;
  f.kind = kind;
  f.file = ctx.source.file;
  f.record = ctx.source.index;
  f.name = ctx.name;
  f.key = key;
  return f;
}

// The pointer leads into the record itself and lasts only as long as it does. A key holding JSON
// null is found, so it is reported as a wrong type, not as missing.
const json* Reader::find(const std::string& key) const {
  auto it = rec_.find(key);
  return it == rec_.end() ? nullptr : &*it;
}

double Reader::count(const std::string& key) const {
  const json* v = find(key);
  // missing() never returns, so v can be dereferenced from here on.
  if (!v) missing(key);
  if (!v->is_number()) wrong(key, "a number", *v);
  return v->get<double>();
}

std::optional<double> Reader::optNumber(const std::string& key) const {
  const json* v = find(key);
  if (!v) return std::nullopt;
  if (!v->is_number()) wrong(key, "a number", *v);
  const double d = v->get<double>();
  // Written as a negated comparison so that NaN fails too. Exactly 100000 passes; -100000.5
  // throws.
  if (!(std::fabs(d) <= kMaxMagnitude)) {
    loadFault::Fault f;
    f.kind = loadFault::Kind::OutOfRange;
    f.key = keyName(key);
    f.number = d;
    f.limit = static_cast<int>(kMaxMagnitude);
    throw f;
  }
  return d;
}

double Reader::number(const std::string& key) const {
  auto v = optNumber(key);
  if (!v) missing(key);
  return *v;
}

std::optional<std::string> Reader::optString(const std::string& key) const {
  const json* v = find(key);
  if (!v) return std::nullopt;
  if (!v->is_string()) wrong(key, "a string", *v);
  return v->get<std::string>();
}

std::string Reader::string(const std::string& key) const {
  auto v = optString(key);
  if (!v) missing(key);
  return *v;
}

const json& Reader::object(const std::string& key) const {
  const json* v = find(key);
  if (!v) missing(key);
  if (!v->is_object()) wrong(key, "an object", *v);
  return *v;
}

std::optional<Reader::Paint> Reader::optColor(const std::string& key) const {
  const json* v = find(key);
  if (!v) return std::nullopt;
  // The size is checked here because the components are copied into an array of four below.
  const bool shape = v->is_array() && !v->empty() && v->size() <= 4 &&
                     std::all_of(v->begin(), v->end(), [](const json& c) { return c.is_number(); });
  if (!shape) fault(loadFault::Kind::BadColor, key);
  float c[4];
  // Components outside 0 to 1 are clamped, not faulted: 1.5 becomes 1.
  for (size_t i = 0; i < v->size(); ++i) c[i] = static_cast<float>(std::clamp((*v)[i].get<double>(), 0.0, 1.0));
  Paint p;
  // Only the first size() components are set, so each case must read no further. [0.5, 0.2] gives
  // a mid grey at opacity 0.2.
  switch (v->size()) {
    case 1:
      p.tint = {c[0], c[0], c[0], 1};
      break;
    case 2:
      p.tint = {c[0], c[0], c[0], 1};
      p.alpha = c[1];
      break;
    case 3:
      p.tint = {c[0], c[1], c[2], 1};
      break;
    default:
      p.tint = {c[0], c[1], c[2], 1};
      p.alpha = c[3];
      break;
  }
  return p;
}

Reader::Paint Reader::color(const std::string& key) const {
  auto p = optColor(key);
  if (!p) missing(key);
  return *p;
}

void Reader::missing(const std::string& key) const { fault(loadFault::Kind::KeyMissing, key); }

void Reader::wrong(const std::string& key, const std::string& what, const json& v) const {
  loadFault::Fault f;
  f.kind = loadFault::Kind::KeyWrongType;
  f.key = keyName(key);
  f.expected = what;
  f.found = v.type_name();
  throw f;
}

void Reader::fault(loadFault::Kind kind, const std::string& key) const {
  loadFault::Fault f;
  f.kind = kind;
  f.key = keyName(key);
  throw f;
}

}  // namespace factory
