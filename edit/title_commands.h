// Title Edit: the file structure of the data in memory. Renames fields,
// deletes a field with its data, inserts a new field and fills it, and changes
// the formula of a calculated field.
#pragma once

#include <string>

void TitleEdit();
void ChangeFieldname();
void DeleteTitle();
void AddTitle();
void ChangeFormula();
void ChangeTitle(int field);
void DeleteField(int field);
void ChangeFieldFormula(int field);
