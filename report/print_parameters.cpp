/*
 * Holds the print settings and turns cell values into fixed-width report text. BuildColumnFormats
 * derives a text and a number template per field from the data; FormatText and FormatNumber then
 * fit a value to a template, whose length is the column width. The line length is computed from
 * those widths, the column order and the spacing, so all three must be set beforehand.
 */
#include "report/print_parameters.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

#include "console/number_text.h"

int16_t printParams[kPrintParamCount + 1];
int16_t printColumns[kMaxFields + 1];
std::string reportTitles[kTitleCount + 1];
std::string columnTextFormat[kMaxFields + 1];
std::string columnNumberFormat[kMaxFields + 1];
int printParamsChanged = 0;
int labelMargin = 10;
int pageLength = 50;

// A negative width would become a huge length in the string constructor, hence the floor of 0.
std::string TextTemplate(int width) { return std::string(std::max(width, 0), '_'); }

// Cuts or pads on the right to the template's length: with five places, "ABCDEFG" gives "ABCDE"
// and "AB" gets three blanks.
std::string FormatText(const std::string& tmpl, const std::string& text) {
  std::string cell = text.substr(0, tmpl.size());
  cell.resize(tmpl.size(), ' ');
  return cell;
}

namespace {

// The digits of |value| rounded to `decimals` places, with the point: "1234.50", "0.25".
std::string UnsignedDigits(double magnitude, int decimals) {
  double scaled = std::round(magnitude * std::pow(10.0, decimals));
  char buffer[400];
  std::snprintf(buffer, sizeof buffer, "%.0f", scaled);
  std::string digits = buffer;
  if (decimals == 0) return digits;
  // Pads so that a digit stands before the point: 0.05 with two decimals scales to "5", becomes
  // "005" and then "0.05".
  if (static_cast<int>(digits.size()) <= decimals)
    digits.insert(0, decimals + 1 - digits.size(), '0');
  digits.insert(digits.size() - decimals, ".");
  return digits;
}

}  // namespace

std::string FormatNumber(const std::string& tmpl, float value) {
  const int width = static_cast<int>(tmpl.size());
  size_t point = tmpl.find('.');
  // "###.##" has width 6 and its point at index 3, which leaves 2 decimals.
  const int decimals = point == std::string::npos ? 0 : width - static_cast<int>(point) - 1;
  if (!std::isfinite(value)) return value < 0 ? "%-INF" : (value > 0 ? "%INF" : "%NAN");
  std::string digits = UnsignedDigits(std::fabs(static_cast<double>(value)), decimals);
  // A value that rounds to zero loses its sign: -0.004 with two decimals prints as 0.00.
  bool allZero = digits.find_first_not_of("0.") == std::string::npos;
  std::string body = (value < 0 && !allZero ? "-" : "") + digits;
  // Below 1 the 0 before the point is the first thing to give up for room.
  if (static_cast<int>(body.size()) > width && decimals > 0) {
    size_t zero = body.find("0.");
    // The position test spares numbers such as 10.50, where "0." also occurs but the 0 is a real
    // digit. In four places -0.50 becomes -.50.
    if (zero == 0 || (zero == 1 && body[0] == '-')) {
      std::string shorter = body;
      shorter.erase(zero, 1);
      if (static_cast<int>(shorter.size()) <= width) body = shorter;
    }
  }
  // A number too wide is not cut: 123 in "##" comes back as "%123", longer than its column.
  if (static_cast<int>(body.size()) > width) return "%" + body;
  return std::string(width - body.size(), ' ') + body;
}

int ColumnWidth(int field) { return static_cast<int>(columnTextFormat[field].size()); }

void BuildColumnFormats() {
  recordData[0][0] = "REC";
  columnTextFormat[0] = TextTemplate(3);
  columnNumberFormat[0] = "###";
  for (int f = 1; f <= fieldCount; ++f) {
    int width = static_cast<int>(recordData[0][f].size());
    float sum = 0;
    const int kind = FieldKind(recordData[0][f]);
    const bool summed = kind == kInteger || kind == kCurrency || kind == kReal;
    for (int r = 1; r <= recordCount; ++r) {
      width = std::max(width, static_cast<int>(recordData[r][f].size()));
      if (!summed) continue;
      float value = ParseNumber(recordData[r][f]);
      // Cells that hold no number still count for the width but not for the sum.
      if (value != kNoNumber) sum += value;
    }
    // The column must also hold its total. Each kind reserves e - 1 places before the point: with
    // e = 5 a currency column gets at least "####.##", 7 wide. These minimums also keep the
    // subtractions below from going negative under a short field name.
    const int e = static_cast<int>(NumberText(std::floor(sum)).size());
    std::string numberTemplate;
    if (kind == kCurrency) {
      width = std::max(width, e + 2);
      numberTemplate = std::string(width - 3, '#') + ".##";
    } else if (kind == kReal) {
      width = std::max(width, e + 4);
      numberTemplate = std::string(width - 5, '#') + ".####";
    } else {
      width = std::max(width, e - 1);
      numberTemplate = std::string(width, '#');
    }
    columnNumberFormat[f] = numberTemplate;
    columnTextFormat[f] = TextTemplate(width);
  }
  // Comes last because it reads the widths just built.
  ComputeLineLength();
}

// Columns 8 and 10 wide with spacing 2 give 5 + 10 + 12 = 27; slots holding 0 add nothing.
void ComputeLineLength() {
  int length = 5;
  for (int k = 1; k <= fieldCount; ++k)
    if (printColumns[k] > 0) length += ColumnWidth(printColumns[k]) + printParams[param::kFieldSpacing];
  printParams[param::kLineLength] = static_cast<int16_t>(length);
}

// Parameters go to plain 0, not to their menu defaults, which SetDefaultPrintParameters supplies.
// The 10 and 50 must match the initial values above.
void ResetPrintParameterState() {
  for (auto& p : printParams) p = 0;
  for (auto& c : printColumns) c = 0;
  for (auto& t : reportTitles) t.clear();
  for (auto& f : columnTextFormat) f.clear();
  for (auto& f : columnNumberFormat) f.clear();
  printParamsChanged = 0;
  labelMargin = 10;
  pageLength = 50;
}
