// The Print menu's Budget item, and what the system offers for budgets instead:
// the summary file SUMMARY.DAR, a database file of one record per group of a
// report with subtotals, and a last record of the overall totals. Its records
// are kept while the report prints and the file is written whole, safely, when
// the copy ends, so its first line counts the records it really holds (also
// when the report was stopped).
#pragma once

#include "core/state.h"

constexpr char kSummaryFileName[] = "SUMMARY.DAR";
// The record number of a report's final total line: the totals record.
constexpr int kFinalTotalRecord = 999;

// The Budget item: the budget report exists only on another system.
void BudgetItem();

// True when SUMMARY.DAR is the file open in memory: a report must not replace it.
bool SummaryIsOpenFile();
// Starts a summary of the report's columns.
void OpenSummaryFile();
// One record from the group sums as they stand (per field): record is the
// group's last record number, or 999 for the totals record.
void WriteSummaryRecord(int record, const float (&groupTotals)[kMaxFields + 1]);
// Writes SUMMARY.DAR; a failure is told on the error line and leaves an old file as it was.
void CloseSummaryFile();

void ResetSummaryFileState();
