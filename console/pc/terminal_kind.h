// What the environment tells about the terminal: whether and how it shows
// colours, and whether it reports the mouse as xterm does.
#pragma once

#include "console/pc/presenter.h"

namespace pc {

// NO_COLOR set and not empty, or a terminal type without colours (dumb, the
// VT terminals, the "-m" and "-mono" variants): monochrome. Otherwise exact
// RGB when COLORTERM is truecolor or 24bit, else the 16 ANSI colours.
// Any argument may be null (variable not set).
ColourMode ColourModeFor(const char* noColor, const char* colorTerm, const char* term);

// True for the terminal types known to speak xterm mouse reporting.
bool ReportsXtermMouse(const char* term);

}  // namespace pc
