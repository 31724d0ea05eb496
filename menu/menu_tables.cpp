/*
 * Holds the text of the numbered menus and runs one of them on request. FillMenuTables copies the
 * constant rows into menuBar, menuKeys and menuHelp, and ShowMenu hands the three strings at one
 * index to RunMenu, which draws the bar and waits for a choice. The copy must come first: with
 * empty keys RunMenu returns "~" without waiting for a key. lastMenuNumber and menuArrowExit carry
 * state from one ShowMenu call to the next.
 */
#include "menu/menu_tables.h"

#include <stdexcept>

#include "menu/menu.h"

std::string menuBar[kMenuCount];
std::string menuKeys[kMenuCount];
std::string menuHelp[kMenuCount];
int lastMenuNumber = 0;
// RunMenu puts this back to 0 whenever it returns, so a caller that wants Up or Down to leave a
// menu from its first item must set it before each ShowMenu.
int menuArrowExit = 0;

namespace {

// Help line of every Quit item that leads back to the main menu.
#define BACK "Return to the DARV main menu"

struct MenuEntry {
  // RunMenu marks an item from the blank before its key letter to the next blank, so the words of
  // one item are joined by '-' or '_'. For key E in the main menu it finds " E" at index 6 and
  // reverses " Edit ".
  const char* bar;
  // One capital per item, in bar order; typed letters are raised to capitals before they are
  // looked up here.
  const char* keys;
  // One piece per key, parted by single backslashes. With an empty text RunMenu draws no help
  // line, so a message shown by the caller stays visible during the menu.
  const char* help;
};

// Rows must stand in the order of MenuNumber. A number added there without a row here leaves null
// pointers, which FillMenuTables must not assign to a string.
const MenuEntry kMenus[kMenuCount] = {
    {" File  Edit  View  Search  Re-Sort  Print  About  Quit ", "FEVSRPAQ",
     "Filing functions - Load Create Save Merge etc.\\"
     "Change, Delete or Add information\\"
     "Display Records for Reviewing\\"
     "Search file for key information\\"
     "Sort file alphabetically or numerically\\"
     "Print report\\"
     "Info about D.A.R.V.\\"
     "Exit from DARV program"},
    {" Load  Create  Save  Delete  Merge  Quit ", "LCSDMQ",
     "Load previously saved file\\"
     "Create a new file structure\\"
     "Save current file\\"
     "Permanently Delete a file from the directory\\"
     "Merge previously saved file to the current one\\" BACK},
    {" Record-Edit  Field-Edit  Title-Edit  Quit ", "RFTQ",
     "Change, Delete, or Add record information\\"
     "Edit a single field across many records\\"
     "Change, Delete, or Add field titles\\" BACK},
    {" One-Record  Range  All-Records  Quit ", "ORAQ",
     "Perform option on One Record Only\\"
     "Perform option on a Range of Records\\"
     "Perform option on All Records\\" BACK},
    {" One-Field  All-Fields  Quit ", "OAQ",
     "Perform search based on One Field Only\\"
     "Perform search based on All Fields\\" BACK},
    {" Change  Delete  Add  Replicate  Quit ", "CDARQ",
     "Change the contents of one record\\"
     "Delete record(s) from file\\"
     "Add new records to file\\"
     "Repeat or copy record contents to new record\\" BACK},
    {" Okay ", "O", ""},
    {" Yes  No  |  Do you wish to SAVE changes first? ", "YN", ""},
    {" No-Change  Change  Quit ", "NCQ",
     "Do not change data\\"
     "Change data\\" BACK},
    {" Next  Delete  Quit ", "NDQ", ""},
    {" Change  Delete  Add  Formula_change  Quit ", "CDAFQ", ""},
    {" Next  Previous  Hardcopy  Edit  Quit ", "NPHEQ", ""},
    {" Okay  Cancel ", "OC", ""},
    {" Full_budget  Summary  Help  Quit ", "FSHQ", ""},
    {" Edit-Parameters  Change-Order  Print  Labels  Budget  Quit ", "ECPLBQ",
     "Set report spacing, margins, copies, titles, etc.\\"
     "Set column order for report\\"
     "Print report based on current settings\\"
     "Print mailing labels\\"
     "Print a budget formatted report\\" BACK},
    {" Format-Label  Alignment-Pattern  Margin-Offset  Print-Labels  Quit ", "FAMPQ",
     "Select 5 or 8 lines, one up or three up format\\"
     "Print alignment pattern\\"
     "Adjust left margin\\"
     "Print mailing labels\\" BACK},
    {" Yes  No  |  Do you wish to use previous settings? ", "YN", ""},
    {" Yes  No  |  Do you wish to save print parameters? ", "YN", ""},
    {" Add_numeric_suffix  Remove_formula ", "AR", ""},
    {" Next  Previous  Edit  Quit ", "NPEQ", ""},
    {" Quit  Previous  Edit ", "QPE", ""},
    {" Next  Edit  Quit ", "NEQ", ""},
    {" Okay  Edit ", "OE", ""},
    {" Add_data  Constant_fill  If_use  Formula_calculation ", "ACIF",
     "Enter data for each record separately\\"
     "Enter a single value into each record\\"
     "Use the data in one field to select a value\\"
     "Use a formula to compute the field entry"},
    {" Add_data  Constant_fill  If_use ", "ACI",
     "Enter data for each record separately\\"
     "Enter a single value into each record\\"
     "Use the data in one field to select a value\\"},
    {" Yes  No  |  Do you wish to replace the old file? ", "YN", ""},
};

#undef BACK

}  // namespace

void FillMenuTables() {
  for (int i = 0; i < kMenuCount; ++i) {
    menuBar[i] = kMenus[i].bar;
    menuKeys[i] = kMenus[i].keys;
    menuHelp[i] = kMenus[i].help;
  }
}

std::string ShowMenu(int number) {
  if (number < 0 || number >= kMenuCount)
    throw std::out_of_range("menu number " + std::to_string(number));
  // Another menu's bar may have been longer, so the first draw then fills up the border: after "
  // Okay ", 6 characters, come 70 line characters. The same menu again covers its own bar exactly.
  int newMenu = number != lastMenuNumber ? 1 : 0;
  std::string choice =
      RunMenu(menuBar[number], menuKeys[number], menuHelp[number], newMenu, menuArrowExit);
  // ShowError calls RunMenu directly and leaves this number alone; it clears the bar itself, so
  // nothing of "Resume" remains.
  lastMenuNumber = number;
  return choice;
}

void ResetMenuTables() {
  FillMenuTables();
  lastMenuNumber = 0;
  menuArrowExit = 0;
}
