// darvsplt: divides the records of one database file into two new files, the
// records whose chosen field meets a comparison with a value and the others.
// The steps run once, in this order; each step that can end the program
// returns false for it (a 0, Q or N typed, or a source that cannot be used).
#pragma once

#include <cstdint>
#include <optional>
#include <string>

// The whole run, from the start screen to EndSplit.
void RunSplit();

void ShowStartScreen();
// The .DAR files a screenful at a time from row 5, a key between pages;
// Escape leaves the page in view for the choice.
void ListSourceFiles();
// Lists the .DAR files, asks for the source (again while empty) and reads it.
// False: Q, or a source that cannot be opened or is refused, told with a
// message and a failed splitStatus.
bool AskSourceFile();
bool ChooseField();
// The operator and the value (asked again while empty, and on a "#" field
// while its rounded number does not fit 16 bits).
bool ChooseCondition();
// Gives each record its new file by the comparison of its field with the value.
void ClassifyRecords();
// The counts of the split, in the number style.
void ReportCounts();
// "Do you wish to save the new files": true for Y.
bool AskSaving();
// Asks the two names and writes both files; a failure is told and leaves the
// file of that name as it was.
void SaveNewFiles();
// The end of every run: files still open are dropped, rows 20 on cleared.
void EndSplit();
// For an unexpected failure: the error number and its text, a wait for Enter,
// End; the run has failed.
void SplitErrorScreen(int errorCode);

// The text of an operator code 1..6 as listed ("1 .. EQUAL").
const std::string& OperatorText(int code);
// The value as a whole number, halves to the even neighbour; empty when it
// lies outside -32768..32767. A text that is no number gives -31999.
std::optional<int16_t> RoundedSplitNumber(const std::string& value);
// The run time's message for an error number of the error screen.
std::string RunTimeMessage(int errorCode);
