// Save and load of a full database: 500 records of 18 fields of 60 characters.
#include <benchmark/benchmark.h>
#include <stdlib.h>
#include <sys/resource.h>
#include <unistd.h>

#include <string>

#include "bench/bench_support.h"
#include "console/pc/headless.h"
#include "core/database_file.h"
#include "core/program_reset.h"
#include "core/state.h"

namespace {

// Fills row 0 with the field names and rows 1 to kMaxRecords with cells, the records in stored
// order.
void FillFullDatabase() {
  fieldCount = kMaxFields;
  recordCount = kMaxRecords;
  for (int f = 1; f <= kMaxFields; ++f) recordData[0][f] = "FIELD" + std::to_string(f);
  for (int r = 1; r <= kMaxRecords; ++r) {
    recordOrder[r] = r;
    for (int f = 1; f <= kMaxFields; ++f) {
      std::string cell = std::to_string(r) + "," + std::to_string(f) + " ";
      // Pads to exactly 60 characters: record 1, field 1 becomes "1,1 " and 56 times 'C', since (1
      // + 1) % 26 is 2.
      cell.resize(60, static_cast<char>('A' + (r + f) % 26));
      recordData[r][f] = cell;
    }
  }
}

// The library may call a benchmark function several times; a second scratch directory would leave
// FULL.DAR behind in the first.
void StartBench() {
  static bool started = false;
  if (started) return;
  started = true;
  StartBenchProgram();
  FillFullDatabase();
  if (!SaveDatabase("FULL.DAR")) abort();
}

// The peak covers the whole process so far, so a benchmark's figure includes what ran before it.
void ReportPeakMemory(benchmark::State& state) {
  rusage usage{};
  getrusage(RUSAGE_SELF, &usage);
  state.counters["peak_rss_kb"] = static_cast<double>(usage.ru_maxrss);
}

void BM_SaveFullDatabase(benchmark::State& state) {
  StartBench();
  FillFullDatabase();
  for (auto _ : state) {
    if (!SaveDatabase("SAVED.DAR")) state.SkipWithError("save failed");
  }
  ReportPeakMemory(state);
}
BENCHMARK(BM_SaveFullDatabase)->Unit(benchmark::kMillisecond);

void BM_LoadFullDatabase(benchmark::State& state) {
  StartBench();
  for (auto _ : state) {
    // Inside the loop, so each load starts from the same value.
    mergeBase = 0;
    if (!LoadDatabase("FULL.DAR")) state.SkipWithError("load failed");
  }
  ReportPeakMemory(state);
}
BENCHMARK(BM_LoadFullDatabase)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
