/*
 * Draws the field lines of a file structure and reads the names typed into them. ShowFieldList
 * calls ShowFieldLine for fields 1 to fieldCount, which takes name and formula from the shared
 * tables. InputFieldName asks again until CheckFieldName finds no fault.
 */
#include "core/field_list.h"

#include "console/console.h"
#include "console/input.h"
#include "core/field_layout.h"
#include "core/state.h"
#include "menu/menu.h"

namespace {

// Cuts as well as pads: the result is exactly width characters, so a long name cannot push the bar
// and formula out of their columns.
std::string PadRight(const std::string& text, size_t width) {
  std::string padded = text.substr(0, width);
  padded.resize(width, ' ');
  return padded;
}

// Text already at or over the width comes back whole: at width 2, 3 gets one leading space and 18
// none.
std::string PadLeft(const std::string& text, size_t width) {
  return text.size() >= width ? text : std::string(width - text.size(), ' ') + text;
}

}  // namespace

std::string FieldNumberLabel(int field) { return "FIELD # " + PadLeft(std::to_string(field), 2) + " :"; }

void ShowFieldLine(int field) {
  Locate(FieldRow(field), 1);
  // Columns 1-13 the number, 14-43 the name, 45 the bar, 47-71 the formula.
  PrintText(FieldNumberLabel(field) + " " + PadRight(recordData[0][field], 30) + " \xB3 " +
            PadRight(fieldFormula[field], 25));
}

void ShowFieldList() {
  ClearFromRow(4);
  ClearLineFromRow(4);
  ClearLineFromRow(5);
  Locate(4, 1);
  PrintText("Existing fields are...");
  for (int f = 1; f <= fieldCount; ++f) ShowFieldLine(f);
}

void ShowFieldHeadings() {
  Locate(4, 1);
  PrintText("End FIELD with # for an integer field.");
  Locate(4, 47);
  PrintText("Formula for calculated field");
  Locate(5, 1);
  PrintText("End FIELD with $ for a currency field.");
  Locate(5, 47);
  PrintText("(e.g. F1+.3*(F2+F3)  <or blank>)");
}

bool FieldsExist() {
  if (fieldCount > 0) return true;
  ShowError("No fields exist!");
  return false;
}

bool CheckFieldName(const std::string& name) {
  std::string fault = FieldNameFault(name);
  if (fault.empty()) return true;
  ShowError(fault);
  return false;
}

std::string InputFieldName(int field) {
  while (true) {
    Locate(FieldRow(field), kFieldNameColumn);
    std::string name = InputField("UPPERCASE", kFieldNameLength);
    // The error line takes the message line for a moment; the prompt that
    // stood there comes back once the error is acknowledged.
    SavedRow messageLine = SaveRow(2);
    // An empty name passes too, which is how a blank entry reaches the caller.
    if (CheckFieldName(name)) return name;
    RestoreRow(2, messageLine);
    // Blanks all 30 columns of the refused name before the next try.
    Locate(FieldRow(field), kFieldNameColumn);
    PrintText(std::string(30, ' '));
  }
}
