// Environment values and the files of the current directory, found as DOS found
// them: names and patterns with "?" and "*" matched without regard to case.
#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace darvrun {

// The value of the variable; names compare without regard to case (an exact
// spelling wins). Empty when the variable is absent.
std::string GetEnvironmentValue(std::string_view name);

// Whether the file name matches the pattern ("?" one character, "*" any run),
// without regard to case.
bool MatchesPattern(std::string_view pattern, std::string_view name);

// The ordinary files (regular files, not directories) matching the name or
// pattern, as paths to open: the directory part is taken as it stands, the last
// part matched without regard to case. A name ending in "/" stands for all files
// of that directory.
std::vector<std::string> MatchingFiles(std::string_view pattern);

// The one file a plain name stands for: the exact spelling when it exists, else
// the first of its other spellings.
std::optional<std::string> FindFile(std::string_view name);

// Something other than an ordinary file (a directory, a FIFO, a device) that a
// plain name stands for when no ordinary file does: its path.
std::optional<std::string> FindOtherThanFile(std::string_view name);

// Opens a file for reading, close-on-exec and without ever waiting: what turns
// out not to be an ordinary file (a FIFO put there meanwhile) is closed again
// and sets notAFile. -1 (errno set, unless notAFile) when nothing was opened.
int OpenForReading(const std::string& path, bool& notAFile);

bool FileExists(std::string_view pattern);
// Deletes every ordinary file that matches; failures are ignored.
void DeleteFiles(std::string_view pattern);

}  // namespace darvrun
