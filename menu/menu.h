// The MENUTOOL module: the three-row menu box (menu bar in the top border,
// message line, title in the bottom border), the menu engine and the error line.
#pragma once

#include <string>

extern std::string shownTitle;

std::string RunMenu(const std::string& bar, const std::string& keys, const std::string& help,
                    int& newMenu, int& arrowExit);
void DrawMenuBox();
void ClearMenuBar();
void ClearMessageLine();
void ShowMessage(const std::string& text);
void ShowHelpLine(const std::string& text);
void ShowTitle(const std::string& title);
void ShowError(const std::string& text);
void PrintTeeUp();
void PrintTeeDown();
void PrintVertical();
void PrintRule();

void ResetMenuToolState();
