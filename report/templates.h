// The cell templates of the print columns: a text template prints a text in
// its width, a number template prints a value rounded and right-aligned in it.
// Used by the column report, the summary file and the column formats.
#pragma once

#include <string>

// A text template of the width: FormatText prints a text in it left-aligned,
// cut or padded with blanks to exactly the width.
std::string TextTemplate(int width);
std::string FormatText(const std::string& tmpl, const std::string& text);
// A number template: "#" signs, optionally followed by ".##" or ".####". The value
// is rounded to that many decimals (halves away from zero) and right-aligned in
// the template's width; a minus sign takes one "#" place, a value below 1 gets a 0
// before the point when there is room, and a value that does not fit is written
// whole with a "%" in front.
std::string FormatNumber(const std::string& tmpl, float value);
// The same cells appended to a line being built, with no string of their own.
void AppendFormattedText(std::string& line, const std::string& tmpl, const std::string& text);
void AppendFormattedNumber(std::string& line, const std::string& tmpl, float value);
