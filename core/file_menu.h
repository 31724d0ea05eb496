// The File menu: Load, Create, Save, Delete, Merge, and the field list display.
#pragma once

#include <string>

void FileMenu();
void LoadCommand();
void CreateCommand();
void SaveCommand();
void DeleteCommand();
void MergeCommand();
void AskSaveChanges();
std::string AskFileName();
bool CheckFileExists(const std::string& name, int report);
std::string StripExtension(const std::string& name);
void ShowFileList();
void ShowFieldLine(int field);
void ShowFieldList();
void ShowFieldHeadings();
// A name holding "!!" could not be told from its formula in the file: for one,
// shows the error and returns false.
bool CheckFieldName(const std::string& name);
// Reads a field name at its field line until one passes CheckFieldName.
std::string InputFieldName(int field);
