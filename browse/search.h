// Search: the records whose text in one field, or in any field, holds a search
// text in any mix of capitals; each hit in turn, then the list of all hits.
#pragma once

#include <string>

// The fields examined: 1 and fieldCount for all fields, the chosen field twice for one.
extern int searchFirstField;
extern int searchLastField;
extern std::string searchLabel;  // "Search ALL fields", or the name of the one field
extern std::string searchText;   // in its upper-case form
// Hits found so far (their record numbers are kept in a list of Search's own).
extern int hitCount;

void SearchRecords();
// The Hardcopy of a hit: record number i appended to REPORT.LIS through the
// report output, one line per field (the name, blanks to column 20, the cell),
// then an empty line. The print parameter Where is set to 0 and stays 0.
void PrintRecordCopy(int i);

void ResetSearchState();
