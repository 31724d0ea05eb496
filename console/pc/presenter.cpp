#include "console/pc/presenter.h"

#include <algorithm>
#include <climits>
#include <cstring>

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

void Presenter::Render(const VideoMemory& grid, std::string& out) {
  uint32_t colours[16];
  for (int i = 0; i < 16; ++i) colours[i] = TerminalColour(grid.palette[i], mode_);

  if (!shownValid_) {
    // Whatever the terminal showed around or under the grid goes.
    out += "\x1b[0m\x1b[2J";
    penKnown_ = mode_ == ColourMode::Monochrome;
    pen_ = Look{};
  }
  // With the palette as last time, a cell that equals the last grid's looks
  // the same: whole unchanged rows are skipped at once.
  bool samePalette = shownValid_ && std::memcmp(lastPalette_, grid.palette, sizeof lastPalette_) == 0;
  for (int row = 0; row < shownRows_; ++row) {
    if (samePalette && std::memcmp(lastCells_[row], grid.cells[row], sizeof lastCells_[row]) == 0) continue;
    for (int column = 0; column < kColumns; ++column) {
      const Cell& cell = grid.cells[row][column];
      if (samePalette && lastCells_[row][column] == cell) continue;
      ShownCell want{cell.character, LookFromColours(cell.attribute, colours, mode_)};
      if (shownValid_ && shown_[row][column] == want) continue;
      MoveCursor(row, column, out);
      SendLook(want.look, out);
      out += Cp437ToUtf8(want.character);
      shown_[row][column] = want;
      cursorColumn_ = column + 1;
    }
  }
  std::memcpy(lastCells_, grid.cells, sizeof lastCells_);
  std::memcpy(lastPalette_, grid.palette, sizeof lastPalette_);
  shownValid_ = true;
  SendCursor(grid, out);
}

// Moves the terminal's cursor to a cell about to be written, by the shortest
// of: nothing, the line wrap, CR or CR LF, a column jump, rewriting the few
// unchanged cells in between, or a full cursor position.
void Presenter::MoveCursor(int row, int column, std::string& out) {
  bool known = cursorRow_ >= 0;
  if (known && cursorRow_ == row && cursorColumn_ == column) return;
  if (known && wrapsAtRowEnd_ && cursorRow_ == row - 1 && cursorColumn_ == kColumns && column == 0) {
    cursorRow_ = row;
    cursorColumn_ = 0;
    return;
  }
  std::string best;
  AppendCursorPosition(row, column, best);
  if (known && cursorRow_ == row) {
    std::string jump;
    if (column == 0) {
      jump = "\r";
    } else {
      jump = "\x1b[";
      AppendNumber(column + 1, jump);
      jump += 'G';
    }
    if (jump.size() < best.size()) best = jump;
    if (cursorColumn_ < column && GapCanBeRewritten(row, cursorColumn_, column, best.size())) {
      best.clear();
      for (int c = cursorColumn_; c < column; ++c) best += Cp437ToUtf8(shown_[row][c].character);
    }
  } else if (known && cursorRow_ == row - 1 && column == 0) {
    best = "\r\n";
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
    if (!(shown_[row][c].look == inForce)) return false;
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

// The SGR parameters that turn the pen into `target`: only what differs, or
// everything after a reset when the pen is unknown.
std::string Presenter::SgrParameters(const Look& target) const {
  std::string parameters;
  auto add = [&parameters](auto&& append) {
    if (!parameters.empty()) parameters += ';';
    append();
  };
  bool all = !penKnown_;
  Look from = all ? Look{} : pen_;
  if (all) parameters = "0";
  if (mode_ != ColourMode::Monochrome) {
    if (all || target.foreground != from.foreground)
      add([&] { AppendColour(target.foreground, false, mode_, parameters); });
    if (all || target.background != from.background)
      add([&] { AppendColour(target.background, true, mode_, parameters); });
  }
  if (target.reverse != from.reverse) add([&] { parameters += target.reverse ? "7" : "27"; });
  if (target.blink != from.blink) add([&] { parameters += target.blink ? "5" : "25"; });
  return parameters;
}

// One SGR per change of look. In colour, a look that is the pen's colours
// swapped goes out as reverse video when that is shorter (a highlight and its
// undoing are then "7" and "27").
void Presenter::SendLook(const Look& look, std::string& out) {
  if (penKnown_ && Shows(pen_) == look) return;
  Look pen = look;
  std::string parameters = SgrParameters(pen);
  if (mode_ != ColourMode::Monochrome && penKnown_) {
    Look swapped{look.background, look.foreground, look.blink, true};
    std::string viaReverse = SgrParameters(swapped);
    if (viaReverse.size() < parameters.size()) {
      pen = swapped;
      parameters = std::move(viaReverse);
    }
  }
  out += "\x1b[";
  out += parameters;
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
