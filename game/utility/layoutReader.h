#pragma once
// Typed reading of one layout record. Every read checks the JSON type
// first; a required key that is missing, or any key of the wrong type,
// throws a Fault, which the factory turns into one console line naming the
// file, the record and the key.

#include <optional>
#include <string>

#include <nlohmann/json.hpp>

#include "engine/geometry.h"
#include "engine/log.h"

namespace factory {

// Where a record comes from, for console lines: the layout file and the
// record's index in its "display_objects" (index -1: not from a list).
struct Source {
  std::string file;
  int index = -1;
};

// A fault in the record being built: the key and what is wrong with it.
struct Fault {
  std::string key;
  std::string problem;
};

// The record being built, for console lines.
struct Context {
  Source source;
  std::optional<std::string> name;
  eng::Console console;  // where its faults are reported
};

// "layout fault: FILE record N "NAME"", the start of every line about a record.
std::string where(const Source& source, const std::optional<std::string>& name);
// key "KEY"
std::string keyText(const std::string& key);

class Reader {
 public:
  using json = nlohmann::json;
  explicit Reader(const json& record, std::string prefix = "") : rec_(record), prefix_(std::move(prefix)) {}

  const json* find(const std::string& key) const;
  std::string keyName(const std::string& key) const { return prefix_ + key; }

  std::optional<double> optNumber(const std::string& key) const;
  double number(const std::string& key) const;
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

 private:
  const json& rec_;
  std::string prefix_;
};

}  // namespace factory
