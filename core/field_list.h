// The field list that field definition, title editing, Search and Re-Sort show:
// one line per field on its row (number, name, formula behind the bar), the
// help headings of field definition, and the prompt for a field name.
#pragma once

#include <string>

void ShowFieldLine(int field);
// Clears the work area, then "Existing fields are..." on row 4 and every field's line.
void ShowFieldList();
void ShowFieldHeadings();
// Reads a field name at its row; a name holding "!!" is refused and asked again.
std::string InputFieldName(int field);
