// The program's menus 0..25 and ShowMenu, which runs one of them by number.
#pragma once

#include <string>

// The menus by number, in the order of the table.
enum MenuNumber : int {
  kMainMenu = 0,
  kFileMenu = 1,
  kEditMenu = 2,             // Record-Edit Field-Edit Title-Edit Quit
  kRangeMenu = 3,            // One-Record Range All-Records Quit
  kSearchMenu = 4,           // One-Field All-Fields Quit
  kRecordMenu = 5,           // Change Delete Add Replicate Quit
  kOkayMenu = 6,
  kSaveChangesMenu = 7,      // Do you wish to SAVE changes first?
  kChangeDataMenu = 8,       // No-Change Change Quit
  kNextDeleteMenu = 9,       // Next Delete Quit
  kTitleMenu = 10,           // Change Delete Add Formula_change Quit
  kSearchHitMenu = 11,       // Next Previous Hardcopy Edit Quit
  kOkayCancelMenu = 12,
  kBudgetMenu = 13,          // Full_budget Summary Help Quit
  kPrintMenu = 14,           // Edit-Parameters Change-Order Print Labels Budget Quit
  kLabelsMenu = 15,          // Format-Label Alignment-Pattern Margin-Offset Print-Labels Quit
  kPreviousSettingsMenu = 16,  // Do you wish to use previous settings?
  kSaveParametersMenu = 17,  // Do you wish to save print parameters?
  kSuffixMenu = 18,          // Add_numeric_suffix Remove_formula
  kStepMenu = 19,            // Next Previous Edit Quit
  kStepLastMenu = 20,        // Quit Previous Edit
  kStepFirstMenu = 21,       // Next Edit Quit
  kStepOnlyMenu = 22,        // Okay Edit
  kFillMenu = 23,            // Add_data Constant_fill If_use Formula_calculation
  kFillNoFormulaMenu = 24,   // Add_data Constant_fill If_use
  kReplaceFileMenu = 25,     // Do you wish to replace the old file?
  kMenuCount = 26
};
extern std::string menuBar[kMenuCount];
extern std::string menuKeys[kMenuCount];
extern std::string menuHelp[kMenuCount];
extern int lastMenuNumber;
extern int menuArrowExit;

void FillMenuTables();
std::string ShowMenu(int number);

void ResetMenuTables();
