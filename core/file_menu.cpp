// The File menu: Load, Create, Save, Delete and Merge of database files in the
// current directory, and the file name prompt.
#include "core/file_menu.h"

#include <algorithm>
#include <array>

#include "console/console.h"
#include "console/input.h"
#include "core/database_file.h"
#include "core/field_layout.h"
#include "core/field_list.h"
#include "core/state.h"
#include "edit/record_commands.h"
#include "formula/formula.h"
#include "menu/menu.h"
#include "menu/menu_tables.h"

namespace {

constexpr int kProbeFile = 1;
constexpr char kDefineFieldsMessage[] = " Define FIELD names  |  Enter a blank field name to QUIT";

// False when the database file was written by another program since this one
// last read or wrote it and the user would rather keep it.
bool MayReplace(const std::string& name) {
  if (!ChangedSinceSeen(name)) return true;
  int newMenu = 1, arrowExit = 0;
  bool replace = RunMenu(" Yes  No  |  " + name + " was changed since it was loaded - overwrite? ", "YN", "",
                         newMenu, arrowExit) == "Y";
  ClearMenuBar();
  return replace;
}

// Deletes a file (its name matched without regard to case) and tells the user
// when that failed.
void DeleteAndCheck(const std::string& name) {
  DeleteFile(name);
  if (ioOk == 0) ShowError(name + " could not be deleted!");
}

// Empties the record store and the formula table: a new structure starts from
// nothing, so no name, formula or cell of the data before can show.
void ForgetDatabase() {
  for (auto& row : recordData)
    for (auto& cell : row) cell.clear();
  for (int f = 1; f <= kMaxFields; ++f) ClearFormula(f);
  for (int i = 0; i <= kMaxRecords; ++i) recordOrder[i] = 0;
  ClearSortKeys();
  recordCount = 0;
  fieldCount = 0;
}

// The start of Load, Create and Merge: the title, and the offer to save
// unsaved changes before the data in memory is given up or added to.
void BeginCommand(const std::string& title) {
  ClearMenuBar();
  ShowTitle(title);
  if (dataChanged == 1) {
    AskSaveChanges();
    ShowTitle(title);
  }
}

}  // namespace

std::string StripExtension(const std::string& name) { return name.substr(0, name.find('.')); }

bool CheckFileExists(const std::string& name, int report) {
  bool found = !name.empty() && OpenFile(name, kProbeFile, "I") != 0;
  if (found) CloseFile(kProbeFile);
  // A file that is there but may not be read is told as such, not as missing.
  if (!found && report == -1)
    ShowError(name + (FindFileName(name).empty() ? " not found in this directory!" : " cannot be read!"));
  return found;
}

std::string AskFileName() {
  ShowMessage("Filename: ");
  std::string name = StripExtension(InputField("NOPUNC", 8));
  if (!name.empty()) name += ".DAR";
  ClearMessageLine();
  return name;
}

// A save that failed (its error has been shown) asks again, so unsaved changes
// are given up only when the user answers No.
void AskSaveChanges() {
  while (ShowMenu(kSaveChangesMenu) == "Y") {
    SaveCommand();
    if (dataChanged != 1) break;
  }
  ClearMenuBar();
}

void ShowFileList() {
  ClearFromRow(4);
  ListFiles("*.DAR");
}

void LoadCommand() {
  BeginCommand("File Load");
  std::string name = AskFileName();
  if (name.empty() || !CheckFileExists(name, -1)) return;
  ShowTitle("File Load:" + name);
  ShowMessage("Loading...");
  mergeBase = 0;
  dataChanged = 0;
  if (LoadDatabase(name)) {
    currentFileName = name;
    loadFileName = name;
  } else {
    currentFileName.clear();
  }
}

void CreateCommand() {
  std::string name;
  while (true) {
    BeginCommand("File Create");
    name = AskFileName();
    if (name.empty()) return;
    ShowTitle("File Create:" + name);
    if (!CheckFileExists(name, 0)) break;
    if (ShowMenu(kReplaceFileMenu) != "N") {
      ClearMenuBar();
      break;
    }
  }
  // The file the user agreed to replace (or none): only another one is asked about.
  SeeDatabaseFile(name);
  // From here the data in memory is given up for the new structure.
  ForgetDatabase();
  ShowMessage(kDefineFieldsMessage);
  ClearFromRow(4);
  ShowFieldHeadings();
  for (int f = 1; f <= kMaxFields; ++f) {
    ShowFieldLine(f);
    recordData[0][f] = InputFieldName(f);
    if (IsNumericKind(FieldKind(recordData[0][f]))) {
      fieldFormula[f] = PromptFormula(f, 45, "Enter formula:");
      ShowMessage(kDefineFieldsMessage);
    }
    if (recordData[0][f].empty()) break;
    fieldCount = f;
  }
  recordCount = 0;
  recordOrder[0] = 0;
  if (fieldCount == 0) {
    // Nothing was created: no file is open, so no later Save or Quit can write
    // an empty file over the one that was open before.
    currentFileName.clear();
    dataChanged = 0;
    return;
  }
  if (fieldCount == kMaxFields) ShowError("No more fields can be created!");
  currentFileName = name;
  loadFileName = name;
  dataChanged = 1;
  AddNewRecords();
}

void SaveCommand() {
  ClearMenuBar();
  ShowTitle("File Save:" + std::string(" <ENTER> ") + "for " + currentFileName);
  otherFileName = AskFileName();
  std::string target = otherFileName.empty() ? currentFileName : otherFileName;
  ShowTitle("File Save:" + target);
  if (!MayReplace(target)) return;
  ShowMessage("Saving...");
  // The name becomes the current one only once the data is safely there; a
  // failed save keeps the changes marked as unsaved.
  if (SaveDatabase(target)) {
    currentFileName = target;
    dataChanged = 0;
  }
}

void DeleteCommand() {
  while (true) {
    ClearMenuBar();
    ShowTitle("File Delete");
    otherFileName = AskFileName();
    if (otherFileName.empty() || !CheckFileExists(otherFileName, -1)) return;
    ShowTitle("File Delete:" + otherFileName);
    ShowMessage("Do you really want to delete " + otherFileName + " (YES/NO) ... ");
    if (InputField("UPPERCASE", 3) == "YES") break;
  }
  DeleteAndCheck(otherFileName);
  std::string printFile = StripExtension(otherFileName) + ".PRN";
  if (CheckFileExists(printFile, 0)) DeleteAndCheck(printFile);
}

void MergeCommand() {
  BeginCommand("File Merge");
  otherFileName = AskFileName();
  ShowTitle("File Merge:" + otherFileName);
  ShowMessage("Merging...");
  mergeBase = recordCount;
  if (LoadDatabase(otherFileName)) dataChanged = 1;
}

void FileMenu() {
  while (true) {
    ShowTitle("File");
    ShowFileList();
    std::string choice = ShowMenu(kFileMenu);
    if (currentFileName.empty() && (choice == "S" || choice == "M")) {
      ShowError("No data in memory!");
      continue;
    }
    if (choice == "L") {
      LoadCommand();
      if (currentFileName.empty()) continue;
    } else if (choice == "C") {
      CreateCommand();
      if (currentFileName.empty()) continue;
    } else if (choice == "S") {
      SaveCommand();
    } else if (choice == "D") {
      DeleteCommand();
      continue;
    } else if (choice == "M") {
      MergeCommand();
    } else if (choice != "Q") {
      continue;
    }
    break;
  }
  ClearFromRow(4);
}
