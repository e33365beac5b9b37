// Control geometry, the file list, pictures from files and the desktop's colours.
#include <algorithm>
#include <filesystem>

#include "platform/core/ascii.h"
#include "platform/core/error.h"
#include "platform/forms/forms.h"

namespace gm::forms {

Color SystemHighlightText() {
  return Rgb(255, 255, 255);
}
Color SystemButtonText() {
  return Rgb(0, 0, 0);
}

void Control::SetBoundsTwips(int left, int top, int width, int height) {
  // Each value is divided by itself and truncated towards zero, so the right edge, left + width,
  // can fall a pixel short of the converted sum.
  bounds = Bounds{left / kTwipsPerPixel, top / kTwipsPerPixel, width / kTwipsPerPixel,
                  height / kTwipsPerPixel};
}

namespace {

// Wildcards as the old file list understood them: * any run, ? any one character; letter case
// does not matter.
bool WildcardMatch(std::string_view pattern, std::string_view name) {
  size_t p = 0, n = 0, starP = std::string_view::npos, starN = 0;
  while (n < name.size()) {
    if (p < pattern.size() &&
        (pattern[p] == '?' || plat::AsciiLower(pattern[p]) == plat::AsciiLower(name[n]))) {
      ++p, ++n;
    } else if (p < pattern.size() && pattern[p] == '*') {
      // The star first stands for an empty run; its place and the name position are kept for
      // backtracking.
      starP = p++;
      starN = n;
    } else if (starP != std::string_view::npos) {
      // On a mismatch the latest star takes one more character and matching resumes after it. For
      // "*.bmp" and "a.b.bmp" the first dot fails at the second one, and the star grows to "a.b".
      p = starP + 1;
      n = ++starN;
    } else {
      return false;
    }
  }
  while (p < pattern.size() && pattern[p] == '*') ++p;
  // "*.*" also matches names without a dot, as it always did.
  return p == pattern.size() || pattern.substr(p) == ".*";
}

bool MatchesAny(const std::string& patterns, const std::string& name) {
  size_t start = 0;
  while (start <= patterns.size()) {
    size_t end = patterns.find(';', start);
    if (end == std::string::npos) end = patterns.size();
    std::string_view one = std::string_view(patterns).substr(start, end - start);
    while (!one.empty() && one.front() == ' ') one.remove_prefix(1);
    while (!one.empty() && one.back() == ' ') one.remove_suffix(1);
    // Empty entries, as in "*.bmp;;*.jpg", are passed over.
    if (!one.empty() && WildcardMatch(one, name)) return true;
    // After the last entry this is size + 1, which ends the loop.
    start = end + 1;
  }
  return false;
}

}  // namespace

bool FileListOrder(const std::string& a, const std::string& b) {
  const bool less = std::lexicographical_compare(
      a.begin(), a.end(), b.begin(), b.end(),
      [](char x, char y) { return plat::AsciiLower(x) < plat::AsciiLower(y); });
  const bool greater = std::lexicographical_compare(
      b.begin(), b.end(), a.begin(), a.end(),
      [](char x, char y) { return plat::AsciiLower(x) < plat::AsciiLower(y); });
  // Without this tie-break "A.txt" and "a.txt" would be equivalent and their order after sorting
  // unspecified; here "A.txt" comes first.
  return less || (!greater && a < b);  // names equal but for case: a fixed order
}

void FileListBox::SetPath(const std::string& folder) {
  std::string path = folder;
  while (path.size() > 1 && (path.back() == '/' || path.back() == '\\')) path.pop_back();
  std::error_code ec;
  // Checked before path_ is assigned, so a failed call leaves the old folder and its items in
  // place. The error_code form returns false on failure, which ends in the same Error.
  if (!std::filesystem::is_directory(path, ec))
    throw Error(path + ": path not found (the folder does not exist)");
  path_ = path;
  Refresh();
}

void FileListBox::SetPattern(const std::string& pattern) {
  pattern_ = pattern;
  // Before a folder is set the pattern is only stored; SetPath's own Refresh applies it later.
  if (!path_.empty()) Refresh();
}

void FileListBox::Refresh() {
  items_.clear();
  std::error_code ec;
  // An error while opening or advancing ends the listing without throwing, keeping the names found
  // so far.
  for (std::filesystem::directory_iterator it(path_, ec), end; !ec && it != end; it.increment(ec)) {
    std::error_code typeError;
    // Folders are left out, and so are entries whose type cannot be read.
    if (!it->is_regular_file(typeError)) continue;
    const std::string name = it->path().filename().string();
    if (MatchesAny(pattern_, name)) items_.push_back(name);
  }
  // Directory iteration has no specified order.
  std::sort(items_.begin(), items_.end(), FileListOrder);
}

std::shared_ptr<plat::Image> LoadPicture(const std::string& path) {
  // Each call reads the file again into an image of its own; share one by copying the pointer.
  return std::make_shared<plat::Image>(plat::LoadImageFile(path));
}

}  // namespace gm::forms
