/*
 * Walks a typed path one component at a time, looking each up in the folder matched so far, by
 * exact spelling first and then by a directory scan that ignores case.
 */
#include "host/name_lookup.h"

#include <algorithm>
#include <cctype>
#include <optional>
#include <string>
#include <system_error>

namespace bandscope {
namespace {

namespace fs = std::filesystem;

bool EqualIgnoringCase(const std::string& a, const std::string& b) {
  return a.size() == b.size() &&
         std::equal(a.begin(), a.end(), b.begin(), [](unsigned char x, unsigned char y) {
           return std::tolower(x) == std::tolower(y);
         });
}

// The entry of directory dir whose name matches component ignoring case, if any.
std::optional<fs::path> FindIgnoringCase(const fs::path& dir, const std::string& component) {
  std::error_code ec;
  fs::path exact = dir / component;
  if (fs::exists(exact, ec)) return exact;
  for (fs::directory_iterator it(dir.empty() ? fs::path(".") : dir, ec), end; !ec && it != end;
       it.increment(ec)) {
    const std::string name = it->path().filename().string();
    // Built on dir, not on the iterator's path, so a scan of the current folder gives "img.dat"
    // and not "./img.dat".
    if (EqualIgnoringCase(name, component)) return dir / name;
  }
  return std::nullopt;
}

}  // namespace

fs::path ResolveIgnoringCase(std::string_view name) {
  const fs::path typed{std::string(name)};
  std::error_code ec;
  if (name.empty() || fs::exists(typed, ec)) return typed;
  fs::path resolved = typed.is_absolute() ? typed.root_path() : fs::path();
  const fs::path relative = typed.relative_path();
  for (const fs::path& part : relative) {
    const std::string component = part.string();
    if (component.empty() || component == "." || component == "..") {
      resolved /= part;
      continue;
    }
    const auto match = FindIgnoringCase(resolved, component);
    // One component without a match gives back the whole path as typed, dropping spellings already
    // matched: DATA/NEW.TXT stays as it is even when a folder data exists.
    if (!match) return typed;
    resolved = *match;
  }
  return resolved;
}

}  // namespace bandscope
