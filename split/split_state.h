// The state of darvsplt. The tables have the shape of the record manager's but
// are this program's own (the two are never linked together). All of it is
// global and lives for the whole run.
#pragma once

#include <cstdint>
#include <string>

constexpr int kMaxRecords = 500;
constexpr int kMaxFields = 18;

// Row 0: the field lines of the source as stored (name, and "!!" and the formula
// when the field has one); rows 1..recordCount: the cells. Column 0 unused.
extern std::string recordData[kMaxRecords + 1][kMaxFields + 1];
extern int recordCount;
extern int fieldCount;
extern std::string sourceName;       // as typed, without ".DAR"
extern int splitField;               // 1..fieldCount
extern int splitOperator;            // 1..6, a set of comparison bits
extern std::string splitValue;       // the value typed
extern int16_t splitNumber;          // splitValue as a number, rounded halves to even
extern bool numericField;            // the chosen field's line ends in "#"
extern int targetFile[kMaxRecords + 1];  // per record: 1 matching, 2 the others
extern int targetCount[3];               // records given to new file 1 and 2
extern std::string newFileName[3];       // the two new names as typed, without ".DAR"
// The program's exit status: 0, or 1 when the run could not do what was asked
// (a source that cannot be read or split, a new file not written, a failure).
extern int splitStatus;

// The bits of a comparison of a record's field with the value; an operator
// code is the set of the bits it accepts.
constexpr int kEqualBit = 1, kLessBit = 2, kGreaterBit = 4;

// Everything as before the run (tests).
void ResetSplitState();
