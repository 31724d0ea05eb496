// The program state of the record manager: the record store, the file names,
// the tables filled at start-up and the key list of the last Re-Sort. All of it
// is global and lives for the whole run.
//
// How darv's modules depend on each other: this header and the database file
// header (core/database_file.h) are the bottom, and include none of the
// modules' headers; the main loop and File menu headers are included by
// nothing below them. Includes go one way: no two files include each other,
// directly or around a circle (tests/include_cycles.sh checks it). Each module
// declares the state it owns in its own header with one Reset...State function;
// ResetProgramState (core/program_reset.h) is the one place that calls them all.
#pragma once

#include <string>

constexpr int kMaxRecords = 500;
constexpr int kMaxFields = 18;

// recordData[r][f]: field f of stored row r; row 0 holds the field names. Column 0 unused.
extern std::string recordData[kMaxRecords + 1][kMaxFields + 1];
// recordOrder[i]: the row that is record number i as the user sees it. Entry 0 is 0.
extern int recordOrder[kMaxRecords + 1];
// Formula text per field 1..18 (empty: a plain field). Compiled code is in formula/formula.h.
extern std::string fieldFormula[kMaxFields + 1];
extern int recordCount;
extern int fieldCount;
extern std::string currentFileName;  // with ".DAR"; empty: no data in memory
extern std::string loadFileName;     // typed for Load and Create
extern std::string otherFileName;    // typed for Save, Delete and Merge
extern int dataChanged;              // 1: unsaved changes
extern int mergeBase;                // records already in memory when a file is read
extern std::string menuChoice;       // letter of the last menu choice
extern bool colourScreen;            // InitConsole's answer

extern std::string printPrompts[19];
extern std::string labelFormatName[6];

// The key fields of the last Re-Sort: sortKeys[0] the number of keys n,
// sortKeys[1..n] the fields in the order entered. Printed in the heading of
// column reports; cleared when the record order is reset or the fields renumbered.
extern int sortKeys[kMaxFields + 1];
void ClearSortKeys();

enum FieldKindCode { kText = 0, kInteger = 1, kCurrency = 2, kReal = 3, kTime = 4 };
// The kind from the last character of a field name: # $ ! @, anything else Text.
int FieldKind(const std::string& name);
inline bool IsNumericKind(int kind) { return kind != kText; }
// Integer, Currency and Real cells count by their value: reports sum them and
// Re-Sort orders them as numbers. Time, though numeric, counts as text.
inline bool IsCountedByValue(int kind) { return kind == kInteger || kind == kCurrency || kind == kReal; }

// A field name is typed into 30 columns (File Create, Change Fieldname).
constexpr int kFieldNameLength = 30;
// Why a name cannot be a field name, or empty when it can: what File Create
// takes (at most 30 characters as the editor types them under UPPERCASE: no
// small letter a-z, no double quote, no control code) and no "!!", which could
// not be told from a formula in the file. The empty name passes: it ends
// field definition, and each caller decides what it means.
std::string FieldNameFault(const std::string& name);

// The cell of record number i (through recordOrder) and field f.
inline std::string& RecordCell(int i, int f) { return recordData[recordOrder[i]][f]; }

// The state of this module alone, as start-up leaves it (called by ResetProgramState).
void ResetDatabaseState();
void FillStartUpTables();
