// A three-key Re-Sort of a full file of 500 records. In the reversed file each
// pass gets the reverse of the order it leaves, the worst case of an exchange
// sort; the scrambled file gives every key its own random order, the harder case
// of the merging sort used. Reports the time per Re-Sort and the key comparisons.
#include <benchmark/benchmark.h>

#include <cstdio>
#include <string>

#include "browse/sort.h"
#include "console/number_text.h"
#include "console/pc/headless.h"
#include "core/program_reset.h"
#include "core/state.h"

namespace {

constexpr int kName = 1, kQuantity = 2, kPrice = 3;

// Reversed: names fall as the rows rise, quantities rise and prices fall, so each
// pass reverses the order the pass before left. Scrambled: each key its own
// fixed shuffle of the same values.
void FillFile(bool scrambled) {
  fieldCount = 3;
  recordCount = kMaxRecords;
  recordData[0][kName] = "CUSTOMER NAME";
  recordData[0][kQuantity] = "QUANTITY#";
  recordData[0][kPrice] = "PRICE$";
  auto value = [scrambled](int r, int key, bool falling) {
    int v = falling ? kMaxRecords + 1 - r : r;
    // Each factor is prime to 500, so each key gets a permutation of 1..500.
    constexpr int kFactor[] = {0, 7, 11, 13};
    return scrambled ? 1 + v * kFactor[key] % kMaxRecords : v;
  };
  char text[40];
  for (int r = 1; r <= kMaxRecords; ++r) {
    std::snprintf(text, sizeof text, "Customer number %03d", value(r, kName, true));
    recordData[r][kName] = text;
    recordData[r][kQuantity] = std::to_string(value(r, kQuantity, false));
    int price = value(r, kPrice, true);
    std::snprintf(text, sizeof text, "%d.%02d", price, r % 100);
    recordData[r][kPrice] = text;
  }
}

void ResetOrder() {
  for (int i = 1; i <= recordCount; ++i) recordOrder[i] = i;
}

// The passes Re-Sort makes for the keys CUSTOMER NAME, QUANTITY#, PRICE$ entered in turn.
[[gnu::noinline]] void ThreeKeyResort() {
  SortByText(kName);
  SortByValue(kQuantity);
  SortByValue(kPrice);
}

void BM_ThreeKeyResort(benchmark::State& state) {
  pc::InstallHeadless();
  ResetProgramState();
  FillFile(state.range(0) != 0);
  long comparisons = 0;
  for (auto _ : state) {
    ResetOrder();
    sortComparisons = 0;
    ThreeKeyResort();
    comparisons = sortComparisons;
    benchmark::DoNotOptimize(recordOrder);
  }
  for (int i = 2; i <= recordCount; ++i)
    if (ParseNumber(RecordCell(i - 1, kPrice)) > ParseNumber(RecordCell(i, kPrice)))
      state.SkipWithError("not in price order");
  state.counters["comparisons"] = static_cast<double>(comparisons);
}
BENCHMARK(BM_ThreeKeyResort)->ArgName("scrambled")->Arg(0)->Arg(1)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
