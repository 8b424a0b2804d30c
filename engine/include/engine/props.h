#pragma once
// A small bag of named, typed values: the parameters a scene switch hands
// the new scene. (Display objects carry typed records instead:
// DisplayObject::fields<T>().)

#include <any>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <type_traits>

#include "engine/console.h"

namespace eng {

class DisplayObject;

class Props {
 public:
  // A value read as the wrong type is reported on console (standard output
  // when none is given).
  Props() = default;
  explicit Props(Console console) : console_(std::move(console)) {}
  // Numbers are always stored as double, texts as std::string.
  void set(const std::string& key, const char* v) { m_[key] = std::string(v); }
  void set(const std::string& key, std::string v) { m_[key] = std::move(v); }
  void set(const std::string& key, bool v) { m_[key] = v; }
  template <class T, std::enable_if_t<std::is_arithmetic_v<T> && !std::is_same_v<T, bool>, int> = 0>
  void set(const std::string& key, T v) {
    m_[key] = static_cast<double>(v);
  }
  // Shared pointers to any kind of display object are stored as
  // shared_ptr<DisplayObject>, so that obj() finds them.
  template <class T, std::enable_if_t<!std::is_arithmetic_v<T> &&
                                          !std::is_convertible_v<T, std::shared_ptr<DisplayObject>>,
                                      int> = 0>
  void set(const std::string& key, T v) {
    m_[key] = std::move(v);
  }
  template <class T, std::enable_if_t<std::is_convertible_v<T, std::shared_ptr<DisplayObject>>, int> = 0>
  void set(const std::string& key, T obj) {
    m_[key] = std::shared_ptr<DisplayObject>(std::move(obj));
  }

  bool has(const std::string& key) const { return m_.count(key) != 0; }
  void erase(const std::string& key) { m_.erase(key); }
  bool empty() const { return m_.empty(); }
  const std::map<std::string, std::any>& all() const { return m_; }

  // The value under key if it holds a T, else nullptr.
  template <class T>
  const T* get(const std::string& key) const {
    auto it = m_.find(key);
    if (it == m_.end()) return nullptr;
    return std::any_cast<T>(&it->second);
  }
  template <class T>
  T* get(const std::string& key) {
    auto it = m_.find(key);
    if (it == m_.end()) return nullptr;
    return std::any_cast<T>(&it->second);
  }

  // The typed readers give the default for a field that is not there; a
  // field that is there with a value of another type prints one line naming
  // it, then gives the default too.
  std::string str(const std::string& key, const std::string& def = "") const {
    const auto* v = typed<std::string>(key, "a text");
    return v ? *v : def;
  }
  std::optional<double> num(const std::string& key) const {
    const auto* v = typed<double>(key, "a number");
    return v ? std::optional<double>(*v) : std::nullopt;
  }
  double num(const std::string& key, double def) const {
    const auto* v = typed<double>(key, "a number");
    return v ? *v : def;
  }
  // True only when the value is the boolean true.
  bool flag(const std::string& key) const {
    const auto* v = typed<bool>(key, "a boolean");
    return v && *v;
  }
  std::shared_ptr<DisplayObject> obj(const std::string& key) const {
    const auto* v = typed<std::shared_ptr<DisplayObject>>(key, "an object");
    return v ? *v : nullptr;
  }

  // A short printable form of one value (texts, numbers, booleans; other
  // kinds print their type).
  std::string describe(const std::string& key) const;

 private:
  template <class T>
  const T* typed(const std::string& key, const char* what) const {
    auto it = m_.find(key);
    if (it == m_.end()) return nullptr;
    if (const T* v = std::any_cast<T>(&it->second)) return v;
    wrongType(key, what);
    return nullptr;
  }
  void wrongType(const std::string& key, const char* what) const;
  std::map<std::string, std::any> m_;
  Console console_;
};

}  // namespace eng
