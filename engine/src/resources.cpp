#include "engine/resources.h"

#include <filesystem>
#include <fstream>
#include <sstream>

namespace fs = std::filesystem;

namespace eng {

bool Resources::isSafeRelative(const std::string& rel) {
  if (rel.empty() || rel.front() == '/' || rel.find('\\') != std::string::npos || rel.find('\0') != std::string::npos)
    return false;
  std::stringstream ss(rel);
  std::string part;
  while (std::getline(ss, part, '/')) {
    if (part.empty() || part == "..") return false;
  }
  return rel.back() != '/';
}

static bool inside(const fs::path& root, const fs::path& p) {
  std::error_code ec;
  const fs::path r = fs::weakly_canonical(root, ec);
  if (ec) return false;
  const fs::path c = fs::weakly_canonical(p, ec);
  if (ec) return false;
  auto rit = r.begin();
  auto cit = c.begin();
  for (; rit != r.end(); ++rit, ++cit) {
    if (rit->empty()) continue;  // trailing separator
    if (cit == c.end() || *rit != *cit) return false;
  }
  return true;
}

std::optional<std::string> Resources::pathFor(const std::string& rel, Folder folder) const {
  if (!isSafeRelative(rel)) return std::nullopt;
  const std::string& base = folder == Folder::Resource ? resourceDir_ : documentsDir_;
  if (base.empty()) return std::nullopt;
  const fs::path full = fs::path(base) / rel;
  if (!inside(base, full)) return std::nullopt;  // a link leading out
  if (folder == Folder::Resource) {
    std::error_code ec;
    if (!fs::is_regular_file(full, ec)) return std::nullopt;
  }
  return full.string();
}

std::optional<std::string> readTextFile(const std::string& fullPath) {
  std::ifstream in(fullPath, std::ios::binary);
  if (!in) return std::nullopt;
  std::ostringstream ss;
  ss << in.rdbuf();
  if (in.bad()) return std::nullopt;
  return ss.str();
}

}  // namespace eng
