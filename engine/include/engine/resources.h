#pragma once
// Paths of files in the game's folders. A relative path is resolved strictly
// inside its folder: absolute paths, ".." and links leading out are refused.

#include <optional>
#include <string>
#include <unordered_map>

namespace eng {

enum class Folder { Resource, Documents };

class Resources {
 public:
  // Each folder is made canonical once, here.
  void setResourceDir(std::string dir);
  void setDocumentsDir(std::string dir);
  const std::string& resourceDir() const { return resourceDir_; }
  const std::string& documentsDir() const { return documentsDir_; }

  // Resource folder: the full path of an existing file, else nothing.
  // Documents folder: the full path whether the file exists or not.
  std::optional<std::string> pathFor(const std::string& relative, Folder folder = Folder::Resource) const;

  // Files may have been added to the resource folder (the browser's
  // packages): the paths once found missing are looked for again.
  void forgetMissing();

  // Whether relative is a safe relative path (no root, no "..", no empty parts).
  static bool isSafeRelative(const std::string& relative);

 private:
  struct Root {
    std::string given;      // as set
    std::string canonical;  // empty when it could not be made canonical
  };
  static Root rootOf(std::string dir);
  static std::optional<std::string> resolve(const Root& root, const std::string& relative, bool mustExist);

  std::string resourceDir_;
  std::string documentsDir_;
  Root resourceRoot_, documentsRoot_;
  // The answers for the resource folder, by relative path (see pathFor).
  mutable std::unordered_map<std::string, std::optional<std::string>> resolved_;
};

// Reads a whole file; nothing when it cannot be opened.
std::optional<std::string> readTextFile(const std::string& fullPath);

}  // namespace eng
