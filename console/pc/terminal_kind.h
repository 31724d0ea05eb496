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

// What the presenter may use beyond plain characters. Erases (EL, ECH, ED) on
// the terminal types known to fill them with the background colour in force:
// xterm*, tmux* and linux (screen* erases in its default colour). REP only
// where it is known to be there: inside tmux (TMUX set) or in xterm itself
// (XTERM_VERSION set), since many terminals that call themselves xterm lack it.
// Any argument may be null (variable not set).
TerminalAbilities AbilitiesFor(const char* term, const char* tmux, const char* xtermVersion);

// True for the terminal types known to speak xterm mouse reporting.
bool ReportsXtermMouse(const char* term);

}  // namespace pc
