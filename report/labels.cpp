/*
 * Prints mailing labels from the records of the open file, one or three across. LabelsMenu loops
 * over the choices, which set the format and margin, print a test pattern, or lead through layout,
 * record range and copies to PrintLabels. The choices travel in globals: labelFormat, labelMargin,
 * labelCopies, the two line-field arrays and the record range firstRecord to lastRecord. All of
 * them must be set before PrintLabels runs. The layout is kept in a file named after the database,
 * so it can be offered again next time.
 */
#include "report/labels.h"

#include <cmath>
#include <string>

#include "console/console.h"
#include "console/input.h"
#include "core/field_layout.h"
#include "core/field_list.h"
#include "core/state.h"
#include "edit/record_commands.h"
#include "menu/menu.h"
#include "menu/menu_tables.h"

// Index into labelFormatName, counted from 1; even formats are three across.
int labelFormat = 1;
int labelMargin = 10;
int labelCopies = 1;
// Fields printed on each label line, counted from 1. In lineField1 a 0 means a blank line and a
// negative value a row of asterisks for the alignment pattern; in lineField2 a 0 means no second
// field.
float lineField1[kMaxLabelLines + 1];
float lineField2[kMaxLabelLines + 1];

namespace {

constexpr int kLayoutFile = 1;
constexpr int kLineTextColumn = 51;  // "Line n ... FIELD #"
constexpr int kLineEntryColumn = 70;
// Room for two two-digit field numbers and their comma, as in "12,34".
constexpr int kLayoutLineLength = 5;
constexpr int kThreeUpMargin = 2;
constexpr char kLineEnd[] = "\r\n";
const std::string kEndOfFile(1, '\x1a');

// Label line i is shown on the row of field i, beside the field list.
int LayoutRow(int line) { return FieldRow(line); }

// Accepts 0, the blank line, up to fieldCount. Fractions fail, and so does the negative value that
// ParseNumber gives for text that is not a number.
bool IsFieldNumber(float value) { return value >= 0 && value <= fieldCount && value == std::floor(value); }

// "Line n ... FIELD #" on the line's row, the rest of the row cleared.
void ShowLineLabel(int line) {
  Locate(LayoutRow(line), kLineTextColumn);
  PrintText("Line");
  PrintNumber(static_cast<float>(line));
  PrintText("... FIELD #");
  ClearToLineEnd();
}

void ShowLayoutText(int line, const std::string& text) {
  Locate(LayoutRow(line), kLineEntryColumn);
  PrintText(text.empty() ? "<blank>" : text);
}

// The stored layout, shown and decoded; true when it is there, sound, and the
// user takes it. A layout that names a field the open file does not have
// counts as none: every line is asked again.
bool UsePreviousLayout(const std::string& fileName, int lines) {
  std::string texts[kMaxLabelLines + 1];
  if (!ReadLabelLayout(fileName, lines, texts)) return false;
  // All lines are decoded before the first is shown, so a rejected layout leaves nothing on the
  // screen. Fields already stored by then do no harm, since AskLabelLayout decodes every line
  // again.
  for (int i = 1; i <= lines; ++i)
    if (!DecodeLayoutLine(texts[i], i)) return false;
  for (int i = 1; i <= lines; ++i) {
    ShowLineLabel(i);
    ShowLayoutText(i, texts[i]);
  }
  return ShowMenu(kPreviousSettingsMenu) == "Y";
}

// Every line typed until it is accepted, and the layout file written
// anew (safely: a failed write leaves the old file and is told).
void AskLabelLayout(const std::string& fileName, int lines) {
  ShowMessage("Enter FIELD # for each line...  |  Press" + std::string(" <ENTER> ") + "for blank line");
  std::string layout;
  for (int i = 1; i <= lines; ++i) {
    std::string text;
    // DecodeLayoutLine both checks the entry and stores it, so when the loop ends the line's
    // fields are ready for printing.
    do {
      ShowLineLabel(i);
      Locate(LayoutRow(i), kLineEntryColumn);
      text = InputField("0123456789,", kLayoutLineLength);
      if (text.empty()) ShowLayoutText(i, text);
    } while (!DecodeLayoutLine(text, i));
    // The file keeps the text as typed, such as "3,7", and not the decoded numbers; it is checked
    // again on reading, when another set of fields may be open.
    layout += text + kLineEnd;
  }
  // A failed write is only reported: the layout is already in memory and printing goes on with it.
  if (WriteWholeFile(fileName, layout) == 0)
    ShowError(FileFailureText(fileName, " could not be written - NOT saved!"));
}

// One printer line of a row of labels beginning with record `first`. Columns
// past the last record print nothing; a field line cut to the label width, the
// second field in what room the first leaves behind two blanks.
std::string LabelLine(int line, int first, int last, const LabelShape& shape) {
  std::string text;
  for (int c = 0; c < shape.across; ++c) {
    const float v = lineField1[line];
    const int record = first + c;
    // The pattern is exempt from the record limit, so it fills all three columns although its
    // range is a single record.
    if (v >= 0 && record > last) break;
    // Three across with margin 2 and width 24, the labels begin at offsets 0, 26 and 52.
    const size_t start = static_cast<size_t>((labelMargin + shape.width) * c);
    if (text.size() < start) text.resize(start, ' ');
    if (v < 0) {
      text += std::string(shape.width, '*');
    } else if (v > 0) {
      const std::string cell = RecordCell(record, static_cast<int>(v)).substr(0, shape.width);
      text += cell;
      // A first field of 10 characters in a width of 24 leaves 12 for the second. From 22
      // characters on there is no room and the second is dropped, so a label never runs into its
      // neighbour.
      const int room = shape.width - static_cast<int>(cell.size()) - 2;
      if (lineField2[line] > 0 && room > 0)
        text += "  " + RecordCell(record, static_cast<int>(lineField2[line])).substr(0, room);
    }
  }
  return text + kLineEnd;
}

}  // namespace

// The line count is the first character of the format's name, so each name must begin with a
// digit, and one no larger than kMaxLabelLines, which bounds the line arrays.
LabelShape ShapeOf(int format) {
  LabelShape shape;
  shape.lines = static_cast<int>(ParseNumber(labelFormatName[format].substr(0, 1)));
  shape.across = format % 2 == 0 ? 3 : 1;
  shape.width = shape.across == 3 ? 24 : 35;
  return shape;
}

// Cuts the name at its first dot, so "CLIENTS.DAR" gives "CLIENTS.PLF"; a name without a dot is
// kept whole.
std::string LabelLayoutFileName(const std::string& databaseName) {
  return databaseName.substr(0, databaseName.find('.')) + ".PLF";
}

// Stores both fields even when it returns false. With 5 fields in the file, "3,7" is refused
// because of the 7, yet lineField1 already holds 3.
bool DecodeLayoutLine(const std::string& text, int line) {
  lineField1[line] = ParseNumber(text);
  const size_t comma = text.find(',');
  lineField2[line] = comma == std::string::npos ? 0 : ParseNumber(std::string_view(text).substr(comma + 1));
  return IsFieldNumber(lineField1[line]) && IsFieldNumber(lineField2[line]);
}

bool ReadLabelLayout(const std::string& fileName, int lines, std::string (&texts)[kMaxLabelLines + 1]) {
  if (!OpenFile(fileName, kLayoutFile, "I")) return false;
  FileGuard reading(kLayoutFile);
  bool ended = false;
  for (int i = 1; i <= lines; ++i) {
    // Once the end mark has been read, the remaining lines come back empty, which makes them blank
    // label lines.
    texts[i] = ended ? "" : ReadLine(kLayoutFile);
    if (texts[i] == kEndOfFile) {
      ended = true;
      texts[i].clear();
    }
  }
  CloseFile(kLayoutFile);
  return true;
}

void LabelsMenu() {
  DrawMenuBox();
  ShowTitle("Print Labels");
  // The format starts over at each visit to the menu, while the margin keeps its last value.
  labelFormat = 1;
  for (;;) {
    ClearFromRow(4);
    Locate(5, 1);
    PrintText("Format = " + labelFormatName[labelFormat]);
    Locate(5, 40);
    PrintText("Margin =");
    PrintNumber(static_cast<float>(labelMargin));
    const std::string choice = ShowMenu(kLabelsMenu);
    if (choice == "Q") break;
    if (choice == "F") SelectLabelFormat();
    else if (choice == "A") PrintAlignmentPattern();
    else if (choice == "M") SetLabelMargin();
    else if (choice == "P") EnterLabelLayout();
  }
}

void SelectLabelFormat() {
  Locate(7, 1);
  PrintLine("Alignment styles available");
  PrintLine("--------------------------");
  for (int k = 1; k <= kLabelFormatCount; ++k) {
    PrintNumber(static_cast<float>(k));
    PrintLine("> " + labelFormatName[k]);
  }
  ClearMessageLine();
  labelFormat = static_cast<int>(InputNumber("Select format number", 1, kLabelFormatCount, 1, "WHOLE", 0));
}

void SetLabelMargin() {
  ClearMessageLine();
  labelMargin = static_cast<int>(InputNumber("Margin offset", 1, 70, 2, "WHOLE", 0));
}

void PrintAlignmentPattern() {
  Locate(7, 1);
  PrintLine("Make sure that the correct form is mounted.");
  PrintText("Align the form on printer and press" + std::string(" <ENTER> ") + "to continue.");
  if (ShowMenu(kOkayCancelMenu) == "C") return;
  const LabelShape shape = ShapeOf(labelFormat);
  // Overwrites the layout in memory. EnterLabelLayout decodes every line again before it prints,
  // so the asterisks do not reach real labels.
  for (int i = 1; i <= shape.lines; ++i) lineField1[i] = -1;
  // A range of one record gives exactly one row of labels; the pattern reads no cells, so no file
  // needs to be open.
  firstRecord = lastRecord = 1;
  labelCopies = 1;
  PrintLabels();
}

void EnterLabelLayout() {
  if (!FieldsExist()) return;
  ShowFieldList();
  const std::string fileName = LabelLayoutFileName(currentFileName);
  const int lines = ShapeOf(labelFormat).lines;
  // Either way every line of the chosen format has been decoded afterwards. A newly typed layout
  // is saved here, before the later questions, and so outlasts a cancelled print.
  if (!UsePreviousLayout(fileName, lines)) AskLabelLayout(fileName, lines);
  SelectRecords();
  if (menuChoice == "Q") return;
  ClearMessageLine();
  const int copies = static_cast<int>(InputNumber("Number of Copies of each record", 0, 99, 2, "WHOLE", 0));
  // Zero copies cancels and leaves labelCopies as it was.
  if (copies == 0) return;
  labelCopies = copies;
  ShowMessage("Prepare printer for printing labels");
  if (ShowMenu(kOkayCancelMenu) == "C") return;
  // The Okay menu has no help text, so the closing message stays readable until a key is pressed.
  // After a failure ShowError has already waited for the user.
  if (PrintLabels()) ShowMenu(kOkayMenu);
}

bool PrintLabels() {
  const LabelShape shape = ShapeOf(labelFormat);
  // Replaces the user's margin, and the value stays after printing, so the menu then shows 2.
  if (shape.across == 3) labelMargin = kThreeUpMargin;
  std::string failure = OpenPrinter();
  if (!failure.empty()) {
    ShowError(failure);
    return false;
  }
  bool stopped = false;
  for (int copy = 1; copy <= labelCopies && !stopped; ++copy) {
    ShowMessage("Preparing labels now | Copy #" + NumberText(static_cast<float>(copy)) +
                " | Press <S> to stop printing");
    // Each pass prints one row of labels: records 1 to 7 three across begin rows at 1, 4 and 7,
    // the last with a single label.
    for (int r = firstRecord; r <= lastRecord && !stopped; r += shape.across) {
      for (int i = 1; i <= shape.lines; ++i) PrintToPrinter(LabelLine(i, r, lastRecord, shape));
      // One empty line parts the rows, so a 5-line label takes 6 printer lines.
      PrintToPrinter(kLineEnd);
      // Looked at only after a whole row, so no label is cut in the middle; the flag ends both
      // loops.
      stopped = ReadKey() == "S";
    }
  }
  // Sent after a stopped run too, so the sheet is fed out either way.
  if (shape.across == 3) PrintToPrinter(std::string("\f") + kLineEnd);
  failure = ClosePrinter();
  if (!failure.empty()) {
    ShowError(failure);
    return false;
  }
  ShowMessage("Finished preparing mailing labels!");
  return true;
}

void ResetLabelState() {
  labelFormat = 1;
  labelMargin = 10;
  labelCopies = 1;
  for (float& field : lineField1) field = 0;
  for (float& field : lineField2) field = 0;
}
