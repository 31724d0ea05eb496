// Numbers as the program writes and reads them: single precision, the invalid
// marker -31999, the shortest text (.25, -.5, 3) and the number style of the
// screen (a blank for the sign before the digits).
#pragma once

#include <string>
#include <string_view>

// "No number": an empty or invalid numeric entry, a bad time, an invalid formula operand.
constexpr float kNoNumber = -31999.0f;

// Numeric value of a text of any length, or kNoNumber when the text is not a
// number. An exponent may be written with E or D. Allocates nothing, except
// for a long text with a D exponent.
float ParseNumber(std::string_view text);

// The two readings behind ParseNumber, given the text without its blanks and
// never empty. The fast one takes the common plain number (an optional sign, at
// most 15 digits and at most one point, no exponent after them) and declines
// any other text; where it takes one, its value is the full reading's, bit for
// bit. The full one reads the leading number of any text, 0 when there is none.
bool PlainNumberValue(std::string_view text, double& value);
double LeadingNumberValue(std::string_view text);

bool InRange(float lowest, float value, float highest);

// Up to 7 significant digits, no leading blank, no trailing zeros, no 0 before the
// point: 3, 2.5, .25, -.5. Values of 10,000,000 and more, and below .0001 in
// magnitude, are written with an exponent: 1E+07, 1.234568E+07, 1E-05.
std::string ShortestText(float value);

// The number-to-text conversion: a blank for the sign of a value that is not
// negative, then the shortest text (" 5", "-2.5").
std::string NumberText(float value);

// The value of the text rounded to `decimals` places (the floor of value x 10^d + .5,
// in floating point), as its shortest text. Never "-0".
std::string RoundText(std::string_view text, int decimals);
