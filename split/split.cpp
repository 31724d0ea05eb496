#include "split/split.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <csignal>

#include "console/console.h"
#include "console/crash_guard.h"
#include "console/input.h"
#include "split/split_file.h"
#include "split/split_state.h"

namespace {

const std::string kSeparator(80, '-');

// The operator codes are their sets of comparison bits.
const std::array<std::string, 7> kOperatorTexts = {
    "",
    "1 .. EQUAL",
    "2 .. LESS THAN",
    "3 .. LESS THAN OR EQUAL TO",
    "4 .. GREATER THAN",
    "5 .. GREATER THAN OR EQUAL TO",
    "6 .. NOT EQUAL TO",
};
static_assert((kEqualBit | kLessBit) == 3 && (kEqualBit | kGreaterBit) == 5 &&
              (kLessBit | kGreaterBit) == 6);

// Messages go on a line of their own, also behind the file trap's message.
void StartOwnLine() {
  if (CursorColumn() > 1) PrintLine();
}

void WaitForEnterLine() {
  PrintText("Press <ENTER> to continue... ");
  InputField("LOWERCASE", 1);
}

// A message of this program on its own line, kept on screen until Enter.
void ShowNoticeUntilEnter(const std::string& first, const std::string& second = "") {
  StartOwnLine();
  PrintLine(first);
  if (!second.empty()) PrintLine(second);
  WaitForEnterLine();
}

// File names are the same without regard to case, as the files they name.
bool SameName(const std::string& a, const std::string& b) {
  return std::ranges::equal(a, b, {}, UpperCaseLetter, UpperCaseLetter);
}

bool IsNumericFieldLine(const std::string& line) { return !line.empty() && line.back() == '#'; }

// A number prompt from 0 (which quits) to the highest; a number with a
// fraction names no field or operator and is asked again.
int AskChoice(const std::string& prompt, int highest) {
  for (;;) {
    float value = InputNumber(prompt, 0, static_cast<float>(highest), 2, "NUMERIC", 0);
    if (value == std::floor(value)) return static_cast<int>(value);
  }
}

// The comparison bit of a record's cell against the value.
int ComparisonBit(const std::string& cell) {
  if (numericField) {
    float x = ParseNumber(cell);
    float value = splitNumber;
    return x == value ? kEqualBit : x < value ? kLessBit : kGreaterBit;
  }
  // Byte by byte by character code; a text that begins the other is the less.
  int order = cell.compare(splitValue);
  return order == 0 ? kEqualBit : order < 0 ? kLessBit : kGreaterBit;
}

std::string RefusalText(SourceRead result) {
  std::string file = sourceName + ".DAR";
  switch (result) {
    case SourceRead::kBadCounts: return file + " does not begin with its record and field counts";
    case SourceRead::kTooManyRecords: return file + " holds more than 500 records";
    case SourceRead::kTooManyFields: return file + " holds more than 18 fields";
    case SourceRead::kTooLarge: return file + " holds more than the 8 MiB a database file may have";
    case SourceRead::kUnclosedQuote: return file + " has a line whose closing quote is missing";
    default: return file + " is shorter than its counts announce";
  }
}

std::string AskNewFileName(int n) {
  for (;;) {
    PrintText("What is name of file #");
    PrintNumber(static_cast<float>(n));
    PrintText(" .. ");
    std::string name = InputField("NOPUNC", 8);
    if (name.empty()) continue;
    // Under the same name file 2 would be written over file 1.
    if (n == 2 && SameName(name, newFileName[1])) {
      PrintLine("File #2 needs a name other than that of file #1");
      continue;
    }
    return name;
  }
}

}  // namespace

const std::string& OperatorText(int code) { return kOperatorTexts.at(code); }

std::optional<int16_t> RoundedSplitNumber(const std::string& value) {
  float rounded = std::nearbyint(ParseNumber(value));  // the default rounding: halves to even
  if (!(rounded >= -32768.0f && rounded <= 32767.0f)) return std::nullopt;
  return static_cast<int16_t>(rounded);
}

std::string RunTimeMessage(int errorCode) {
  switch (errorCode) {
    case SIGILL: return "Illegal instruction";
    case SIGABRT: return "Program aborted";
    case SIGBUS: return "Bus error";
    case SIGFPE: return "Arithmetic error";
    case kErrorSubscript: return "Subscript out of range";
    case SIGSEGV: return "Memory access fault";
    case kErrorInternal: return "Internal error";
    default: return "Unprintable error";
  }
}

void ShowStartScreen() {
  InitConsole();
  PrintLine("DARVSPLT UTILITY PROGRAM - 1995 Feb 17");
  PrintLine(kSeparator);
  PrintLine("This program will split a large file into two smaller files");
  PrintLine("based on the contents of a selected field.");
  PrintLine();
}

void ListSourceFiles() {
  // Rows 5 to 22 for the names leave row 23 for the note or the line after the
  // list, and row 24 for the prompt.
  constexpr int kLastNameRow = 22;
  ClearFromRow(5);
  std::optional<size_t> next = 0;
  while ((next = ListFiles("*.DAR", *next, kLastNameRow))) {
    int noteRow = CursorRow();
    PrintText("More files follow: a key for the next page, Escape to choose .. ");
    bool stop = WaitKey() == std::string(1, key::kEscape);
    ClearLineFromRow(noteRow);
    if (stop) return;
    ClearFromRow(5);
  }
}

bool AskSourceFile() {
  ListSourceFiles();
  PrintLine("You must use an existing file name");
  do {
    PrintText("File to be split is <Q to Quit> .. ");
    sourceName = InputField("NOPUNC", 8);
  } while (sourceName.empty());
  if (sourceName == "Q") return false;
  SourceRead result = ReadSource(sourceName + ".DAR");
  if (result == SourceRead::kRead) return true;
  // A source that cannot be read or split is told, before anything is chosen,
  // and the run ends as failed.
  splitStatus = 1;
  if (result == SourceRead::kNotOpened)
    ShowNoticeUntilEnter(sourceName + ".DAR cannot be opened: you must use an existing file name.");
  else
    ShowNoticeUntilEnter(RefusalText(result) + ": it cannot be split.");
  return false;
}

bool ChooseField() {
  ClearFromRow(5);
  PrintLine("USING FILE " + sourceName + ".DAR");
  PrintLine(kSeparator);
  PrintLine("Available fields are...");
  for (int f = 1; f <= fieldCount; ++f) {
    PrintNumber(static_cast<float>(f));
    PrintLine(".. " + recordData[0][f]);
  }
  PrintLine(kSeparator);
  splitField = AskChoice("Select file based on data in FIELD # <0 to Quit>", fieldCount);
  return splitField != 0;
}

bool ChooseCondition() {
  ClearFromRow(6);
  PrintLine("Using field " + recordData[0][splitField]);
  PrintLine(kSeparator);
  PrintLine("Operators available for selection are...");
  for (int code = 1; code <= 6; ++code) PrintLine(OperatorText(code));
  PrintLine(kSeparator);
  splitOperator = AskChoice("Select operator # <0 to Quit>", 6);
  if (splitOperator == 0) return false;
  // Only a "#" field compares as a number, and its number must fit 16 bits.
  bool numeric = IsNumericFieldLine(recordData[0][splitField]);
  for (;;) {
    PrintText("What data value is the file to be split on .. ");
    splitValue = InputField("LOWERCASE", 40);
    if (splitValue.empty()) continue;
    if (!numeric || RoundedSplitNumber(splitValue)) return true;
    PrintLine("The value must lie between -32768 and 32767");
  }
}

void ClassifyRecords() {
  // A value out of range cannot reach here for a "#" field; on a text field the number is unused.
  splitNumber = RoundedSplitNumber(splitValue).value_or(static_cast<int16_t>(kNoNumber));
  numericField = IsNumericFieldLine(recordData[0][splitField]);
  targetCount[1] = targetCount[2] = 0;
  for (int r = 1; r <= recordCount; ++r) {
    targetFile[r] = (ComparisonBit(recordData[r][splitField]) & splitOperator) ? 1 : 2;
    ++targetCount[targetFile[r]];
  }
}

void ReportCounts() {
  PrintNumber(static_cast<float>(recordCount));
  PrintLine("records in file " + sourceName + " have been split into");
  PrintText("files of");
  PrintNumber(static_cast<float>(targetCount[1]));
  PrintText("and");
  PrintNumber(static_cast<float>(targetCount[2]));
  PrintLine("record(s)");
}

bool AskSaving() { return AskYesNo("Do you wish to save the new files") == "Y"; }

void SaveNewFiles() {
  PrintLine("FILE #1 ARE THE MATCHING RECORDS, FILE #2 ARE THE OTHERS");
  newFileName[1] = AskNewFileName(1);
  newFileName[2] = AskNewFileName(2);
  // A new file that takes the source's name is written last, so that it
  // replaces the source only once the other file is safely in place.
  int first = SameName(newFileName[1], sourceName) ? 2 : 1;
  int second = 3 - first;
  std::string firstFile = NewFileName(first), secondFile = NewFileName(second);
  if (!WriteNewFile(first)) {
    splitStatus = 1;
    ShowNoticeUntilEnter(FileFailureText(firstFile, " could not be written") + ": no file was changed.");
  } else if (!WriteNewFile(second)) {
    splitStatus = 1;
    ShowNoticeUntilEnter(FileFailureText(secondFile, " could not be written") + " and is left as it was.",
         firstFile + " was saved.");
  }
}

void EndSplit() {
  // The source is closed where it was read; still open, its reading was cut
  // short by an unexpected failure. The new files are written whole at once,
  // so none is ever left open.
  AbandonFile(1);
  ClearFromRow(20);
}

void SplitErrorScreen(int errorCode) {
  splitStatus = 1;
  ApplyColours();  // the failure may have left other colours in force
  ClearFromRow(20);
  PrintLine("Please write down the following and report it to the author of DARVSPLT:");
  PrintText("ERROR #");
  PrintNumber(static_cast<float>(errorCode));
  PrintLine("has occurred in DARVSPLT");
  PrintLine(RunTimeMessage(errorCode));
  WaitForEnterLine();
  EndSplit();
}

void RunSplit() {
  ShowStartScreen();
  if (AskSourceFile() && ChooseField() && ChooseCondition()) {
    ClassifyRecords();
    ReportCounts();
    if (AskSaving()) SaveNewFiles();
  }
  EndSplit();
}
