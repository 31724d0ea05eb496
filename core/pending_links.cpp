// Weak stand-ins for the entry points of modules that are still being built on
// their own branches, so that every branch links and runs its tests alone. A real
// definition overrides its stand-in; this file goes once every module is on main.
#include "browse/view.h"
#include "console/console.h"
#include "console/pc/terminal.h"
#include "core/file_menu.h"
#include "edit/record_commands.h"
#include "formula/formula.h"
#include "menu/menu.h"
#include "menu/menu_tables.h"

#define DARV_PENDING __attribute__((weak))

DARV_PENDING void ResetConsoleState() {}
DARV_PENDING void ResetMenuToolState() {}
DARV_PENDING void ResetMenuTables() {}
DARV_PENDING void ResetFormulaTable() {}
DARV_PENDING void ResetRecordCommandState() {}
DARV_PENDING void FileMenu() {}
DARV_PENDING void EditMenu() {}
DARV_PENDING void ViewRecords() {}
DARV_PENDING void AddNewRecords() {}

namespace pc {
DARV_PENDING bool StartTerminal() { return false; }
DARV_PENDING void StopTerminal() {}
DARV_PENDING void EmergencyRestore() {}
}  // namespace pc
