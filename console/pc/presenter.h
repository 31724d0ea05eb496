// Shows the video grid on a terminal: turns the grid into the escape bytes that
// bring the terminal from what it showed last to the grid now. Pure: it writes
// into a string and keeps its own copy of what the terminal shows; the terminal
// machine sends the bytes.
//
// Small output: only changed cells go out; one cursor move per run of changed
// cells (none where the cursor already is, the line wrap where a row runs on),
// one SGR per change of look carrying only what changed, no reset at the end.
// Where the terminal allows, runs of blanks are erased (EL, ECH, ED) and runs of
// one character repeated (REP) instead of written out.
#pragma once

#include <cstdint>
#include <string>

#include "console/pc/pc.h"

namespace pc {

enum class ColourMode {
  TrueColour,  // the exact RGB of each EGA colour
  Ansi16,      // the nearest of the 16 ANSI colours
  Monochrome,  // normal, reverse and blink only
};

// The red, green and blue of a 6-bit EGA colour value, packed as 0xRRGGBB.
uint32_t EgaToRgb(uint8_t ega);
// The ANSI colour (0..15: black, red, green, yellow, blue, magenta, cyan, white,
// then the bright ones) nearest to an EGA colour value.
int NearestAnsiColour(uint8_t ega);

// How a cell looks on the terminal, in the terms of the SGR sequence.
struct Look {
  uint32_t foreground = 0;  // RGB or ANSI colour number, by mode; unused in monochrome
  uint32_t background = 0;
  bool blink = false;
  bool reverse = false;  // the wanted look: monochrome only; the terminal's pen: any mode
  bool operator==(const Look&) const = default;
};

// The look of an attribute under a palette.
Look LookOf(uint8_t attribute, const uint8_t palette[16], ColourMode mode);

// What the terminal is known to do beyond writing characters. Unknown means no:
// a wrong guess shows a wrong screen.
struct TerminalAbilities {
  bool erasesWithBackground = false;  // EL, ECH and ED fill with the background colour in force
  bool repeats = false;               // REP (CSI n b) writes the last character again n times
};

class Presenter {
 public:
  explicit Presenter(ColourMode mode, TerminalAbilities abilities = {}) : mode_(mode), abilities_(abilities) {}

  ColourMode mode() const { return mode_; }
  // The terminal's width: at exactly 80 columns the line wrap carries the
  // cursor from the end of a row to the next one, and the end of a row can be
  // erased without touching anything beside the grid.
  void SetTerminalColumns(int columns) { wrapsAtRowEnd_ = columns == kColumns; }
  // The terminal's height: on 24 rows the grid's row 25 is not shown (the
  // programs never use it) and the cursor never rests there.
  void SetTerminalRows(int rows) {
    shownRows_ = rows < kRows ? kRows - 1 : kRows;
    rowsMatchGrid_ = rows == shownRows_;
  }
  int shownRows() const { return shownRows_; }

  // Appends the bytes that make the terminal show the grid and its cursor.
  void Render(const VideoMemory& grid, std::string& out);

  // Forgets what the terminal shows (after a resize, a notice, an outside
  // program): the next Render clears the screen and sends every cell.
  void Invalidate();

 private:
  struct ShownCell {
    uint8_t character = 0;
    Look look;
    bool operator==(const ShownCell&) const = default;
  };

  void UsePalette(const uint8_t palette[16]);
  ShownCell Wanted(const Cell& cell) const;
  int EraseBlankRun(const VideoMemory& grid, int row, int column, const ShownCell& blank, std::string& out);
  bool RestOfScreenIs(const VideoMemory& grid, int fromRow, const ShownCell& blank) const;
  int RepeatRun(const VideoMemory& grid, int row, int column, const ShownCell& want, std::string& out);
  void MoveCursor(int row, int column, std::string& out, bool forCharacter = true);
  bool GapCanBeRewritten(int row, int fromColumn, int toColumn, size_t limit) const;
  Look Shows(const Look& pen) const;
  template <class Emit>
  void ForEachSgrPart(const Look& target, const std::string& foreground, const std::string& background,
                      Emit&& emit) const;
  void SendLook(uint8_t attribute, bool mayReverse, std::string& out);
  void SendCursor(const VideoMemory& grid, std::string& out);

  ColourMode mode_;
  TerminalAbilities abilities_;
  bool wrapsAtRowEnd_ = false;
  bool rowsMatchGrid_ = false;
  int shownRows_ = kRows;
  bool shownValid_ = false;
  ShownCell shown_[kRows][kColumns];
  // Worked out once per palette: each attribute's look and each palette
  // entry's SGR parameter as a foreground and as a background colour.
  bool paletteKnown_ = false;
  Look looks_[256];
  std::string foregroundText_[16];
  std::string backgroundText_[16];
  Cell lastCells_[kRows][kColumns];  // the grid and palette of the last Render
  uint8_t lastPalette_[16] = {};
  // The terminal's cursor; column kColumns is just past the end of the row.
  // Unknown (-1) after Invalidate.
  int cursorRow_ = -1;
  int cursorColumn_ = -1;
  // The terminal's SGR state; in colour, its reverse flag swaps the colours.
  bool penKnown_ = false;
  Look pen_;
  int cursorShown_ = -1;  // -1 unknown, 0 hidden, 1 shown
};

}  // namespace pc
