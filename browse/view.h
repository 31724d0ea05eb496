// View: the records of the open file one at a time, in the current order.
#pragma once

// The record number View shows now; it keeps its value after View returns.
extern int viewRecord;

void ViewRecords();

void ResetViewState();
