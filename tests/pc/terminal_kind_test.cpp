/*
 * Checks, table by table, what is concluded about a terminal from its name and a few other
 * strings: the colour mode, whether erasing keeps the background and repeating works, and whether
 * xterm mouse reports are expected. The strings are passed as arguments, so the tests set nothing
 * in the real environment. Null stands for a variable that is not set. The tests share no state
 * and may run in any order.
 */
#include "console/pc/terminal_kind.h"

#include <gtest/gtest.h>

namespace pc {
namespace {

// The rows fix which input wins: a non-empty noColor or the name "dumb" gives Monochrome even with
// "truecolor". The name endings matter too, as "linux" has colours and "linux-m" has none, and
// "vte-256color" must not be taken for a vt100 by its first letters.
TEST(TerminalKind, ColourModeFromTheEnvironment) {
  struct Case {
    const char* noColor;
    const char* colorTerm;
    const char* term;
    ColourMode mode;
  } cases[] = {
      {nullptr, nullptr, "xterm-256color", ColourMode::Ansi16},
      {nullptr, "truecolor", "xterm-256color", ColourMode::TrueColour},
      {nullptr, "24bit", "tmux-256color", ColourMode::TrueColour},
      {nullptr, "yes", "xterm", ColourMode::Ansi16},
      {"", "truecolor", "xterm", ColourMode::TrueColour},  // empty NO_COLOR does not count
      {"1", "truecolor", "xterm", ColourMode::Monochrome},
      {nullptr, "truecolor", "dumb", ColourMode::Monochrome},
      {nullptr, nullptr, nullptr, ColourMode::Monochrome},
      {nullptr, nullptr, "vt100", ColourMode::Monochrome},
      {nullptr, nullptr, "vt220", ColourMode::Monochrome},
      {nullptr, nullptr, "xterm-mono", ColourMode::Monochrome},
      {nullptr, nullptr, "linux-m", ColourMode::Monochrome},
      {nullptr, nullptr, "linux", ColourMode::Ansi16},
      {nullptr, nullptr, "vte-256color", ColourMode::Ansi16},
  };
  for (const auto& c : cases)
    EXPECT_EQ(ColourModeFor(c.noColor, c.colorTerm, c.term), c.mode)
        << (c.noColor ? c.noColor : "-") << " " << (c.colorTerm ? c.colorTerm : "-") << " " << (c.term ? c.term : "-");
}

TEST(TerminalKind, ErasesAndRepeatsOnlyWhereKnown) {
  struct Case {
    const char* term;
    const char* tmux;
    const char* xtermVersion;
    // The two answers are independent: "screen-256color" inside tmux repeats but does not erase,
    // while "linux" erases but does not repeat.
    bool erases, repeats;
  } cases[] = {
      {"xterm-256color", nullptr, nullptr, true, false},  // many terminals call themselves xterm
      {"xterm-256color", nullptr, "XTerm(390)", true, true},
      {"tmux-256color", "/tmp/tmux-0/default,1,0", nullptr, true, true},
      {"screen-256color", "/tmp/tmux-0/default,1,0", nullptr, false, true},  // screen erases in its default colour
      {"screen", nullptr, nullptr, false, false},
      {"linux", nullptr, nullptr, true, false},
      {"linux-m", nullptr, nullptr, false, false},
      {"vt100", nullptr, nullptr, false, false},
      {"rxvt-unicode", "", "", false, false},  // empty counts as not set
      {nullptr, nullptr, nullptr, false, false},
  };
  for (const auto& c : cases) {
    TerminalAbilities abilities = AbilitiesFor(c.term, c.tmux, c.xtermVersion);
    // The label holds only the name, so the two xterm-256color rows, which differ in xtermVersion,
    // print alike on failure.
    EXPECT_EQ(abilities.erasesWithBackground, c.erases) << (c.term ? c.term : "-");
    EXPECT_EQ(abilities.repeats, c.repeats) << (c.term ? c.term : "-");
  }
}

TEST(TerminalKind, MouseOnlyForXtermCompatibleTerminals) {
  for (const char* term : {"xterm", "xterm-256color", "screen-256color", "tmux-256color", "rxvt-unicode", "st-256color",
                           "alacritty", "kitty", "stterm-256color"})
    EXPECT_TRUE(ReportsXtermMouse(term)) << term;
  // "sun" begins with an s like "st-256color" and "screen-256color", yet must be refused.
  for (const char* term : {"linux", "vt100", "dumb", "", "ansi", "sun"}) EXPECT_FALSE(ReportsXtermMouse(term)) << term;
  EXPECT_FALSE(ReportsXtermMouse(nullptr));
}

}  // namespace
}  // namespace pc
