// The directory side of the file routines: the match of names without regard
// to case, the identity of a file, the directory listing and its wildcard patterns.
#include <dirent.h>
#include <sys/stat.h>

#include <algorithm>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "console/console.h"
#include "console/console_parts.h"
#include "console/pc/pc.h"

namespace {

std::string Upper(std::string text) {
  for (char& c : text) c = UpperCaseLetter(c);
  return text;
}

// Calls `visit` with the name of each entry of a directory (empty: the current
// one) in the directory's own order, the hidden ones (our own temporary files
// among them) left out. No entry is looked at beyond its name.
template <class Visit>
void ForEachEntry(const std::string& directory, Visit&& visit) {
  DIR* dir = ::opendir(directory.empty() ? "." : directory.c_str());
  if (!dir) return;
  while (dirent* entry = ::readdir(dir)) {
    if (entry->d_name[0] == '\0' || entry->d_name[0] == '.') continue;
    visit(std::string_view(entry->d_name));
  }
  ::closedir(dir);
}

bool SameIgnoringCase(std::string_view a, std::string_view b) {
  if (a.size() != b.size()) return false;
  for (size_t i = 0; i < a.size(); ++i)
    if (UpperCaseLetter(a[i]) != UpperCaseLetter(b[i])) return false;
  return true;
}

bool MatchesPattern(const std::string& name, const std::string& pattern);

// The names of the regular files of a directory that match a pattern, sorted
// without regard to case. Only the names that match are looked at on the disk.
std::vector<std::string> DirectoryFiles(const std::string& directory, const std::string& pattern) {
  std::vector<std::string> names;
  ForEachEntry(directory, [&](std::string_view entry) {
    std::string name(entry);
    if (MatchesPattern(name, pattern) && IsRegularFile(directory + name)) names.push_back(std::move(name));
  });
  std::sort(names.begin(), names.end(),
            [](const std::string& a, const std::string& b) { return Upper(a) < Upper(b); });
  return names;
}

// A wildcard match as the directory search does it: * any run, ? one character,
// letters without regard to case.
bool MatchesPattern(const std::string& name, const std::string& pattern) {
  // What follows the last * must end the name: most names of a large directory
  // fail here, at the cost of a few letters.
  std::size_t star = pattern.rfind('*');
  std::size_t tail = star == std::string::npos ? pattern.size() : pattern.size() - star - 1;
  if (star == std::string::npos ? name.size() != tail : name.size() < tail) return false;
  for (std::size_t k = 1; k <= tail; ++k) {
    char wanted = pattern[pattern.size() - k];
    if (wanted != '?' && UpperCaseLetter(wanted) != UpperCaseLetter(name[name.size() - k])) return false;
  }
  std::string n = Upper(name), p = Upper(pattern);
  std::size_t i = 0, j = 0, starAt = std::string::npos, resumeAt = 0;
  while (i < n.size()) {
    if (j < p.size() && (p[j] == '?' || p[j] == n[i])) {
      ++i;
      ++j;
    } else if (j < p.size() && p[j] == '*') {
      starAt = j++;
      resumeAt = i;
    } else if (starAt != std::string::npos) {
      j = starAt + 1;
      i = ++resumeAt;
    } else {
      return false;
    }
  }
  while (j < p.size() && p[j] == '*') ++j;
  return j == p.size();
}

}  // namespace

std::pair<std::string, std::string> SplitPath(const std::string& path) {
  std::size_t slash = path.rfind('/');
  if (slash == std::string::npos) return {"", path};
  return {path.substr(0, slash + 1), path.substr(slash + 1)};
}

bool IsRegularFile(const std::string& path) {
  struct stat info {};
  return ::stat(path.c_str(), &info) == 0 && S_ISREG(info.st_mode);
}

std::string FindFileName(const std::string& name) {
  if (name.empty()) return "";
  if (IsRegularFile(name)) return name;
  // Missing as written: the directory is read once, and only names that match
  // are looked at on the disk. Of several, the first in byte order.
  const auto parts = SplitPath(name);
  const std::string& directory = parts.first;
  const std::string& base = parts.second;
  std::string found;
  ForEachEntry(directory, [&](std::string_view entry) {
    if (SameIgnoringCase(entry, base) && (found.empty() || entry < found) &&
        IsRegularFile(directory + std::string(entry)))
      found = entry;
  });
  return found.empty() ? "" : directory + found;
}

FileIdentity IdentityOfFile(const std::string& name) {
  std::string path = FindFileName(name);
  struct stat status {};
  if (path.empty() || stat(path.c_str(), &status) != 0) return {};
  return {true, status.st_dev, status.st_ino, status.st_size, status.st_mtim.tv_sec, status.st_mtim.tv_nsec};
}

std::optional<size_t> ListFiles(const std::string& pattern, size_t first, int lastRow) {
  ioOk = -1;
  constexpr int kColumnWidth = 16;
  auto [directory, namePattern] = SplitPath(pattern);
  std::vector<std::string> names = DirectoryFiles(directory, namePattern);
  if (names.empty()) {
    PrintLine("No files found");
    return std::nullopt;
  }
  // A line end on row 24 would scroll the menu box away, so the list ends
  // there at the latest; the names that do not fit are left for the next page.
  constexpr int kLastScreenRow = pc::kRows - 1;
  lastRow = std::min(lastRow, kLastScreenRow);
  const int left = std::min(CursorColumn(), pc::kColumns);
  std::optional<size_t> notShown;
  for (size_t i = first; i < names.size() && !notShown; ++i) {
    const std::string& name = names[i];
    int width = (static_cast<int>(name.size()) / kColumnWidth + 1) * kColumnWidth;
    if (CursorColumn() > left && CursorColumn() + width - 1 > pc::kColumns) {
      if (CursorRow() >= lastRow) {
        notShown = i;
        break;
      }
      PrintLine();
      Locate(CursorRow(), left);
    }
    PrintText(name + std::string(width - name.size(), ' '));
  }
  if (CursorRow() < kLastScreenRow) PrintLine();
  return notShown;
}
