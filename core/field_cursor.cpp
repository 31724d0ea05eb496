/*
 * Runs one loop that highlights a position, shows the menu and acts on the answer, until Q or a
 * command returning false ends it.
 */
#include "core/field_cursor.h"

#include "console/console.h"
#include "core/state.h"
#include "menu/menu_tables.h"

void WalkFieldCursor(const FieldCursor& cursor) {
  const std::string down(1, key::kDown), up(1, key::kUp);
  int at = cursor.first;
  for (;;) {
    cursor.mark(at, true);
    menuArrowExit = 1;
    menuChoice = ShowMenu(cursor.menu);
    // Tested first, so a command key of Q or N replaces that key's usual meaning.
    if (menuChoice == cursor.commandKey) {
      if (!cursor.command(at)) return;
    } else if (menuChoice == "Q") {
      if (cursor.unmarkAtQuit) cursor.mark(at, false);
      return;
    } else if (menuChoice == "N" || menuChoice == down) {
      cursor.mark(at, false);
      if (at < cursor.last) ++at;
      else if (cursor.wraps) at = cursor.first;
    } else if (menuChoice == up) {
      cursor.mark(at, false);
      if (at > cursor.first) --at;
      else if (cursor.wraps) at = cursor.last;
    }
  }
}
