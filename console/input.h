// The field input editor with its filters, the number prompt, Yes/No prompts
// and the one-key chooser. All input is typed at the cursor.
#pragma once

#include <string>

#include "console/number_text.h"

// Whether a filter of InputField lets the key through behind the text typed so far
// (the double quote and control codes never pass), and whether it upper-cases letters.
bool FilterAllows(const std::string& filter, char key, const std::string& typed);
bool FilterUpperCases(const std::string& filter);

std::string InputField(const std::string& filter, int maxLength);
float InputNumber(const std::string& prompt, float lowest, float highest, int maxLength,
                  const std::string& filter, int mode);
std::string AskYesNo(const std::string& prompt);
std::string AskYesNoQuit(const std::string& prompt);
int PickNumber(const std::string& prompt, int lowest, int highest, int kind);
