/*
 * Returns the program to its start-up state by running the modules' resets one after another;
 * RunProgram calls it before the console is set up and anything is drawn.
 */
#include "core/program_reset.h"

#include "browse/search.h"
#include "browse/sort.h"
#include "browse/view.h"
#include "console/console.h"
#include "core/database_file.h"
#include "core/state.h"
#include "edit/field_commands.h"
#include "edit/record_commands.h"
#include "formula/formula.h"
#include "menu/menu.h"
#include "menu/menu_tables.h"
#include "report/column_report.h"
#include "report/labels.h"
#include "report/parameter_file.h"
#include "report/report_output.h"
#include "report/summary_file.h"

void ResetProgramState() {
  ResetConsoleState();
  ResetMenuToolState();
  ResetMenuTables();
  ResetFormulaTable();
  ResetRecordCommandState();
  ResetFieldCommandState();
  ResetViewState();
  ResetSearchState();
  ResetSortState();
  ResetPrintParameterState();
  ResetReportOutputState();
  ResetColumnReportState();
  ResetSummaryFileState();
  ResetLabelState();
  // Sets colourScreen to true, so InitConsole's answer has to be stored after this reset, as
  // RunProgram does.
  ResetDatabaseState();
  ResetDatabaseFileState();
}
