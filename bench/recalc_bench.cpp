// A recalculation pass over a full file: 500 records, 18 calculated fields of
// 19 tokens each (the longest postfix code of binary operators under 20).
// Reports the time per pass and the heap allocations per pass and per token.
#include <benchmark/benchmark.h>

#include <atomic>
#include <cstdlib>
#include <new>
#include <string>

#include "formula/formula.h"

namespace {
std::atomic<long> allocations{0};
}  // namespace

// Counts every allocation of the process; the pair below replaces the global ones.
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wmismatched-new-delete"
void* operator new(std::size_t size) {
  allocations.fetch_add(1, std::memory_order_relaxed);
  if (void* p = std::malloc(size ? size : 1)) return p;
  throw std::bad_alloc();
}
void operator delete(void* p) noexcept { std::free(p); }
void operator delete(void* p, std::size_t) noexcept { std::free(p); }
#pragma GCC diagnostic pop

namespace {

// Ten operands over earlier fields and constants, nine operators: 19 tokens.
std::string FormulaFor(int field) {
  static const char operators[] = "+-*/";
  std::string text;
  for (int i = 0; i < 10; ++i) {
    if (i > 0) text += operators[(field + i) % 4];
    int ref = field > 1 ? 1 + (field + 3 * i) % (field - 1) : 0;
    text += ref ? "F" + std::to_string(ref) : std::to_string(i + 2) + ".5";
  }
  return text;
}

void SetUpFile() {
  static const char kinds[] = "!#$@!#$!";
  fieldCount = kMaxFields;
  recordCount = kMaxRecords;
  for (int f = 1; f <= kMaxFields; ++f) {
    recordData[0][f] = "FIELD" + std::to_string(f) + kinds[f % 8];
    fieldFormula[f] = FormulaFor(f);
    if (!TranslateFormula(fieldFormula[f], f) || formulaCodeLength[f] != 19) std::abort();
  }
  for (int r = 1; r <= kMaxRecords; ++r) {
    recordOrder[r] = r;
    for (int f = 1; f <= kMaxFields; ++f) recordData[r][f] = std::to_string(r % 97 + f);
  }
}

void RecalculationPass(benchmark::State& state) {
  SetUpFile();
  long tokens = 0;
  long before = allocations.load();
  for (auto _ : state) {
    for (int i = 1; i <= recordCount; ++i) {
      int row = recordOrder[i];
      for (int f = 1; f <= fieldCount; ++f) {
        if (!IsCalculatedField(f)) continue;
        recordData[row][f] = EvaluateFormula(row, f);
        tokens += formulaCodeLength[f];
      }
    }
    benchmark::DoNotOptimize(recordData[recordCount][fieldCount].data());
  }
  double made = static_cast<double>(allocations.load() - before);
  state.counters["allocs/pass"] = made / static_cast<double>(state.iterations());
  state.counters["allocs/token"] = tokens ? made / static_cast<double>(tokens) : 0;
  state.counters["tokens/pass"] = static_cast<double>(tokens) / static_cast<double>(state.iterations());
}
BENCHMARK(RecalculationPass)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
