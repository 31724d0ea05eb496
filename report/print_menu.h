// The Print menu: the parameter screen and its two editors.
#pragma once

// The Print command of the main menu.
void PrintMenu();
// Draws the parameter screen: field names, print order and parameters in rows 3 to 24.
void ShowPrintScreen();
// Rewrites the prompt of parameter k (2..18) on its row, in reverse colours when highlighted.
void ShowParameter(int k, bool highlighted);
// The warning on row 24 for a line of `total` characters (line length + margin).
void WarnWraparound(int total);
void EditParameters();
void ChangeParameter(int k);
void ChangeColumnOrder();
