/*
 * Steps through a chosen range of records, one per turn of a loop. The menu answer moves
 * viewRecord or, after E, leaves it, so the same record is shown again. Q keeps the number
 * reached.
 */
#include "browse/view.h"

#include "console/console.h"
#include "core/state.h"
#include "edit/record_commands.h"
#include "menu/menu.h"
#include "menu/menu_tables.h"

int viewRecord = 0;

void ResetViewState() { viewRecord = 0; }

namespace {

// The step bar offers Previous and Next only where the range goes on.
MenuNumber StepMenuFor(int record) {
  // Tested first, since a lone record equals both ends and would otherwise get the first-record
  // bar.
  if (firstRecord == lastRecord) return kStepOnlyMenu;
  if (record == firstRecord) return kStepFirstMenu;
  if (record == lastRecord) return kStepLastMenu;
  return kStepMenu;
}

}  // namespace

void ViewRecords() {
  ShowTitle("View");
  SelectRecords();
  if (menuChoice == "Q") return;
  if (lastRecord == firstRecord) ShowTitle("View One Record");
  else if (firstRecord == 1 && lastRecord == recordCount) ShowTitle("View All Records");
  else ShowTitle("View Range of Records");
  viewRecord = firstRecord;
  // Only the upper end is tested, so staying at or above firstRecord depends on the bar not giving
  // P there.
  while (viewRecord <= lastRecord) {
    ShowMessage("Record #" + NumberText(static_cast<float>(viewRecord)));
    ShowRecord(viewRecord);
    menuChoice = ShowMenu(StepMenuFor(viewRecord));
    if (menuChoice == "E") BrowseRecordFields(viewRecord);
    else if (menuChoice == "O") viewRecord = lastRecord + 1;
    else if (menuChoice == "N") ++viewRecord;
    else if (menuChoice == "P") --viewRecord;
    else if (menuChoice == "Q") break;
  }
  ClearFromRow(4);
}
