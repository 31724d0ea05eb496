#include "core/main_loop.h"

#include <csignal>
#include <cstdio>
#include <string_view>

#include "browse/search.h"
#include "browse/sort.h"
#include "browse/view.h"
#include "console/console.h"
#include "console/crash_guard.h"
#include "console/pc/terminal.h"
#include "core/database_file.h"
#include "core/file_menu.h"
#include "core/program_reset.h"
#include "core/state.h"
#include "edit/edit_menu.h"
#include "edit/record_commands.h"
#include "menu/menu.h"
#include "menu/menu_tables.h"
#include "report/print_menu.h"

namespace {

// Place in the main menu (1..8) of the command running now; 0 outside a command.
int errorLocation = 0;

const char kMainMenuKeys[] = "FEVSRPAQ";

void WriteIntroduction() {
  Locate(5, 33);
  PrintText("--- D A R V  ---");
  Locate(7, 17);
  PrintText("--- Varnolith ---");
  Locate(12, 25);
  PrintText("--- I N S T R U C T I O N S ---");
  Locate(14, 5);
  PrintText("Use arrow keys to select option and then press");
  PrintText(" <ENTER> ");
  PrintText("to execute it.");
  Locate(16, 36);
  PrintText("...OR...");
  Locate(18, 13);
  PrintText("Press first letter of option to select and execute it.");
}

// Start-up after the error handler is in place, the main loop and the quit sequence.
void RunProgram() {
  ResetProgramState();  // the menu, prompt and label tables filled, everything else empty
  colourScreen = InitConsole();
  WriteIntroduction();
  DrawMenuBox();
  MainLoop();
  QuitProgram();
}

}  // namespace

void ShowSeriousError(int errorCode) {
  // After a memory fault the data in memory may be damaged: it is never saved
  // over the database, only to a recovery file, as on SIGTERM.
  if (errorCode == SIGSEGV || errorCode == SIGBUS) pc::EndAsTerminated(errorCode);
  DropRecordInEntry();  // a record the failure cut short is no record
  SeriousErrorScreen(errorCode, errorLocation);
}

void SaveWorkOnTermination() {
  DropRecordInEntry();
  if (dataChanged == 1 && !currentFileName.empty()) {
    std::string name = WriteRecoveryFile();
    if (name.empty())
      std::fputs("darv: the unsaved changes could not be written to a recovery file\n", stderr);
    else
      std::fprintf(stderr, "darv: the unsaved changes were written to %s (copy it to a .DAR name to load it)\n",
                   name.c_str());
  }
  ClosePrinter();  // a printer command still running is stopped, not left behind
}

int StartUp() {
  InstallCrashHandlers();
  pc::SetTerminationHook(SaveWorkOnTermination);
  // Both the normal run and a serious error end in the quit sequence and return here.
  RunGuarded(RunProgram, ShowSeriousError);
  return 0;
}

void MainLoop() {
  for (;;) {
    errorLocation = 0;
    ShowTitle("");
    menuChoice = ShowMenu(kMainMenu);
    if (currentFileName.empty() && menuChoice != "A" && menuChoice != "F" && menuChoice != "Q") {
      ShowError("Select FILE or QUIT option only...");
      continue;
    }
    ClearFromRow(4);
    if (menuChoice == "Q") return;
    // The command's place in the main menu tells where a serious error happened.
    size_t place = std::string_view(kMainMenuKeys).find(menuChoice);
    errorLocation = place == std::string_view::npos ? 0 : static_cast<int>(place) + 1;
    if (menuChoice == "F") {
      FileMenu();
    } else if (menuChoice == "E") {
      EditMenu();
    } else if (menuChoice == "V") {
      ViewRecords();
    } else if (menuChoice == "S") {
      SearchRecords();
    } else if (menuChoice == "R") {
      SortRecords();
    } else if (menuChoice == "P") {
      PrintMenu();
    } else if (menuChoice == "A") {
      ShowAbout();
    }
  }
}

void ShowAbout() {
  ClearFromRow(4);
  PrintLine();
  PrintLine("Information about the D.A.R.V. System");
  PrintLine("-------------------------------------");
  PrintLine("Version   : 1995 September 16");
  PrintLine();
  PrintLine();
  PrintLine("Limitations due to design constraints");
  PrintLine("-------------------------------------");
  PrintText("Maximum number of records    :");
  PrintNumber(kMaxRecords);
  PrintLine();
  PrintText("Maximum number of fields     :");
  PrintNumber(kMaxFields);
  PrintLine();
  PrintText("Max. characters used in sort :");
  PrintNumber(8);
  PrintLine();
}

void QuitProgram() {
  if (dataChanged == 1) AskSaveChanges();
  ClearMenuBar();
  ShowTitle("");
  ClearFromRow(4);
  Locate(2, 25);
  PrintText("        ... D A R V ...        ");
  Locate(8, 1);
  RestoreConsole();
}

void SeriousErrorScreen(int errorCode, int location) {
  // It runs outside the crash guard: a crash here ends the program at once, and
  // a second failure ends it too.
  try {
    ApplyColours();  // the failure may have left a highlight's colours in force
    ClearFromRow(4);
    PrintLine();
    PrintLine("Please write down the following and report it to the author of DARV:");
    PrintLine();
    PrintText("ERROR # ");
    PrintNumber(static_cast<float>(errorCode));
    PrintText(" has occurred at line #");
    PrintNumber(static_cast<float>(location));
    PrintLine();
    PrintLine();
    ShowError("A serious error has occurred !!!");
    QuitProgram();
  } catch (const pc::RunEnded&) {
    throw;
  } catch (...) {
    throw ProgramEnded{1};
  }
}
