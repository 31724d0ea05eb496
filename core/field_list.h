// The field list of a file structure, as field definition (File Create),
// title editing, Search and Re-Sort show it: one field line per field on the field's row, the
// headings of field definition above them, and the field name prompt.
#pragma once

#include <string>

// "FIELD #  3 :": the start of a field's line, the field number in two columns.
std::string FieldNumberLabel(int field);
// The field's line on its row: the number label, the name and the formula.
void ShowFieldLine(int field);
// Clears the work area, then "Existing fields are..." on row 4 and every field's line.
void ShowFieldList();
void ShowFieldHeadings();
// For the commands that work on a field: false, with the error shown, when the
// open file has none (a field count of 0 loads, and a Merge can leave one).
bool FieldsExist();
// FieldNameFault on the error line: false, with the message shown, for a name
// File Create does not take.
bool CheckFieldName(const std::string& name);
// Reads a field name at its field line until one passes CheckFieldName.
std::string InputFieldName(int field);
