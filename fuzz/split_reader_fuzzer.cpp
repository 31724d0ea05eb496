// darvsplt's reader over arbitrary bytes (the first byte picks the field and
// the operator). A refused source leaves the counts at 0; an accepted one stays
// in the tables, splits into two counts that add up, and each new file reads
// back with exactly its records.
#include <algorithm>
#include <cstdint>
#include <string>
#include <vector>

#include "console/console.h"
#include "console/pc/headless.h"
#include "fuzz/fuzz_support.h"
#include "split/split.h"
#include "split/split_file.h"
#include "split/split_state.h"

namespace {

using Rows = std::vector<std::vector<std::string>>;

// Row 0 and the records given to file n (all records for n = 0), as written:
// a double quote inside a text goes out as an apostrophe.
Rows RowsOf(int n) {
  Rows rows;
  for (int r = 0; r <= recordCount; ++r) {
    if (r > 0 && n != 0 && targetFile[r] != n) continue;
    std::vector<std::string> row;
    for (int f = 1; f <= fieldCount; ++f) {
      std::string text = recordData[r][f];
      std::replace(text.begin(), text.end(), '"', '\'');
      row.push_back(text);
    }
    rows.push_back(row);
  }
  return rows;
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  EnterFuzzScratchDirectory();
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size == 0) return 0;
  pc::HeadlessMachine& machine = pc::InstallHeadless();
  pc::ResetVideo();
  ResetConsoleState();
  ResetSplitState();
  machine.Type("\r\r\r");  // for any message of the file trap
  WriteFuzzFile("SRC.DAR", data + 1, size - 1);

  if (ReadSource("SRC.DAR") != SourceRead::kRead) {
    Require(recordCount == 0 && fieldCount == 0);
    return 0;
  }
  Require(recordCount >= 0 && recordCount <= kMaxRecords);
  Require(fieldCount >= 0 && fieldCount <= kMaxFields);
  if (fieldCount == 0) return 0;

  splitField = 1 + data[0] % fieldCount;
  splitOperator = 1 + (data[0] >> 4) % 6;
  splitValue = recordCount > 0 ? recordData[1][splitField] : "x";
  ClassifyRecords();
  Require(targetCount[1] + targetCount[2] == recordCount);
  for (int r = 1; r <= recordCount; ++r) Require(targetFile[r] == 1 || targetFile[r] == 2);

  newFileName[1] = "ONE";
  newFileName[2] = "TWO";
  Rows expected[3] = {{}, RowsOf(1), RowsOf(2)};
  int counts[3] = {0, targetCount[1], targetCount[2]};
  int fields = fieldCount;
  for (int n = 1; n <= 2; ++n) Require(WriteNewFile(n));
  for (int n = 1; n <= 2; ++n) {
    Require(ReadSource(newFileName[n] + ".DAR") == SourceRead::kRead);
    Require(recordCount == counts[n] && fieldCount == fields);
    Require(RowsOf(0) == expected[n]);
  }
  return 0;
}
