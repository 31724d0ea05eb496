/*
 * Finds environment values and directory entries whose case may differ from the name asked for.
 * File lookups go through MatchingEntries, which scans one directory, filters names with
 * MatchesPattern and paths with a predicate, and sorts the result. FindEntry tries the exact path
 * before that scan. Nothing is cached, so each call sees the directory as it is then.
 */
#include "launcher/files.h"

#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cctype>

extern char** environ;

namespace darvrun {
namespace {

// tolower is undefined for negative values other than EOF, so bytes above 127 pass through
// unsigned char.
char Lower(char c) { return static_cast<char>(std::tolower(static_cast<unsigned char>(c))); }

bool SameIgnoringCase(std::string_view a, std::string_view b) {
  return a.size() == b.size() && std::equal(a.begin(), a.end(), b.begin(),
                                            [](char x, char y) { return Lower(x) == Lower(y); });
}

bool IsOrdinaryFile(const std::string& path) {
  // stat follows symbolic links, so a link to a regular file counts as one and a dangling link
  // does not.
  struct stat status {};
  return stat(path.c_str(), &status) == 0 && S_ISREG(status.st_mode);
}

// Something of that name that is not an ordinary file: a directory, a FIFO, a device.
bool IsOtherThanFile(const std::string& path) {
  struct stat status {};
  return stat(path.c_str(), &status) == 0 && !S_ISREG(status.st_mode);
}

// The entries matching the pattern (see MatchingFiles) for which `kind` holds, sorted.
std::vector<std::string> MatchingEntries(std::string_view pattern, bool (*kind)(const std::string&)) {
  if (pattern.empty()) return {};
  size_t slash = pattern.rfind('/');
  // The slash stays on, so directory + name is a complete path; with no slash the results are bare
  // names.
  std::string directory = slash == std::string_view::npos ? "" : std::string(pattern.substr(0, slash + 1));
  std::string_view namePattern = slash == std::string_view::npos ? pattern : pattern.substr(slash + 1);
  if (namePattern.empty()) namePattern = "*";
  std::vector<std::string> files;
  DIR* folder = opendir(directory.empty() ? "." : directory.c_str());
  if (!folder) return files;
  while (dirent* entry = readdir(folder)) {
    std::string_view name(entry->d_name);
    if (name == "." || name == ".." || !MatchesPattern(namePattern, name)) continue;
    std::string path = directory + std::string(name);
    if (kind(path)) files.push_back(path);
  }
  closedir(folder);
  // readdir gives no fixed order; sorting makes the entry FindEntry takes from the front
  // predictable.
  std::sort(files.begin(), files.end());
  return files;
}

// The entry of that name for which `kind` holds: the exact spelling when it
// does, else the first of its other spellings.
std::optional<std::string> FindEntry(std::string_view name, bool (*kind)(const std::string&)) {
  std::string exact(name);
  if (kind(exact)) return exact;
  std::vector<std::string> entries = MatchingEntries(name, kind);
  if (entries.empty()) return std::nullopt;
  return entries.front();
}

}  // namespace

std::string GetEnvironmentValue(std::string_view name) {
  std::optional<std::string> other;
  for (char** entry = environ; entry && *entry; ++entry) {
    std::string_view text(*entry);
    size_t equals = text.find('=');
    if (equals == std::string_view::npos) continue;
    std::string_view entryName = text.substr(0, equals);
    if (entryName == name) return std::string(text.substr(equals + 1));
    // Only the first inexact match is kept, and the loop runs on because an exact spelling may
    // still follow.
    if (!other && SameIgnoringCase(entryName, name)) other = std::string(text.substr(equals + 1));
  }
  return other.value_or("");
}

bool MatchesPattern(std::string_view pattern, std::string_view name) {
  // Greedy matching with one point to come back to after the last "*".
  size_t p = 0, n = 0, starP = std::string_view::npos, starN = 0;
  // With "*.LIS" and "a.b.lis", the first dot matches but "b" fails against "L"; the star then
  // takes one character more, until the second dot fits and the rest matches.
  while (n < name.size()) {
    if (p < pattern.size() && pattern[p] == '*') {
      starP = p++;
      starN = n;
    } else if (p < pattern.size() && (pattern[p] == '?' || Lower(pattern[p]) == Lower(name[n]))) {
      ++p;
      ++n;
    } else if (starP != std::string_view::npos) {
      p = starP + 1;
      n = ++starN;
    } else {
      return false;
    }
  }
  while (p < pattern.size() && pattern[p] == '*') ++p;
  // Leftover pattern other than stars means failure: "A?" does not match "A".
  return p == pattern.size();
}

std::vector<std::string> MatchingFiles(std::string_view pattern) { return MatchingEntries(pattern, IsOrdinaryFile); }

std::optional<std::string> FindFile(std::string_view name) { return FindEntry(name, IsOrdinaryFile); }

std::optional<std::string> FindOtherThanFile(std::string_view name) {
  if (IsOrdinaryFile(std::string(name))) return std::nullopt;
  return FindEntry(name, IsOtherThanFile);
}

int OpenForReading(const std::string& path, bool& notAFile) {
  notAFile = false;
  // Without O_NONBLOCK, opening a FIFO that has no writer would wait; O_NOCTTY keeps a terminal
  // device from becoming the controlling terminal.
  int fd = open(path.c_str(), O_RDONLY | O_NONBLOCK | O_NOCTTY | O_CLOEXEC);
  if (fd < 0) return -1;
  struct stat status {};
  // Testing the descriptor rather than the path describes what was really opened, even if the name
  // has since been replaced.
  if (fstat(fd, &status) != 0 || !S_ISREG(status.st_mode)) {
    notAFile = true;
    close(fd);
    return -1;
  }
  return fd;
}

bool FileExists(std::string_view pattern) { return !MatchingFiles(pattern).empty(); }

void DeleteFiles(std::string_view pattern) {
  // The list is complete before the first unlink, so deleting cannot disturb the scan.
  for (const std::string& path : MatchingFiles(pattern)) unlink(path.c_str());
}

}  // namespace darvrun
