// LoadDatabase over arbitrary bytes, as a Load (first byte even) or as a Merge
// behind three records (odd). A refused file must leave memory exactly as it
// was; an accepted one keeps the tables in bounds and saves back to a file that
// reads the same.
#include <algorithm>
#include <cstdint>
#include <fstream>
#include <string>
#include <vector>

#include "console/pc/headless.h"
#include "core/database_file.h"
#include "core/program_reset.h"
#include "core/state.h"
#include "fuzz/scratch_directory.h"
#include "tests/core/database_snapshot.h"

namespace {

// Three sorted records of two fields, as a merge would find them.
void FillBase() {
  fieldCount = 2;
  recordCount = 3;
  recordData[0][1] = "NAME";
  recordData[0][2] = "QTY#";
  for (int r = 1; r <= 3; ++r) {
    recordData[r][1] = "name " + std::to_string(r);
    recordData[r][2] = std::to_string(r * 10);
    recordOrder[r] = 4 - r;
  }
}

void Require(bool condition) {
  if (!condition) __builtin_trap();
}

bool Read(const std::string& name, int base, pc::HeadlessMachine& machine) {
  // Enough Enters for every message a read can show (one per formula, one more).
  machine.Type(std::string(kMaxFields + 2, '\r'));
  mergeBase = base;
  return LoadDatabase(name);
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
  ResetProgramState();
  bool merge = data[0] & 1;
  if (merge) FillBase();
  std::ofstream("FUZZ.DAR", std::ios::binary | std::ios::trunc)
      .write(reinterpret_cast<const char*>(data + 1), static_cast<std::streamsize>(size - 1));

  DatabaseSnapshot before = TakeSnapshot();
  if (!Read("FUZZ.DAR", merge ? recordCount : 0, machine)) {
    Require(TakeSnapshot() == before);
    return 0;
  }
  Require(recordCount >= mergeBase && recordCount <= kMaxRecords);
  Require(fieldCount >= 0 && fieldCount <= kMaxFields);
  Require(recordOrder[0] == 0);
  for (int i = 1; i <= recordCount; ++i) Require(recordOrder[i] == i);

  // What was read saves and reads back the same (a double quote, which a
  // quoted line cannot hold, is written as an apostrophe).
  DatabaseSnapshot loaded = TakeSnapshot();
  for (auto& [position, text] : loaded.cells) std::replace(text.begin(), text.end(), '"', '\'');
  for (auto& text : loaded.formulas) std::replace(text.begin(), text.end(), '"', '\'');
  Require(SaveDatabase("COPY.DAR"));
  Require(Read("COPY.DAR", 0, machine));
  Require(TakeSnapshot() == loaded);
  return 0;
}
