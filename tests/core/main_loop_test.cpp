#include "core/main_loop.h"

#include <gtest/gtest.h>

#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <stdexcept>

#include "console/console.h"
#include "console/crash_guard.h"
#include "console/pc/terminal.h"
#include "core/state.h"
#include "edit/record_commands.h"
#include "menu/menu.h"
#include "menu/menu_tables.h"
#include "screen_test_support.h"
#include "tests/console/console_test_support.h"

namespace {

const std::string kTopBorder = "\xDA" + std::string(78, '\xC4') + "\xBF";
const std::string kExitText = "        ... D A R V ...        ";
const std::string kSaveQuestion = " Yes  No  |  Do you wish to SAVE changes first? ";

std::string Trimmed(const std::string& text) {
  return text.substr(0, text.find_last_not_of(' ') + 1);
}
std::string RowFrom(int row, int column) { return Trimmed(pc::TextAt(row, column, 81 - column)); }
// The message line from column 10, inside the box.
std::string MessageText() { return Trimmed(pc::TextAt(2, 10, 70)); }

bool WorkAreaBlank() {
  for (int row = 4; row <= 24; ++row)
    if (RowFrom(row, 1) != "") return false;
  return true;
}

// Runs the action and reports whether it ended the program with status 0: it
// returned by itself (the quit sequence done) before the key script ran out.
bool EndsTheProgram(const std::function<void()>& action) {
  try {
    return RunUntilScriptEnds(action);
  } catch (const ProgramEnded&) {
    return false;
  }
}

void ExpectExitScreen() {
  EXPECT_EQ(pc::RowText(1), kTopBorder);
  EXPECT_EQ(pc::TextAt(2, 25, 31), kExitText);
  EXPECT_EQ(pc::TextAt(3, 2, 78), std::string(78, '\xC4'));
  EXPECT_TRUE(WorkAreaBlank());
}

// A main menu with data in memory, as after a Load.
void StartWithData() {
  DrawMenuBox();
  currentFileName = "CUSTOMER.DAR";
}

// TEST.DAR in memory: fields ITEM and QTY#, one record "a", "1".
void MakeSmallFile() {
  currentFileName = "TEST.DAR";
  fieldCount = 2;
  recordData[0][1] = "ITEM";
  recordData[0][2] = "QTY#";
  recordCount = 1;
  recordOrder[1] = 1;
  recordData[1][1] = "a";
  recordData[1][2] = "1";
}

}  // namespace

TEST(StartUp, ShowsTheIntroductionUnderTheMainMenu) {
  StartScreenTest();
  EXPECT_FALSE(RunUntilScriptEnds([] { StartUp(); }));
  EXPECT_EQ(pc::RowText(1), "\xDA\xC4" + menuBar[kMainMenu] + std::string(22, '\xC4') + "\xBF");
  EXPECT_EQ(MessageText(), "... Filing functions - Load Create Save Merge etc.");
  EXPECT_EQ(pc::RowText(3), "\xC0" + std::string(78, '\xC4') + "\xD9");
  EXPECT_EQ(RowFrom(5, 33), "--- D A R V  ---");
  EXPECT_EQ(RowFrom(7, 17), "--- Varnolith ---");
  EXPECT_EQ(RowFrom(12, 25), "--- I N S T R U C T I O N S ---");
  EXPECT_EQ(RowFrom(14, 5), "Use arrow keys to select option and then press <ENTER> to execute it.");
  EXPECT_EQ(RowFrom(16, 36), "...OR...");
  EXPECT_EQ(RowFrom(18, 13), "Press first letter of option to select and execute it.");
  EXPECT_EQ(pc::TextAt(14, 1, 4), "    ");
}

TEST(MainLoop, RefusesTheDataCommandsWithoutData) {
  for (const char* choice : {"E", "v", "S", "R", "P"}) {
    pc::HeadlessMachine& machine = StartScreenTest();
    machine.Type(choice);
    EXPECT_FALSE(RunUntilScriptEnds([] { StartUp(); }));
    EXPECT_EQ(MessageText(), "... ERROR: Select FILE or QUIT option only...") << choice;
    EXPECT_EQ(pc::TextAt(1, 3, 10), "  Resume  ") << choice;
    EXPECT_EQ(RowFrom(5, 33), "--- D A R V  ---") << "work area untouched for " << choice;

    // Resume brings the main menu back.
    pc::HeadlessMachine& again = StartScreenTest();
    again.Type(std::string(choice) + "r");
    EXPECT_FALSE(RunUntilScriptEnds([] { StartUp(); }));
    EXPECT_EQ(pc::TextAt(1, 3, 55), menuBar[kMainMenu]) << choice;
    EXPECT_EQ(MessageText(), "... Filing functions - Load Create Save Merge etc.") << choice;
    EXPECT_EQ(again.beeps, 1) << choice;
  }
}

TEST(MainLoop, AboutShowsTheLimitsAndReturnsAtOnce) {
  pc::HeadlessMachine& machine = StartScreenTest();
  machine.Type("a");
  EXPECT_FALSE(RunUntilScriptEnds([] { StartUp(); }));
  const char* const lines[] = {
      "",
      "Information about the D.A.R.V. System",
      "-------------------------------------",
      "Version   : 1995 September 16",
      "",
      "",
      "Limitations due to design constraints",
      "-------------------------------------",
      "Maximum number of records    : 500",
      "Maximum number of fields     : 18",
      "Max. characters used in sort : 8",
  };
  for (int i = 0; i < 11; ++i) EXPECT_EQ(RowFrom(4 + i, 1), lines[i]) << "row " << 4 + i;
  EXPECT_EQ(RowFrom(15, 1), "");  // the introduction is gone
  EXPECT_EQ(RowFrom(18, 1), "");
  EXPECT_EQ(pc::TextAt(1, 3, 55), menuBar[kMainMenu]);  // back at the main menu
  EXPECT_EQ(shownTitle, "");
}

TEST(MainLoop, SearchAndReSortRunAndReturnToTheMainMenu) {
  struct Case {
    std::string key, title, row4, leave;  // leave: the keys that end the command at once
  } cases[] = {
      {"S", "Search", "Existing fields are...", "Q"},
      {"R", "Re-Sort", "  sort...", "\r"},
  };
  auto startWithAField = [] {
    StartWithData();
    fieldCount = 1;
    recordData[0][1] = "NAME";
  };
  for (const Case& c : cases) {
    pc::HeadlessMachine& machine = StartScreenTest();
    startWithAField();
    machine.Type(c.key);
    EXPECT_FALSE(RunUntilScriptEnds(MainLoop));
    EXPECT_EQ(shownTitle, c.title);
    EXPECT_EQ(RowFrom(4, 1), c.row4);

    pc::HeadlessMachine& again = StartScreenTest();
    startWithAField();
    again.Type(c.key + c.leave);
    EXPECT_FALSE(RunUntilScriptEnds(MainLoop));
    EXPECT_EQ(pc::TextAt(1, 3, 55), menuBar[kMainMenu]) << c.key;
    EXPECT_TRUE(WorkAreaBlank()) << c.key;
  }
}

TEST(MainLoop, PrintOpensThePrintMenuAndComesBackCleared) {
  // An open file without records is refused before anything is set.
  pc::HeadlessMachine& machine = StartScreenTest();
  StartWithData();
  machine.Type("p");
  EXPECT_FALSE(RunUntilScriptEnds(MainLoop));
  EXPECT_EQ(MessageText(), "... ERROR: No records exist!");

  for (const char* keys : {"p", "pq"}) {
    pc::HeadlessMachine& withRecords = StartScreenTest();
    StartWithData();
    fieldCount = 1;
    recordCount = 1;
    recordOrder[1] = 1;
    recordData[0][1] = "NAME";
    recordData[1][1] = "Smith";
    withRecords.Type(keys);
    EXPECT_FALSE(RunUntilScriptEnds(MainLoop));
    EXPECT_EQ(withRecords.beeps, 0);
    if (std::string(keys) == "p") {
      EXPECT_EQ(pc::TextAt(1, 3, menuBar[kPrintMenu].size()), menuBar[kPrintMenu]);
      EXPECT_EQ(pc::TextAt(3, 5, 13), " FIELD NAMES ");
    } else {
      EXPECT_TRUE(WorkAreaBlank());
      EXPECT_EQ(pc::TextAt(3, 2, 78), std::string(78, '\xC4'));  // the headings are gone
      EXPECT_EQ(pc::TextAt(1, 3, 55), menuBar[kMainMenu]);
    }
  }
}

TEST(Quit, WithoutChangesEndsWithTheExitText) {
  pc::HeadlessMachine& machine = StartScreenTest();
  machine.Type("q");
  EXPECT_TRUE(EndsTheProgram([] { EXPECT_EQ(StartUp(), 0); }));
  ExpectExitScreen();
  EXPECT_EQ(CursorRow(), 9);  // below the cleared rows, where the shell goes on
}

TEST(Quit, ByArrowsAndEnterToo) {
  pc::HeadlessMachine& machine = StartScreenTest();
  machine.Press(pc::bios::kLeft);
  machine.Press(pc::bios::kEnter);
  EXPECT_TRUE(EndsTheProgram([] { EXPECT_EQ(StartUp(), 0); }));
  ExpectExitScreen();
}

TEST(Quit, WithUnsavedChangesAsksFirst) {
  pc::HeadlessMachine& machine = StartScreenTest();
  StartWithData();
  dataChanged = 1;
  machine.Type("q");
  EXPECT_TRUE(RunUntilScriptEnds(MainLoop));  // Q leaves the loop
  EXPECT_FALSE(RunUntilScriptEnds(QuitProgram));
  EXPECT_EQ(pc::TextAt(1, 3, kSaveQuestion.size()), kSaveQuestion);
  EXPECT_NE(pc::TextAt(2, 25, 31), kExitText);

  machine.Type("n");
  EXPECT_TRUE(EndsTheProgram(QuitProgram));
  ExpectExitScreen();
}

TEST(Quit, AfterASaveDoesNotAsk) {
  pc::HeadlessMachine& machine = StartScreenTest();
  StartWithData();
  dataChanged = 0;
  EXPECT_TRUE(EndsTheProgram(QuitProgram));
  EXPECT_FALSE(machine.pendingInput());
  ExpectExitScreen();
}

namespace {

void ThrowLogicError() { throw std::logic_error("unexpected"); }
void ThrowOutOfRange() { ShowMenu(kMenuCount); }  // one past the last menu
void RaiseSegv() { raise(SIGSEGV); }
void RaiseFpe() { raise(SIGFPE); }
void RaiseBus() { raise(SIGBUS); }
void RaiseIll() { raise(SIGILL); }
// std::terminate and the C library's own checks end in abort().
void Abort() { std::abort(); }
void ThrowThroughNoexcept() noexcept { ThrowLogicError(); }

}  // namespace

TEST(SeriousError, AnEscapedExceptionOrCrashShowsTheScreenThenQuits) {
  struct Case {
    void (*body)();
    const char* errorLine;
  };
  const Case cases[] = {
      {ThrowLogicError, "ERROR #  51  has occurred at line # 0"},
      {ThrowOutOfRange, "ERROR #  9  has occurred at line # 0"},
      {RaiseFpe, "ERROR #  8  has occurred at line # 0"},
      {RaiseIll, "ERROR #  4  has occurred at line # 0"},
      {Abort, "ERROR #  6  has occurred at line # 0"},
      {ThrowThroughNoexcept, "ERROR #  6  has occurred at line # 0"},
  };
  InstallCrashHandlers();
  for (const Case& c : cases) {
    pc::HeadlessMachine& machine = StartScreenTest();
    StartWithData();
    const auto body = c.body;
    EXPECT_FALSE(RunUntilScriptEnds([body] { RunGuarded(body, ShowSeriousError); })) << c.errorLine;
    EXPECT_EQ(RowFrom(5, 1), "Please write down the following and report it to the author of DARV:");
    EXPECT_EQ(RowFrom(7, 1), c.errorLine);
    EXPECT_EQ(MessageText(), "... ERROR: A serious error has occurred !!!");
    EXPECT_EQ(pc::TextAt(1, 3, 10), "  Resume  ");
    EXPECT_EQ(machine.beeps, 1) << c.errorLine;
  }

  // Resume goes on to the quit sequence, never back to the main menu.
  pc::HeadlessMachine& machine = StartScreenTest();
  StartWithData();
  machine.Type("r");
  EXPECT_TRUE(EndsTheProgram([] { RunGuarded(RaiseFpe, ShowSeriousError); }));
  ExpectExitScreen();
}

// After a memory fault the data in memory may be damaged: nothing is saved over
// the database from it. The unsaved changes go to a recovery file, as on
// SIGTERM, and the program ends by the signal, with no screen and no question.
TEST(SeriousError, AMemoryFaultSavesOnlyToARecoveryFile) {
  InstallCrashHandlers();
  struct Case {
    void (*body)();
    int signalNumber;
  };
  for (const Case& c : {Case{RaiseSegv, SIGSEGV}, Case{RaiseBus, SIGBUS}}) {
    pc::HeadlessMachine& machine = StartScreenTest();
    EnterScratchDirectory();
    MakeSmallFile();
    currentFileName = "CUSTOMER.DAR";
    dataChanged = 1;
    WriteFileBytes("CUSTOMER.DAR", "old");
    machine.Type("ry");  // Resume and Yes, should the screen and the save question come
    pc::SetTerminationHook(SaveWorkOnTermination);  // as StartUp does
    const auto body = c.body;
    EXPECT_EXIT(RunGuarded(body, ShowSeriousError), testing::KilledBySignal(c.signalNumber),
                "unsaved changes were written to CUSTOMER.SAV");
    EXPECT_EQ(FileBytes("CUSTOMER.DAR"), "old");
    EXPECT_EQ(FileBytes("CUSTOMER.SAV").substr(0, 6), "1\r\n2\r\n") << c.signalNumber;
  }
}


TEST(SeriousError, StillOffersToSaveUnsavedChanges) {
  InstallCrashHandlers();
  pc::HeadlessMachine& machine = StartScreenTest();
  StartWithData();
  dataChanged = 1;
  machine.Type("r");
  EXPECT_FALSE(RunUntilScriptEnds([] { RunGuarded(ThrowLogicError, ShowSeriousError); }));
  EXPECT_EQ(pc::TextAt(1, 3, kSaveQuestion.size()), kSaveQuestion);
}

TEST(SeriousError, ScriptEndPassesThroughTheGuard) {
  InstallCrashHandlers();
  StartScreenTest();
  EXPECT_THROW(RunGuarded([] { throw pc::ScriptEnded(); }, ShowSeriousError), pc::ScriptEnded);
  EXPECT_THROW(RunGuarded([] { throw ProgramEnded{0}; }, ShowSeriousError), ProgramEnded);
  // A crash after the guard was left is not caught by it: the program ends at once.
  EXPECT_EXIT(RaiseSegv(), testing::ExitedWithCode(128 + SIGSEGV), "");
}

namespace {

// A machine whose keyboard fails once, the first time it is read while the
// condition holds.
class FailingOnceMachine : public pc::HeadlessMachine {
 public:
  explicit FailingOnceMachine(std::function<bool()> condition) : when(std::move(condition)) {}
  std::optional<pc::KeyStroke> PollKey() override {
    if (!failed && when()) {
      failed = true;
      throw std::runtime_error("keyboard failed");
    }
    return HeadlessMachine::PollKey();
  }

 private:
  std::function<bool()> when;
  bool failed = false;
};

// Installs a failing machine with the keys typed; the state is as StartScreenTest leaves it.
void StartFailingTest(std::function<bool()> when, const std::string& keys) {
  StartScreenTest();
  auto failing = std::make_unique<FailingOnceMachine>(std::move(when));
  failing->Type(keys);
  pc::SetMachine(std::move(failing));
}

}  // namespace

TEST(SeriousError, AFailureUnderStartUpEndsInTheQuitSequence) {
  StartFailingTest([] { return true; }, "r");
  EXPECT_TRUE(EndsTheProgram([] { EXPECT_EQ(StartUp(), 0); }));
  ExpectExitScreen();
}

TEST(SeriousError, TellsWhichMainMenuCommandFailed) {
  // The keyboard fails inside the File menu, the first command of the main menu.
  StartFailingTest([] { return pc::TextAt(1, 3, menuBar[kFileMenu].size()) == menuBar[kFileMenu]; },
                   "f");
  StartWithData();
  EXPECT_FALSE(RunUntilScriptEnds([] { RunGuarded(MainLoop, ShowSeriousError); }));
  EXPECT_EQ(RowFrom(7, 1), "ERROR #  51  has occurred at line # 1");
}

namespace {

// A machine whose keyboard crashes once the serious-error screen is up.
class CrashingMachine : public pc::HeadlessMachine {
 public:
  std::optional<pc::KeyStroke> PollKey() override {
    if (MessageText() == "... ERROR: A serious error has occurred !!!") {
      std::fputs("second crash on the serious-error screen\n", stderr);
      raise(SIGSEGV);
    }
    return HeadlessMachine::PollKey();
  }
};

}  // namespace

TEST(SeriousError, ACrashOnTheScreenItselfEndsTheProgramAtOnce) {
  InstallCrashHandlers();
  EXPECT_EXIT(
      {
        StartScreenTest();
        pc::SetMachine(std::make_unique<CrashingMachine>());
        RunGuarded(RaiseFpe, ShowSeriousError);
      },
      testing::ExitedWithCode(128 + SIGSEGV), "second crash on the serious-error screen");
}

// Add New Record's unfinished record, its form showing, is no record: neither
// the recovery file of SIGTERM nor the save the serious error offers holds it.
TEST(WaysOut, DropTheRecordWhoseEntryIsUnfinished) {
  // The key script ends in the form of record 3 (the hook of SIGTERM runs in
  // that same wait for a key).
  pc::HeadlessMachine& machine = StartScreenTest();
  EnterScratchDirectory();
  MakeSmallFile();
  machine.Type("b\r2\r" "c");
  EXPECT_FALSE(RunUntilScriptEnds(AddNewRecords));
  SaveWorkOnTermination();
  EXPECT_EQ(recordCount, 2);
  EXPECT_EQ(FileBytes("TEST.SAV").substr(0, 3), "2\r\n");

  // A failure while the form of record 3 waits for its first entry.
  // Resume, Yes to the save question, Enter to keep the name.
  StartFailingTest([] { return MessageText().find("RECORD # 3") != std::string::npos; },
                   "b\r2\r" "ry\r");
  MakeSmallFile();
  InstallCrashHandlers();
  RunUntilScriptEnds([] { RunGuarded(AddNewRecords, ShowSeriousError); });
  EXPECT_EQ(FileBytes("TEST.DAR").substr(0, 3), "2\r\n");
}

