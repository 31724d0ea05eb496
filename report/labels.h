// Mailing labels: the Labels command of the Print menu. One label of 5 or 8
// lines per record, one or three across, printed on LPT1; each label line shows
// nothing, one field, or two fields side by side. The layout of the lines is
// kept per database file in NAME.PLF, one line per label line: empty, a field
// number, or two field numbers separated by a comma.
#pragma once

#include <string>

constexpr int kLabelFormatCount = 5;
constexpr int kMaxLabelLines = 8;

// The shape of a label format: lines per label (the number its name begins
// with), labels across (3 for formats 2 and 4) and the label width.
struct LabelShape {
  int lines = 5;
  int across = 1;
  int width = 35;
};
LabelShape ShapeOf(int format);

extern int labelFormat;  // 1..5, the label format (1 at every entry to the Labels menu)
extern int labelMargin;  // starts at 10, kept for the whole run
extern int labelCopies;  // copies of a run of labels
// The first and second field of each label line 1..8 (0: none); a negative
// first field prints a line of asterisks (the alignment pattern).
extern float lineField1[kMaxLabelLines + 1];
extern float lineField2[kMaxLabelLines + 1];

// The Labels command; the Print menu draws its own screen again afterwards.
void LabelsMenu();
void SelectLabelFormat();
void SetLabelMargin();
void PrintAlignmentPattern();
// The Print-Labels command: the layout (stored or typed), the records, the copies.
void EnterLabelLayout();
// Prints the labels of firstRecord..lastRecord labelCopies times on LPT1.
// False when the printer failed (told on the error line).
bool PrintLabels();

// The layout file of a database file: the name up to its first "." and ".PLF".
std::string LabelLayoutFileName(const std::string& databaseName);
// Decodes one layout line into the field numbers of label line `line`. True
// when both are field numbers of the open file (whole numbers 0..fieldCount);
// anything else is refused and must never be printed.
bool DecodeLayoutLine(const std::string& text, int line);
// Reads the stored layout of `lines` lines into texts[1..lines] (a line missing
// at the end is empty). False when there is no such file.
bool ReadLabelLayout(const std::string& fileName, int lines, std::string (&texts)[kMaxLabelLines + 1]);

// The state of this module as start-up leaves it (called by ResetProgramState).
void ResetLabelState();
