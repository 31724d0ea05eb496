#include "console/pc/presenter.h"

#include <algorithm>
#include <climits>
#include <cstring>
#include <string_view>

#include "console/pc/cp437.h"

namespace pc {

namespace {

// The colours the 16 ANSI numbers stand for, taken as the PC's own text
// colours (in ANSI order: red is 1, blue is 4), so the standard palette maps
// onto them one for one.
constexpr uint32_t kAnsiRgb[16] = {
    0x000000, 0xAA0000, 0x00AA00, 0xAA5500, 0x0000AA, 0xAA00AA, 0x00AAAA, 0xAAAAAA,
    0x555555, 0xFF5555, 0x55FF55, 0xFFFF55, 0x5555FF, 0xFF55FF, 0x55FFFF, 0xFFFFFF,
};

int ColourDistance(uint32_t a, uint32_t b) {
  int distance = 0;
  for (int shift = 0; shift <= 16; shift += 8) {
    int d = static_cast<int>((a >> shift) & 0xFF) - static_cast<int>((b >> shift) & 0xFF);
    distance += d * d;
  }
  return distance;
}

// The colour the terminal gets for a palette entry in this mode.
uint32_t TerminalColour(uint8_t ega, ColourMode mode) {
  return mode == ColourMode::TrueColour ? EgaToRgb(ega) : static_cast<uint32_t>(NearestAnsiColour(ega));
}

Look LookFromColours(uint8_t attribute, const uint32_t colours[16], ColourMode mode) {
  Look look;
  look.blink = attribute & 0x80;
  int background = (attribute >> 4) & 7;
  if (mode == ColourMode::Monochrome) {
    // Anything on a coloured background is the reverse video of the mono screen.
    look.reverse = background != 0;
  } else {
    look.foreground = colours[attribute & 15];
    look.background = colours[background];
  }
  return look;
}

void AppendNumber(int value, std::string& out) {
  char digits[12];
  int n = 0;
  do {
    digits[n++] = static_cast<char>('0' + value % 10);
    value /= 10;
  } while (value > 0);
  while (n > 0) out += digits[--n];
}

void AppendColour(uint32_t colour, bool background, ColourMode mode, std::string& out) {
  if (mode == ColourMode::TrueColour) {
    out += background ? "48;2;" : "38;2;";
    AppendNumber(static_cast<int>((colour >> 16) & 0xFF), out);
    out += ';';
    AppendNumber(static_cast<int>((colour >> 8) & 0xFF), out);
    out += ';';
    AppendNumber(static_cast<int>(colour & 0xFF), out);
    return;
  }
  int base = colour < 8 ? (background ? 40 : 30) : (background ? 100 - 8 : 90 - 8);
  AppendNumber(base + static_cast<int>(colour), out);
}

// The bytes of a cursor move to a 0-based cell.
void AppendCursorPosition(int row, int column, std::string& out) {
  out += "\x1b[";
  if (row > 0 || column > 0) AppendNumber(row + 1, out);
  if (column > 0) {
    out += ';';
    AppendNumber(column + 1, out);
  }
  out += 'H';
}

}  // namespace

uint32_t EgaToRgb(uint8_t ega) {
  // Bits 2, 1, 0 are red, green, blue at two thirds; bits 5, 4, 3 add one third.
  auto channel = [ega](int primary, int secondary) -> uint32_t {
    return ((ega >> primary) & 1) * 0xAA + ((ega >> secondary) & 1) * 0x55;
  };
  return channel(2, 5) << 16 | channel(1, 4) << 8 | channel(0, 3);
}

int NearestAnsiColour(uint8_t ega) {
  uint32_t rgb = EgaToRgb(ega);
  int best = 0;
  int bestDistance = INT_MAX;
  for (int i = 0; i < 16; ++i) {
    int distance = ColourDistance(rgb, kAnsiRgb[i]);
    if (distance < bestDistance) {
      best = i;
      bestDistance = distance;
    }
  }
  return best;
}

Look LookOf(uint8_t attribute, const uint8_t palette[16], ColourMode mode) {
  uint32_t colours[16];
  for (int i = 0; i < 16; ++i) colours[i] = TerminalColour(palette[i], mode);
  return LookFromColours(attribute, colours, mode);
}

void Presenter::Invalidate() {
  shownValid_ = false;
  cursorRow_ = cursorColumn_ = -1;
  penKnown_ = false;
  cursorShown_ = -1;
}

namespace {

constexpr uint8_t kBlank = ' ';

// What the terminal shows for a character in a look: a blank shows neither its
// foreground nor its blinking, so those do not count (an erased cell has none).
Look Visible(uint8_t character, Look look) {
  if (character == kBlank) look.foreground = 0, look.blink = false;
  return look;
}

int DigitCount(int value) { return value < 10 ? 1 : value < 100 ? 2 : 3; }

// A cell the terminal may show anything in (after a clear in colour: its default colours).
constexpr Look kUnknownLook{0xFFFFFFFFu, 0xFFFFFFFFu, true, true};

}  // namespace

void Presenter::UsePalette(const uint8_t palette[16]) {
  uint32_t colours[16];
  for (int i = 0; i < 16; ++i) {
    colours[i] = TerminalColour(palette[i], mode_);
    foregroundText_[i].clear();
    backgroundText_[i].clear();
    AppendColour(colours[i], false, mode_, foregroundText_[i]);
    AppendColour(colours[i], true, mode_, backgroundText_[i]);
  }
  for (int attribute = 0; attribute < 256; ++attribute)
    looks_[attribute] = LookFromColours(static_cast<uint8_t>(attribute), colours, mode_);
  paletteKnown_ = true;
}

Presenter::ShownCell Presenter::Wanted(const Cell& cell) const {
  return ShownCell{cell.character, Visible(cell.character, looks_[cell.attribute])};
}

void Presenter::Render(const VideoMemory& grid, std::string& out) {
  bool samePalette = paletteKnown_ && std::memcmp(lastPalette_, grid.palette, sizeof lastPalette_) == 0;
  if (!samePalette) UsePalette(grid.palette);

  if (!shownValid_) {
    // Whatever the terminal showed around or under the grid goes.
    out += "\x1b[0m\x1b[2J";
    penKnown_ = mode_ == ColourMode::Monochrome;
    pen_ = Look{};
    // Every cell goes out again (in colour the cleared screen has the
    // terminal's own colours, which match no cell).
    for (auto& row : shown_)
      for (auto& cell : row) cell = ShownCell{0, kUnknownLook};
  }
  // With the palette as last time, a cell that equals the last grid's looks
  // the same: whole unchanged rows are skipped at once.
  samePalette = samePalette && shownValid_;
  // A full repaint writes every cell, as after a clear the terminal keeps its
  // rows joined by the line wrap (tmux reflows them so on a resize).
  bool mayErase = abilities_.erasesWithBackground && shownValid_;
  for (int row = 0; row < shownRows_; ++row) {
    if (samePalette && std::memcmp(lastCells_[row], grid.cells[row], sizeof lastCells_[row]) == 0) continue;
    for (int column = 0; column < kColumns; ++column) {
      const Cell& cell = grid.cells[row][column];
      if (samePalette && lastCells_[row][column] == cell) continue;
      ShownCell want = Wanted(cell);
      if (shown_[row][column] == want) continue;
      if (want.character == kBlank && mayErase && !want.look.reverse) {
        int end = EraseBlankRun(grid, row, column, want, out);
        if (end > column) {
          column = end - 1;
          continue;
        }
      }
      MoveCursor(row, column, out);
      if (!(penKnown_ && Visible(want.character, Shows(pen_)) == want.look)) SendLook(cell.attribute, true, out);
      out += Cp437ToUtf8(want.character);
      shown_[row][column] = want;
      cursorColumn_ = column + 1;
      if (abilities_.repeats) column = RepeatRun(grid, row, column, want, out) - 1;
    }
  }
  std::memcpy(lastCells_, grid.cells, sizeof lastCells_);
  std::memcpy(lastPalette_, grid.palette, sizeof lastPalette_);
  shownValid_ = true;
  SendCursor(grid, out);
}

// Erases the run of blanks of one look that starts at a cell to be changed:
// to the end of the row by EL, the rest of the screen by ED, a run inside the
// row by ECH when that and the move past it are shorter than the blanks.
// Returns the column after the run erased, or `column` when writing is better.
int Presenter::EraseBlankRun(const VideoMemory& grid, int row, int column, const ShownCell& blank,
                             std::string& out) {
  int end = column + 1;
  while (end < kColumns && Wanted(grid.cells[row][end]) == blank) ++end;
  bool toRowEnd = end == kColumns && wrapsAtRowEnd_;
  bool toScreenEnd = toRowEnd && rowsMatchGrid_ && RestOfScreenIs(grid, row + 1, blank);
  int length = end - column;
  if (!toRowEnd) {
    size_t erase = 3 + DigitCount(length) + (end < kColumns ? 3 + DigitCount(end + 1) : 0);
    if (erase >= static_cast<size_t>(length)) return column;
  }
  MoveCursor(row, column, out, false);
  // The erase fills with the pen's background; reverse video would not carry over.
  bool penErases = penKnown_ && !pen_.reverse && (mode_ == ColourMode::Monochrome || pen_.background == blank.look.background);
  if (!penErases) SendLook(grid.cells[row][column].attribute, false, out);
  if (toScreenEnd) {
    out += "\x1b[J";
    for (int r = row + 1; r < shownRows_; ++r)
      for (auto& cell : shown_[r]) cell = blank;
  } else if (toRowEnd) {
    out += "\x1b[K";
  } else {
    out += "\x1b[";
    AppendNumber(length, out);
    out += 'X';
  }
  for (int c = column; c < end; ++c) shown_[row][c] = blank;
  return end;
}

// True when every row from `fromRow` to the last shown one is blanks of one look.
bool Presenter::RestOfScreenIs(const VideoMemory& grid, int fromRow, const ShownCell& blank) const {
  for (int row = fromRow; row < shownRows_; ++row)
    for (const Cell& cell : grid.cells[row])
      if (!(Wanted(cell) == blank)) return false;
  return true;
}

// After a cell was written: the same character in the same look in the cells
// that follow goes out as REP when that is shorter. Only for ASCII: some
// terminals repeat nothing after a character of several bytes. The row's last
// cell is always written itself, so the line wrap happens as with any
// character. Returns the column after the cells done.
int Presenter::RepeatRun(const VideoMemory& grid, int row, int column, const ShownCell& want, std::string& out) {
  if (want.character >= 0x80 || Cp437ToUtf8(want.character).size() != 1) return column + 1;
  int end = column + 1;
  while (end < kColumns - 1 && Wanted(grid.cells[row][end]) == want) ++end;
  int repeats = end - column - 1;
  if (3 + DigitCount(repeats) >= repeats) return column + 1;
  out += "\x1b[";
  AppendNumber(repeats, out);
  out += 'b';
  for (int c = column + 1; c < end; ++c) shown_[row][c] = want;
  cursorColumn_ = end;
  return end;
}

// Moves the terminal's cursor to a cell about to be written, by the shortest
// of: nothing, the line wrap (only for a character: an erase needs the cursor
// really there), CR, LF down, BS back, a column jump, rewriting the few
// unchanged cells in between, or a full cursor position.
void Presenter::MoveCursor(int row, int column, std::string& out, bool forCharacter) {
  bool known = cursorRow_ >= 0;
  if (known && cursorRow_ == row && cursorColumn_ == column) return;
  if (forCharacter && known && wrapsAtRowEnd_ && cursorRow_ == row - 1 && cursorColumn_ == kColumns && column == 0) {
    cursorRow_ = row;
    cursorColumn_ = 0;
    return;
  }
  std::string best;
  AppendCursorPosition(row, column, best);
  auto consider = [&best](std::string candidate) {
    if (candidate.size() < best.size()) best = std::move(candidate);
  };
  auto columnJump = [column] {
    std::string jump = "\x1b[";
    AppendNumber(column + 1, jump);
    jump += 'G';
    return jump;
  };
  // Just past the end of a row the line wrap is pending, and what LF and BS do
  // there differs between terminals: CR comes first.
  bool pending = known && cursorColumn_ == kColumns;
  if (known && cursorRow_ == row) {
    if (column == 0) consider("\r");
    else if (!pending && column < cursorColumn_ && cursorColumn_ - column <= 3) consider(std::string(cursorColumn_ - column, '\b'));
    else consider(columnJump());
    if (cursorColumn_ < column && GapCanBeRewritten(row, cursorColumn_, column, best.size())) {
      best.clear();
      for (int c = cursorColumn_; c < column; ++c) best += Cp437ToUtf8(shown_[row][c].character);
    }
  } else if (known && cursorRow_ < row) {
    // LF goes down one row in the same column (the terminal is in raw mode, no
    // CR added), never scrolling: the rows below the cursor are the grid's.
    std::string down(row - cursorRow_, '\n');
    if (column == 0) consider("\r" + down);
    else if (pending) consider("\r" + down + columnJump());
    else if (column == cursorColumn_) consider(down);
    else if (column < cursorColumn_ && cursorColumn_ - column <= 3) consider(down + std::string(cursorColumn_ - column, '\b'));
    else consider(down + columnJump());
  }
  out += best;
  cursorRow_ = row;
  cursorColumn_ = column;
}

// True when the shown cells between two columns of a row all have the look in
// force and their characters take fewer than `limit` bytes.
bool Presenter::GapCanBeRewritten(int row, int fromColumn, int toColumn, size_t limit) const {
  if (!penKnown_) return false;
  Look inForce = Shows(pen_);
  size_t bytes = 0;
  for (int c = fromColumn; c < toColumn; ++c) {
    if (!(shown_[row][c].look == Visible(shown_[row][c].character, inForce))) return false;
    bytes += Cp437ToUtf8(shown_[row][c].character).size();
    if (bytes >= limit) return false;
  }
  return true;
}

// The look the terminal shows for a pen: in colour, reverse video swaps the
// two colours.
Look Presenter::Shows(const Look& pen) const {
  if (mode_ == ColourMode::Monochrome || !pen.reverse) return pen;
  return Look{pen.background, pen.foreground, pen.blink, false};
}

// The SGR parameters that turn the pen into `target`, one by one: only what
// differs, or everything after a reset when the pen is unknown. The colours'
// texts are the target's, worked out with the palette.
template <class Emit>
void Presenter::ForEachSgrPart(const Look& target, const std::string& foreground, const std::string& background,
                               Emit&& emit) const {
  bool all = !penKnown_;
  Look from = all ? Look{} : pen_;
  if (all) emit(std::string_view("0"));
  if (mode_ != ColourMode::Monochrome) {
    if (all || target.foreground != from.foreground) emit(std::string_view(foreground));
    if (all || target.background != from.background) emit(std::string_view(background));
  }
  if (target.reverse != from.reverse) emit(std::string_view(target.reverse ? "7" : "27"));
  if (target.blink != from.blink) emit(std::string_view(target.blink ? "5" : "25"));
}

// One SGR per change of look. In colour, a look that is the pen's colours
// swapped goes out as reverse video when that is shorter (a highlight and its
// undoing are then "7" and "27"), unless `mayReverse` is false (before an erase).
void Presenter::SendLook(uint8_t attribute, bool mayReverse, std::string& out) {
  const Look& look = looks_[attribute];
  if (penKnown_ && Shows(pen_) == look && (mayReverse || !pen_.reverse)) return;
  int foreground = attribute & 15, background = (attribute >> 4) & 7;
  Look pen = look;
  const std::string* texts[2] = {&foregroundText_[foreground], &backgroundText_[background]};
  if (mode_ != ColourMode::Monochrome && penKnown_ && mayReverse) {
    auto length = [this](const Look& target, const std::string& fg, const std::string& bg) {
      size_t bytes = 0;
      ForEachSgrPart(target, fg, bg, [&bytes](std::string_view part) { bytes += part.size() + 1; });
      return bytes;
    };
    Look swapped{look.background, look.foreground, look.blink, true};
    if (length(swapped, foregroundText_[background], backgroundText_[foreground]) < length(look, *texts[0], *texts[1])) {
      pen = swapped;
      texts[0] = &foregroundText_[background];
      texts[1] = &backgroundText_[foreground];
    }
  }
  out += "\x1b[";
  bool first = true;
  ForEachSgrPart(pen, *texts[0], *texts[1], [&](std::string_view part) {
    if (!first) out += ';';
    out += part;
    first = false;
  });
  out += 'm';
  pen_ = pen;
  penKnown_ = true;
}

void Presenter::SendCursor(const VideoMemory& grid, std::string& out) {
  if (!grid.cursorVisible) {
    if (cursorShown_ != 0) out += "\x1b[?25l";
    cursorShown_ = 0;
    return;
  }
  int row = std::clamp(grid.cursorRow, 0, shownRows_ - 1);
  int column = std::clamp(grid.cursorColumn, 0, kColumns - 1);
  if (cursorRow_ != row || cursorColumn_ != column) {
    // No wrap shortcut or rewriting here: the cursor must really stand there.
    if (cursorRow_ == row && cursorRow_ >= 0 && column == 0) {
      out += '\r';
    } else {
      AppendCursorPosition(row, column, out);
    }
    cursorRow_ = row;
    cursorColumn_ = column;
  }
  if (cursorShown_ != 1) out += "\x1b[?25h";
  cursorShown_ = 1;
}

}  // namespace pc
