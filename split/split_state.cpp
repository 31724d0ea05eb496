/*
 * Defines the storage for the header's extern variables, so each has one definition to link
 * against, and a single routine that puts them back to their start-up values. It clears row 0 and
 * column 0 of the tables too.
 */
#include "split/split_state.h"

std::string recordData[kMaxRecords + 1][kMaxFields + 1];
int recordCount = 0;
int fieldCount = 0;
std::string sourceName;
int splitField = 0;
int splitOperator = 0;
std::string splitValue;
int16_t splitNumber = 0;
bool numericField = false;
int targetFile[kMaxRecords + 1] = {};
int targetCount[3] = {};
std::string newFileName[3];
int splitStatus = 0;

void ResetSplitState() {
  for (auto& row : recordData)
    for (auto& cell : row) cell.clear();
  recordCount = 0;
  fieldCount = 0;
  sourceName.clear();
  splitField = 0;
  splitOperator = 0;
  splitValue.clear();
  splitNumber = 0;
  numericField = false;
  for (int& target : targetFile) target = 0;
  for (int& count : targetCount) count = 0;
  for (auto& name : newFileName) name.clear();
  splitStatus = 0;
}
