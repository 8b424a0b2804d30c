#pragma once
// Typed reading of one layout record. Every read checks the JSON type
// first; a required key that is missing, or any key of the wrong type,
// throws a loadFault::Fault naming the key, which the factory completes
// with the file and the record and reports in one console line.

#include <optional>
#include <string>

#include <nlohmann/json.hpp>

#include "engine/geometry.h"
#include "engine/console.h"
#include "utility/loadFault.h"

namespace factory {

// Where a record comes from, for console lines: the layout file and the
// record's index in its "display_objects" (index -1: not from a list).
struct Source {
  std::string file;
  int index = -1;
};

// The record being built, for console lines.
struct Context {
  Source source;
  std::optional<std::string> name;
  eng::Console console;  // where its faults are reported
};

// A fault of the record being built, of this kind, at this key.
loadFault::Fault faultAt(const Context& ctx, loadFault::Kind kind, const std::string& key);

// No number of a layout is larger either way: a position, size or scale
// beyond it puts nothing on any screen, and its record is skipped.
inline constexpr double kMaxMagnitude = 100000;

class Reader {
 public:
  using json = nlohmann::json;
  explicit Reader(const json& record, std::string prefix = "") : rec_(record), prefix_(std::move(prefix)) {}

  const json* find(const std::string& key) const;
  std::string keyName(const std::string& key) const { return prefix_ + key; }

  // A position, size, scale or angle: at most kMaxMagnitude either way.
  std::optional<double> optNumber(const std::string& key) const;
  double number(const std::string& key) const;
  // A count, which has a limit of its own where it is used.
  double count(const std::string& key) const;
  std::optional<std::string> optString(const std::string& key) const;
  std::string string(const std::string& key) const;
  const json& object(const std::string& key) const;

  // A colour: an array of one to four numbers from 0 to 1: grey; grey and
  // opacity; red, green, blue; red, green, blue and opacity.
  struct Paint {
    eng::Color tint;
    double alpha = 1;
  };
  std::optional<Paint> optColor(const std::string& key) const;
  Paint color(const std::string& key) const;

  [[noreturn]] void missing(const std::string& key) const;
  [[noreturn]] void wrong(const std::string& key, const std::string& what, const json& v) const;
  // Throws a fault of this kind at the key.
  [[noreturn]] void fault(loadFault::Kind kind, const std::string& key) const;

 private:
  const json& rec_;
  std::string prefix_;
};

}  // namespace factory
