// The Edit menu and its record commands: Change, Delete, Add, Replicate, with
// the record selection prompts and the record display they share.
#pragma once

#include <string>

// The range the last record selection chose (record numbers, 1-based).
extern int firstRecord;
extern int lastRecord;

void EditMenu();
void RecordMenu();
void ShowRecordCount();
void AskRecordNumber();
void AskRecordRange();
void SelectRecords();
std::string FieldLabel(int field);
void ShowRecord(int i);
void EditCell(int i, int field);
void BrowseRecordFields(int i);
void ChangeRecord();
void DeleteRecords();
void AddNewRecords();
void ReplicateRecord();

void ResetRecordCommandState();
