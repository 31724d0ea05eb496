// The .DAR database file: writer and the four-state reader.
#pragma once

#include <string>

// Writes the whole database; true when the file is safely in place. A failure
// (disk full, no permission) leaves any old file as it was and has been shown
// on the error line.
bool SaveDatabase(const std::string& fileName);
// Unsaved changes, when there are any, written safely to a recovery file beside
// the database: NAME.SAV, or when that exists the first free of NAME.SV1 to
// NAME.SV9, claimed without replacing anything (two copies of the program
// ending at once take two names), with the database's permissions. Shows
// nothing and waits for nothing. Returns the name written, or
// empty (nothing changed, no free name, or the write failed).
std::string WriteRecoveryFile();
// Reads a file behind mergeBase records; true when the whole file was read.
// A file whose data Save would write past the size Load takes (a Merge of two
// large files) is refused whole, and memory stays as it was.
bool LoadDatabase(const std::string& fileName);
// The size of the file Save would write now with `copies` more copies of
// record number i behind the last (0 copies: the data as it stands).
long long SavedSizeWithCopies(int i, int copies);
// True when a file of that size loads; otherwise the error line says why.
bool SizeFitsDatabaseFile(long long size);

// The database file as this program last saw it: read whole by a Load (with
// mergeBase 0), written by a Save, or named by Create. SeeDatabaseFile takes the
// file of that name as it is now (or its absence) as the one seen.
void SeeDatabaseFile(const std::string& fileName);
// True when the name is that of the file last seen and a file of that name is
// there but is not the one seen: another program (another darv, darvsplt, a
// copy) has written it since. A file that is gone has nothing to lose: false.
bool ChangedSinceSeen(const std::string& fileName);
// The state of this module alone, as start-up leaves it (called by ResetProgramState).
void ResetDatabaseFileState();
