// View: the records of the open file one at a time, in the current order.
#pragma once

void ViewRecords();
