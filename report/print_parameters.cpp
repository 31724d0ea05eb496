#include "report/print_parameters.h"

int16_t printParams[kPrintParamCount + 1];
int16_t printColumns[kMaxFields + 1];
std::string reportTitles[kTitleCount + 1];
std::string columnTextFormat[kMaxFields + 1];
std::string columnNumberFormat[kMaxFields + 1];
int printParamsChanged = 0;
int labelMargin = 10;
int pageLength = 50;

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
