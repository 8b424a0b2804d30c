#include "engine/resources.h"

#include <algorithm>
#include <filesystem>
#include <string_view>

#include "engine/in_file.h"

namespace fs = std::filesystem;

namespace eng {

bool Resources::isSafeRelative(const std::string& rel) {
  if (rel.empty() || rel.front() == '/' || rel.back() == '/' || rel.find('\\') != std::string::npos ||
      rel.find('\0') != std::string::npos)
    return false;
  // No empty part and no "..", part by part between the slashes.
  for (size_t start = 0;;) {
    const size_t end = std::min(rel.find('/', start), rel.size());
    const std::string_view part(rel.data() + start, end - start);
    if (part.empty() || part == "..") return false;
    if (end == rel.size()) return true;
    start = end + 1;
  }
}

namespace {
// Distinct paths remembered at most; past it the memory starts afresh, so
// that a layout naming endless made-up files cannot grow it without bound.
constexpr size_t kMaxRemembered = 4096;

// Whether the canonical form of p lies inside the canonical root.
bool inside(const fs::path& root, const fs::path& p) {
  std::error_code ec;
  const fs::path c = fs::weakly_canonical(p, ec);
  if (ec) return false;
  auto rit = root.begin();
  auto cit = c.begin();
  for (; rit != root.end(); ++rit, ++cit) {
    if (rit->empty()) continue;  // trailing separator
    if (cit == c.end() || *rit != *cit) return false;
  }
  return true;
}
}  // namespace

Resources::Root Resources::rootOf(std::string dir) {
  Root r;
  r.given = std::move(dir);
  if (r.given.empty()) return r;
  std::error_code ec;
  const fs::path c = fs::weakly_canonical(r.given, ec);
  if (!ec) r.canonical = c.string();
  return r;
}

void Resources::setResourceDir(std::string dir) {
  resourceDir_ = dir;
  resourceRoot_ = rootOf(std::move(dir));
  resolved_.clear();
}

void Resources::setDocumentsDir(std::string dir) {
  documentsDir_ = dir;
  documentsRoot_ = rootOf(std::move(dir));
}

std::optional<std::string> Resources::resolve(const Root& root, const std::string& rel, bool mustExist) {
  if (root.given.empty() || root.canonical.empty()) return std::nullopt;
  const fs::path full = fs::path(root.given) / rel;
  // A missing file first, which costs one look instead of one for each
  // folder on the way (most files of the browser's later packages are
  // asked for before they arrive).
  if (mustExist) {
    std::error_code ec;
    if (!fs::is_regular_file(full, ec)) return std::nullopt;
  }
  if (!inside(root.canonical, full)) return std::nullopt;  // a link leading out
  return full.string();
}

std::optional<std::string> Resources::pathFor(const std::string& rel, Folder folder) const {
  if (!isSafeRelative(rel)) return std::nullopt;
  if (folder == Folder::Documents) {
    // The documents folder can change while the game runs: asked afresh.
    return resolve(documentsRoot_, rel, false);
  }
  // The resource folder ships read-only with the game and does not change
  // while it runs, so both answers are remembered: a file found stays
  // found, and one missing stays missing.
  if (auto it = resolved_.find(rel); it != resolved_.end()) return it->second;
  if (resolved_.size() >= kMaxRemembered) resolved_.clear();
  auto answer = resolve(resourceRoot_, rel, true);
  resolved_.emplace(rel, answer);
  return answer;
}

void Resources::forgetMissing() {
  std::erase_if(resolved_, [](const auto& entry) { return !entry.second; });
}

std::optional<std::string> readTextFile(const std::string& fullPath) {
  InFile in(fullPath);
  if (!in) return std::nullopt;
  std::string out = in.readUpTo(std::string().max_size());
  if (in.failed()) return std::nullopt;
  return out;
}

}  // namespace eng
