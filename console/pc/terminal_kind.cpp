/*
 * Pure lookups that turn environment strings, passed in by the caller, into the colour mode,
 * drawing abilities and mouse flag the terminal starts with; a null string counts as an empty one.
 */
#include "console/pc/terminal_kind.h"

#include <string_view>

namespace pc {

namespace {

bool LacksColour(std::string_view term) {
  if (term.empty() || term == "dumb") return true;
  // The size check guards term[2], and the digit test keeps "vte-256color" out while "vt100"
  // matches.
  if (term.size() > 2 && term.starts_with("vt") && term[2] >= '0' && term[2] <= '9') return true;
  return term.ends_with("-m") || term.ends_with("-mono");
}

}  // namespace

ColourMode ColourModeFor(const char* noColor, const char* colorTerm, const char* term) {
  if (noColor && *noColor) return ColourMode::Monochrome;
  // Tested before COLORTERM, so "vt100" stays monochrome even with COLORTERM=truecolor.
  if (LacksColour(term ? term : "")) return ColourMode::Monochrome;
  std::string_view colours = colorTerm ? colorTerm : "";
  if (colours == "truecolor" || colours == "24bit") return ColourMode::TrueColour;
  return ColourMode::Ansi16;
}

TerminalAbilities AbilitiesFor(const char* term, const char* tmux, const char* xtermVersion) {
  std::string_view name = term ? term : "";
  TerminalAbilities abilities;
  abilities.erasesWithBackground = name.starts_with("xterm") || name.starts_with("tmux") || name == "linux";
  abilities.repeats = (tmux && *tmux) || (xtermVersion && *xtermVersion);
  return abilities;
}

bool ReportsXtermMouse(const char* term) {
  std::string_view name = term ? term : "";
  // Matched whole or with its dash, since a bare "st" prefix would accept every name starting with
  // those letters.
  if (name == "st" || name.starts_with("st-")) return true;
  for (std::string_view family : {"xterm", "screen", "tmux", "rxvt", "stterm", "alacritty", "kitty", "foot", "wezterm",
                                  "contour", "mintty", "putty", "gnome", "konsole", "vte", "iterm"})
    if (name.starts_with(family)) return true;
  return false;
}

}  // namespace pc
