// The program's menus 0..25 and ShowMenu, which runs one of them by number.
#pragma once

#include <string>

constexpr int kMenuCount = 26;
extern std::string menuBar[kMenuCount];
extern std::string menuKeys[kMenuCount];
extern std::string menuHelp[kMenuCount];
extern int lastMenuNumber;
extern int menuArrowExit;

void FillMenuTables();
std::string ShowMenu(int number);

void ResetMenuTables();
