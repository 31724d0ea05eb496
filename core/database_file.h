// The .DAR database file: writer and the four-state reader.
#pragma once

#include <string>

// Writes the whole database; true when the file is safely in place. A failure
// (disk full, no permission) leaves any old file as it was and has been shown
// on the error line.
bool SaveDatabase(const std::string& fileName);
// Unsaved changes, when there are any, written safely to a recovery file beside
// the database: NAME.SAV, or when that exists the first free of NAME.SV1 to
// NAME.SV9. Shows nothing and waits for nothing. Returns the name written, or
// empty (nothing changed, no free name, or the write failed).
std::string WriteRecoveryFile();
// Reads a file behind mergeBase records; true when the whole file was read.
bool LoadDatabase(const std::string& fileName);
