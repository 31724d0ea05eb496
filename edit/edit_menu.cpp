#include "edit/edit_menu.h"

#include "core/state.h"
#include "edit/field_commands.h"
#include "edit/record_commands.h"
#include "edit/title_commands.h"
#include "menu/menu.h"
#include "menu/menu_tables.h"

// Each command returns to the main menu when it ends, as Q does here.
void EditMenu() {
  ShowTitle("Edit");
  menuChoice = ShowMenu(kEditMenu);
  if (menuChoice == "R") RecordMenu();
  else if (menuChoice == "F") FieldEdit();
  else if (menuChoice == "T") TitleEdit();
}
