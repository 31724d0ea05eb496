// A column report of a full file: 500 records of 18 columns, subtotals by a
// break field of 25 groups, a new page at every group and every 43 lines.
#include <benchmark/benchmark.h>
#include <stdlib.h>
#include <unistd.h>

#include <cstdio>
#include <string>

#include "bench/bench_support.h"
#include "console/pc/headless.h"
#include "core/program_reset.h"
#include "core/state.h"
#include "report/column_report.h"
#include "report/parameter_file.h"

namespace {

// Takes the clock's place through reportClock, so the time given to the report is the same in
// every run.
ReportTime FixedTime() { return {2026, 3, 7, 9, 5, 30}; }

// Field 1 the group, then numbers of each kind and some texts.
void FillFullDatabase() {
  // Indexed by f % 7; an empty suffix marks a text column, here fields 4, 7, 11, 14 and 18.
  const char* suffixes[] = {"", "#", "$", "!", "", "#", "$"};
  fieldCount = kMaxFields;
  recordCount = kMaxRecords;
  recordData[0][1] = "GROUP";
  for (int f = 2; f <= kMaxFields; ++f) recordData[0][f] = "F" + std::to_string(f) + suffixes[f % 7];
  for (int r = 1; r <= kMaxRecords; ++r) {
    recordOrder[r] = r;
    // Twenty records to a group: records 1 to 20 get G10, record 21 starts G11 and record 500
    // falls in G34.
    recordData[r][1] = "G" + std::to_string((r - 1) / 20 + 10);
    for (int f = 2; f <= kMaxFields; ++f) {
      bool text = suffixes[f % 7][0] == '\0';
      // Record 3 gets "133.25" in field 2 (111 + 22) and "T12" in field 4.
      recordData[r][f] = text ? "T" + std::to_string(r * f % 9973) : std::to_string((r * 37 + f * 11) % 1000) + ".25";
    }
  }
}

void StartBench() {
  static bool started = false;
  if (started) return;
  started = true;
  StartBenchProgram();
  reportClock = FixedTime;
  FillFullDatabase();
  currentFileName = "FULL.DAR";
  // The defaults come first, as they would overwrite the choices below.
  SetDefaultPrintParameters();
  printParams[param::kFirstRecord] = 1;
  printParams[param::kLastRecord] = kMaxRecords;
  printParams[param::kTotals] = 2;
  printParams[param::kBreakField] = 1;
  printParams[param::kPageBreak] = 1;
  BuildColumnFormats();
}

void BM_ColumnReport(benchmark::State& state) {
  StartBench();
  long bytes = 0;
  for (auto _ : state) {
    // Output is appended to REPORT.LIS, so a file left in place would grow with each pass and
    // inflate the byte count.
    std::remove("REPORT.LIS");
    PrintReport();
    FILE* report = std::fopen("REPORT.LIS", "rb");
    if (!report || std::fseek(report, 0, SEEK_END) != 0) state.SkipWithError("no report");
    // The position at the end of the file is its size; the last pass's value is reported.
    bytes = report ? std::ftell(report) : 0;
    if (report) std::fclose(report);
  }
  state.counters["bytes_written"] = static_cast<double>(bytes);
  state.counters["line_length"] = printParams[param::kLineLength];
}
BENCHMARK(BM_ColumnReport)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
