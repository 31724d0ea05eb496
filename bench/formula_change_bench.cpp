// Change Formula on field 2 of a full file: 500 records, 18 fields, every field
// from 2 on calculated, so each record recomputes 17 fields and shows each value
// on the message line. This is the longest wait the title commands give.
#include <benchmark/benchmark.h>

#include <string>

#include "console/pc/headless.h"
#include "core/program_reset.h"
#include "edit/title_commands.h"
#include "formula/formula.h"

namespace {

void SetUpFile() {
  ResetProgramState();
  currentFileName = "BENCH.DAR";
  fieldCount = kMaxFields;
  recordCount = kMaxRecords;
  recordData[0][1] = "BASE#";
  for (int f = 2; f <= kMaxFields; ++f) {
    recordData[0][f] = "FIELD" + std::to_string(f) + (f % 2 ? "!" : "$");
    fieldFormula[f] = "F" + std::to_string(f - 1) + "*1.5+F1";
    CompileFormula(fieldFormula[f], f);
  }
  for (int r = 1; r <= kMaxRecords; ++r) {
    recordOrder[r] = r;
    recordData[r][1] = std::to_string(r % 97);
  }
}

void ChangeFormulaOfAFullFile(benchmark::State& state) {
  pc::HeadlessMachine& machine = pc::InstallHeadless();
  SetUpFile();
  for (auto _ : state) {
    machine.Type("F1*2\r");
    ChangeFieldFormula(2);
    benchmark::DoNotOptimize(recordData[kMaxRecords][kMaxFields].data());
  }
  if (recordData[kMaxRecords][2] != std::to_string(kMaxRecords % 97 * 2)) state.SkipWithError("wrong value");
}
BENCHMARK(ChangeFormulaOfAFullFile)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
