// The .DAR database file: writer and the four-state reader.
#pragma once

#include <string>

// Writes the whole database; true when the file is safely in place. A failure
// (disk full, no permission) leaves any old file as it was and has been shown
// on the error line.
bool SaveDatabase(const std::string& fileName);
// Reads a file behind mergeBase records; true when the whole file was read.
bool LoadDatabase(const std::string& fileName);
