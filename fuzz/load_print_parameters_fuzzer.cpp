// LoadPrintParameters over arbitrary bytes, with an open file of three fields.
// Whatever it reads, the tables hold only what the open file can use, and what
// it keeps saves to a file that loads back the same without a message.
#include <cstdint>
#include <fstream>
#include <string>

#include "console/pc/headless.h"
#include "core/program_reset.h"
#include "core/state.h"
#include "fuzz/fuzz_support.h"
#include "report/parameter_file.h"

namespace {


struct Tables {
  int16_t columns[kMaxFields + 1];
  int16_t params[kPrintParamCount + 1];
  std::string titles[kTitleCount + 1];
  bool operator==(const Tables& other) const {
    for (int k = 1; k <= kMaxFields; ++k)
      if (columns[k] != other.columns[k] || params[k] != other.params[k]) return false;
    for (int t = 1; t <= kTitleCount; ++t)
      if (titles[t] != other.titles[t]) return false;
    return true;
  }
};

Tables TakeTables() {
  Tables tables{};
  for (int k = 1; k <= kMaxFields; ++k) {
    tables.columns[k] = printColumns[k];
    tables.params[k] = printParams[k];
  }
  for (int t = 1; t <= kTitleCount; ++t) tables.titles[t] = reportTitles[t];
  return tables;
}

void Load(pc::HeadlessMachine& machine) {
  machine.Type("\r");  // enough for the one message a load can show
  SetDefaultPrintParameters();
  LoadPrintParameters(currentFileName);
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  EnterFuzzScratchDirectory();
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  pc::HeadlessMachine& machine = pc::InstallHeadless();
  pc::ResetVideo();
  ResetProgramState();
  fieldCount = 3;
  recordCount = 1;
  currentFileName = "FUZZ.DAR";
  std::ofstream("FUZZ.PRN", std::ios::binary | std::ios::trunc)
      .write(reinterpret_cast<const char*>(data), static_cast<std::streamsize>(size));

  Load(machine);
  for (int k = 1; k <= fieldCount; ++k) Require(printColumns[k] >= 0 && printColumns[k] <= fieldCount);
  // Every parameter the editor sets holds a value it could have given.
  for (int k : {param::kFieldSpacing, param::kLineSpacing, param::kTotals, param::kPageBreak, param::kBreakField,
                param::kCopies, param::kMargin, param::kStoreSubtotals, param::kPitch, param::kWhere, param::kForm}) {
    const ParameterBounds bounds = BoundsOf(k);
    Require(printParams[k] >= bounds.lowest && printParams[k] <= bounds.highest);
  }
  const int pitch = printParams[param::kPitch];
  Require(pitch == 0 || pitch == 10 || pitch == 12 || pitch == 16);
  for (int t = 1; t <= kTitleCount; ++t) {
    Require(reportTitles[t].size() <= static_cast<size_t>(kTitleLength));
    Require(reportTitles[t].find_first_of("\r\n\x1a") == std::string::npos);
  }

  const Tables loaded = TakeTables();
  Require(SavePrintParameters());
  const int beeps = machine.beeps;
  Load(machine);
  Require(machine.beeps == beeps);
  Require(TakeTables() == loaded);
  return 0;
}
