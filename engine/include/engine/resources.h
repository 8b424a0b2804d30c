#pragma once
// Paths of files in the game's folders. A relative path is resolved strictly
// inside its folder: absolute paths, ".." and links leading out are refused.

#include <optional>
#include <string>

namespace eng {

enum class Folder { Resource, Documents };

class Resources {
 public:
  void setResourceDir(std::string dir) { resourceDir_ = std::move(dir); }
  void setDocumentsDir(std::string dir) { documentsDir_ = std::move(dir); }
  const std::string& resourceDir() const { return resourceDir_; }
  const std::string& documentsDir() const { return documentsDir_; }

  // Resource folder: the full path of an existing file, else nothing.
  // Documents folder: the full path whether the file exists or not.
  std::optional<std::string> pathFor(const std::string& relative, Folder folder = Folder::Resource) const;

  // Whether relative is a safe relative path (no root, no "..", no empty parts).
  static bool isSafeRelative(const std::string& relative);

 private:
  std::string resourceDir_;
  std::string documentsDir_;
};

// Reads a whole file; nothing when it cannot be opened.
std::optional<std::string> readTextFile(const std::string& fullPath);

}  // namespace eng
