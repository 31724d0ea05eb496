// LoadDatabase over arbitrary bytes, as a Load and as a Merge behind three
// records (so any .DAR file is a seed as it stands). A refused file must leave
// memory exactly as it was; an accepted one keeps the tables in bounds and saves
// back to a file that reads the same.
#include <algorithm>
#include <cstdint>
#include <fstream>
#include <string>
#include <vector>

#include "console/pc/headless.h"
#include "core/database_file.h"
#include "core/program_reset.h"
#include "core/state.h"
#include "fuzz/fuzz_support.h"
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


bool Read(const std::string& name, int base, pc::HeadlessMachine& machine) {
  // Enough Enters for every message a read can show (one per formula, one more).
  machine.Type(std::string(kMaxFields + 2, '\r'));
  mergeBase = base;
  return LoadDatabase(name);
}

// One read of the input file, after a fresh start (and the three records of a merge).
void ReadAsLoadOrMerge(bool merge) {
  pc::HeadlessMachine& machine = pc::InstallHeadless();
  pc::ResetVideo();
  ResetProgramState();
  if (merge) FillBase();

  DatabaseSnapshot before = TakeSnapshot();
  if (!Read(FuzzScratchFile("FUZZ.DAR"), merge ? recordCount : 0, machine)) {
    Require(TakeSnapshot() == before);
    return;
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
  Require(SaveDatabase(FuzzScratchFile("COPY.DAR")));
  Require(Read(FuzzScratchFile("COPY.DAR"), 0, machine));
  Require(TakeSnapshot() == loaded);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  // In memory when the runner gives it: every accepted input is saved (and synced) twice.
  std::ofstream(FuzzScratchFile("FUZZ.DAR"), std::ios::binary | std::ios::trunc)
      .write(reinterpret_cast<const char*>(data), static_cast<std::streamsize>(size));
  ReadAsLoadOrMerge(false);
  ReadAsLoadOrMerge(true);
  return 0;
}
