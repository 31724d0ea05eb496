// The record commands of the Edit menu: Change, Delete, Add, Replicate, with
// the record selection prompts, the record display and the cell edit that the
// field commands share.
#pragma once

#include <string>

// The range the last record selection chose (record numbers, 1-based).
extern int firstRecord;
extern int lastRecord;
// The record number whose form Add New Record shows now (0: none). It counts in
// recordCount while it is typed, but until its entry ends it is no record.
extern int recordInEntry;
// Ends an unfinished entry as an empty entry ends it: the record is dropped.
// For a way out in the middle of the entry (a signal, a serious error), so
// that nothing saved holds it.
void DropRecordInEntry();

void RecordMenu();
void ShowRecordCount();
void AskRecordNumber();
void AskRecordRange();
void SelectRecords();
std::string FieldLabel(int field);
void ShowRecord(int i);
void EditCell(int i, int field);
// Computes the formula of field for record number i and stores the result in its cell.
const std::string& CalculateCell(int i, int field);
// A calculated value as the commands show it: on the row from column 20,
// left-aligned in 17 columns, cut beyond.
void ShowCalculatedValue(int row, const std::string& value);
void BrowseRecordFields(int i);
void ChangeRecord();
void DeleteRecords();
void AddNewRecords();
void ReplicateRecord();

void ResetRecordCommandState();
