// The field cursor: a highlight walked over a list of rows (the fields of a
// record or of the file structure, the print parameters) under a menu of
// choices. N and the down key move to the next position, the up key to the one
// before; at the ends the cursor wraps round or stays, as the walk says. Q ends
// the walk, and the command key runs the command on the position under the
// highlight. The choice made is left in menuChoice.
#pragma once

#include <functional>
#include <string>

struct FieldCursor {
  int first = 1, last = 1;  // the positions walked, from the first
  bool wraps = true;        // past the last comes the first, and before the first the last
  bool unmarkAtQuit = true; // Q shows the position without the highlight
  int menu = 0;
  std::string commandKey;
  std::function<void(int position, bool highlighted)> mark;
  std::function<bool(int position)> command;  // false ends the walk
};

void WalkFieldCursor(const FieldCursor& cursor);
