// The File menu: Load, Create, Save, Delete, Merge.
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
