#include "console/pc/presenter.h"

#include <gtest/gtest.h>

#include <optional>
#include <random>
#include <string>
#include <vector>

#include "console/pc/cp437.h"

namespace pc {
namespace {

// Just enough of a terminal to replay the presenter's output: UTF-8 text with
// auto-wrap, CR, LF, BS, CUP, CHA, SGR (colours, 5, 7 and their resets), the
// cursor's visibility, and the erases (ED, EL, ECH: blanks in the background
// in force, as the terminals the presenter erases on do) and REP.
class ReplayTerminal {
 public:
  ReplayTerminal(int columns, ColourMode mode) : columns_(columns), mode_(mode), cells_(kRows * columns) {}

  void Feed(const std::string& bytes) {
    for (size_t i = 0; i < bytes.size();) {
      auto byte = static_cast<uint8_t>(bytes[i]);
      if (byte == 0x1B) {
        i = ControlSequence(bytes, i);
      } else if (byte == '\r') {
        column_ = 0, pendingWrap_ = false, ++i;
        lastPrinted_.reset();
      } else if (byte == '\n') {
        // LF straight down (raw mode); its effect with a wrap pending varies.
        EXPECT_FALSE(pendingWrap_) << "LF with the line wrap pending";
        ++row_, pendingWrap_ = false, ++i;
        lastPrinted_.reset();
      } else if (byte == '\b') {
        EXPECT_FALSE(pendingWrap_) << "BS with the line wrap pending";
        column_ = std::max(column_ - 1, 0), pendingWrap_ = false, ++i;
        lastPrinted_.reset();
      } else {
        size_t length = byte < 0x80 ? 1 : byte < 0xE0 ? 2 : byte < 0xF0 ? 3 : 4;
        char32_t c = length == 1 ? byte : byte & (0x7F >> length);
        for (size_t k = 1; k < length; ++k) c = (c << 6) | (static_cast<uint8_t>(bytes[i + k]) & 0x3F);
        Print(c);
        i += length;
      }
    }
  }

  struct Shown {
    char32_t character = U' ';
    Look look;
  };
  const Shown& At(int row, int column) const { return cells_[row * columns_ + column]; }
  int row_ = 0, column_ = 0;
  bool cursorVisible_ = true;

 private:
  void Print(char32_t c) {
    if (pendingWrap_) {
      column_ = 0, ++row_, pendingWrap_ = false;
    }
    ASSERT_LT(row_, kRows) << "text below the grid";
    // In colour, reverse video swaps the two colours.
    Look shows = look_;
    if (mode_ != ColourMode::Monochrome && look_.reverse) shows = Look{look_.background, look_.foreground, look_.blink, false};
    cells_[row_ * columns_ + column_] = Shown{c, shows};
    if (column_ == columns_ - 1) pendingWrap_ = true;
    else ++column_;
    lastPrinted_ = c;
  }

  // Blanks from one cell to another of the screen in the background in force;
  // the presenter never erases under reverse video, which would not carry over.
  void Erase(int from, int to) {
    EXPECT_FALSE(look_.reverse) << "erase under reverse video";
    for (int k = from; k < to; ++k) cells_[k] = Shown{U' ', Look{0, look_.background, false, false}};
  }

  size_t ControlSequence(const std::string& bytes, size_t i) {
    EXPECT_EQ(bytes[i + 1], '[');
    size_t end = i + 2;
    while (end < bytes.size() && !(bytes[end] >= 0x40 && bytes[end] <= 0x7E)) ++end;
    std::string body = bytes.substr(i + 2, end - i - 2);
    char final = bytes[end];
    std::vector<int> numbers;
    bool isPrivate = !body.empty() && body[0] == '?';
    std::string digits = isPrivate ? body.substr(1) : body;
    size_t start = 0;
    while (start <= digits.size() && !digits.empty()) {
      size_t semi = digits.find(';', start);
      std::string part = digits.substr(start, semi == std::string::npos ? std::string::npos : semi - start);
      numbers.push_back(part.empty() ? 0 : std::stoi(part));
      if (semi == std::string::npos) break;
      start = semi + 1;
    }
    auto number = [&](size_t k, int otherwise) { return k < numbers.size() && numbers[k] ? numbers[k] : otherwise; };
    if (final == 'b') {
      // REP right after a character: that character again. Some terminals
      // repeat only ASCII.
      EXPECT_TRUE(lastPrinted_.has_value()) << "REP without a character before it";
      EXPECT_LT(lastPrinted_.value_or(0), 0x80u) << "REP after a character of several bytes";
      char32_t repeated = lastPrinted_.value_or(U'?');
      for (int k = number(0, 1); k > 0; --k) Print(repeated);
      return end + 1;
    }
    lastPrinted_.reset();
    pendingWrap_ = pendingWrap_ && final == 'm';
    int here = row_ * columns_ + column_;
    if (isPrivate && (final == 'h' || final == 'l')) {
      if (number(0, 0) == 25) cursorVisible_ = final == 'h';
    } else if (final == 'H') {
      row_ = number(0, 1) - 1, column_ = number(1, 1) - 1;
    } else if (final == 'G') {
      column_ = number(0, 1) - 1;
    } else if (final == 'J') {
      EXPECT_TRUE(number(0, 0) == 0 || number(0, 0) == 2);
      Erase(number(0, 0) == 2 ? 0 : here, kRows * columns_);
    } else if (final == 'K') {
      EXPECT_EQ(number(0, 0), 0);
      Erase(here, (row_ + 1) * columns_);
    } else if (final == 'X') {
      Erase(here, std::min(here + number(0, 1), (row_ + 1) * columns_));
    } else if (final == 'm') {
      Sgr(numbers.empty() ? std::vector<int>{0} : numbers);
    } else {
      ADD_FAILURE() << "unexpected sequence " << body << final;
    }
    return end + 1;
  }

  void Sgr(const std::vector<int>& n) {
    for (size_t k = 0; k < n.size(); ++k) {
      int p = n[k];
      if (p == 0) look_ = Look{};
      else if (p == 5) look_.blink = true;
      else if (p == 25) look_.blink = false;
      else if (p == 7) look_.reverse = true;
      else if (p == 27) look_.reverse = false;
      else if (p >= 30 && p <= 37) look_.foreground = p - 30;
      else if (p >= 90 && p <= 97) look_.foreground = p - 90 + 8;
      else if (p >= 40 && p <= 47) look_.background = p - 40;
      else if (p >= 100 && p <= 107) look_.background = p - 100 + 8;
      else if ((p == 38 || p == 48) && k + 4 < n.size() && n[k + 1] == 2) {
        uint32_t rgb = n[k + 2] << 16 | n[k + 3] << 8 | n[k + 4];
        (p == 38 ? look_.foreground : look_.background) = rgb;
        k += 4;
      } else {
        ADD_FAILURE() << "unexpected SGR parameter " << p;
      }
    }
  }

  int columns_;
  ColourMode mode_;
  std::vector<Shown> cells_;
  bool pendingWrap_ = false;
  Look look_;
  std::optional<char32_t> lastPrinted_;
};

// What shows of a look: a blank shows neither its foreground nor its blinking.
Look Visible(char32_t character, Look look) {
  if (character == U' ') look.foreground = 0, look.blink = false;
  return look;
}

// The replayed terminal shows exactly the grid: characters, looks and cursor.
void ExpectShows(const ReplayTerminal& terminal, const VideoMemory& grid, ColourMode mode) {
  for (int r = 0; r < kRows; ++r)
    for (int c = 0; c < kColumns; ++c) {
      const Cell& cell = grid.cells[r][c];
      char32_t character = Cp437ToUnicode(cell.character);
      ASSERT_EQ(terminal.At(r, c).character, character) << "row " << r << " column " << c;
      ASSERT_EQ(Visible(character, terminal.At(r, c).look),
                Visible(character, LookOf(cell.attribute, grid.palette, mode)))
          << "row " << r << " column " << c;
    }
  EXPECT_EQ(terminal.cursorVisible_, grid.cursorVisible);
  if (grid.cursorVisible) {
    EXPECT_EQ(terminal.row_, grid.cursorRow);
    EXPECT_EQ(terminal.column_, grid.cursorColumn);
  }
}

VideoMemory StandardGrid() {
  VideoMemory grid;
  for (int i = 0; i < 16; ++i) grid.palette[i] = kStandardPalette[i];
  return grid;
}

TEST(Presenter, RandomFramesReplayToTheGridInEveryModeAndWidth) {
  const TerminalAbilities abilities[] = {{false, false}, {true, false}, {false, true}, {true, true}};
  for (ColourMode mode : {ColourMode::TrueColour, ColourMode::Ansi16, ColourMode::Monochrome}) {
    for (int columns : {80, 100}) {
     for (int kind = 0; kind < 4; ++kind) {
      SCOPED_TRACE("mode " + std::to_string(static_cast<int>(mode)) + " columns " + std::to_string(columns) +
                   " abilities " + std::to_string(kind));
      std::mt19937 random(columns + static_cast<int>(mode) + 7 * kind);
      VideoMemory grid = StandardGrid();
      Presenter presenter(mode, abilities[kind]);
      presenter.SetTerminalColumns(columns);
      presenter.SetTerminalRows(kRows);
      ReplayTerminal terminal(columns, mode);
      for (int frame = 0; frame < 60; ++frame) {
        // Runs of changed cells of a few looks, as screens change: text, blanks
        // (the erases) and one character repeated (REP); now and then a
        // palette change, and a screen cleared from a row down.
        int runs = frame % 10 == 0 ? 400 : frame % 4 + 1;
        for (int k = 0; k < runs; ++k) {
          int row = random() % kRows, column = random() % kColumns, length = random() % 30 + 1;
          int look = random() % 4;
          uint8_t attribute = static_cast<uint8_t>(look == 0 ? random() : look == 1 ? 0x70 : 0x07);
          int text = random() % 3;
          uint8_t repeated = static_cast<uint8_t>(random());
          for (int c = column; c < std::min(kColumns, column + length); ++c) {
            auto character = static_cast<uint8_t>(text == 0 ? random() : text == 1 ? ' ' : repeated);
            grid.cells[row][c] = Cell{character, attribute};
          }
        }
        if (frame % 9 == 5) {
          uint8_t attribute = static_cast<uint8_t>(random() % 2 ? 0x07 : random());
          for (int r = static_cast<int>(random() % kRows); r < kRows; ++r)
            for (auto& cell : grid.cells[r]) cell = Cell{' ', attribute};
        }
        if (frame % 7 == 3) grid.palette[random() % 16] = static_cast<uint8_t>(random() % 64);
        grid.cursorVisible = frame % 3 != 0;
        grid.cursorRow = random() % kRows;
        grid.cursorColumn = random() % kColumns;
        if (frame == 30) presenter.Invalidate();
        std::string out;
        presenter.Render(grid, out);
        terminal.Feed(out);
        ExpectShows(terminal, grid, mode);
        if (HasFatalFailure() || HasFailure()) return;
      }
     }
    }
  }
}

TEST(Presenter, ChangedCellSendsOnlyThatCell) {
  VideoMemory grid = StandardGrid();
  grid.cursorVisible = false;
  Presenter presenter(ColourMode::Ansi16);
  presenter.SetTerminalColumns(80);
  std::string out;
  presenter.Render(grid, out);

  grid.cells[4][9].character = 'X';
  out.clear();
  presenter.Render(grid, out);
  EXPECT_EQ(out, "\x1b[5;10HX");

  // Nothing changed: nothing sent.
  out.clear();
  presenter.Render(grid, out);
  EXPECT_EQ(out, "");

  // The next cell to the right needs no move; a new look only its changed part.
  grid.cells[4][10] = Cell{'Y', 0x0E};
  out.clear();
  presenter.Render(grid, out);
  EXPECT_EQ(out, "\x1b[93mY");
  grid.cells[4][11] = Cell{0xC4, 0x1E};
  out.clear();
  presenter.Render(grid, out);
  EXPECT_EQ(out, "\x1b[44m─");
}

TEST(Presenter, HighlightMovesByReverseVideo) {
  VideoMemory grid = StandardGrid();
  grid.cursorVisible = false;
  for (int c = 2; c < 8; ++c) grid.cells[0][c].attribute = 0x70;
  Presenter presenter(ColourMode::Ansi16);
  std::string out;
  presenter.Render(grid, out);
  // The highlight moves one item to the right: the pen is already grey on black,
  // and black on grey is "7".
  for (int c = 2; c < 8; ++c) grid.cells[0][c].attribute = 0x07;
  for (int c = 8; c < 14; ++c) grid.cells[0][c].attribute = 0x70;
  out.clear();
  presenter.Render(grid, out);
  EXPECT_EQ(out, "\x1b[1;3H      \x1b[7m      ");
  for (int c = 8; c < 14; ++c) grid.cells[0][c].attribute = 0x07;
  grid.cells[0][20].attribute = 0x70;
  out.clear();
  presenter.Render(grid, out);
  EXPECT_EQ(out, "\x1b[9G\x1b[27m      \x1b[21G\x1b[7m ");
}

TEST(Presenter, RowEndWrapsAtEightyColumnsOnly) {
  for (int columns : {80, 120}) {
    VideoMemory grid = StandardGrid();
    grid.cursorVisible = false;
    Presenter presenter(ColourMode::Ansi16);
    presenter.SetTerminalColumns(columns);
    std::string out;
    presenter.Render(grid, out);
    grid.cells[2][79].character = 'a';
    grid.cells[3][0].character = 'b';
    out.clear();
    presenter.Render(grid, out);
    EXPECT_EQ(out, columns == 80 ? "\x1b[3;80Hab" : "\x1b[3;80Ha\r\nb") << columns;
  }
}

TEST(Presenter, ShortGapIsRewrittenInsteadOfMoved) {
  VideoMemory grid = StandardGrid();
  grid.cursorVisible = false;
  Presenter presenter(ColourMode::Ansi16);
  std::string out;
  presenter.Render(grid, out);
  grid.cells[0][0].character = 'a';
  grid.cells[0][2].character = 'c';   // one unchanged blank between: rewrite it
  grid.cells[0][40].character = 'z';  // far away: a column jump
  out.clear();
  presenter.Render(grid, out);
  EXPECT_EQ(out, "\x1b[Ha c\x1b[41Gz");
}

TEST(Presenter, InvalidateRepaintsEverythingAndCursorFollowsGrid) {
  VideoMemory grid = StandardGrid();
  grid.cursorRow = 1;
  grid.cursorColumn = 3;
  Presenter presenter(ColourMode::Monochrome);
  std::string out;
  presenter.Render(grid, out);
  EXPECT_EQ(out.substr(0, 8), "\x1b[0m\x1b[2J");
  EXPECT_NE(out.find("\x1b[2;4H\x1b[?25h"), std::string::npos);

  out.clear();
  presenter.Invalidate();
  presenter.Render(grid, out);
  EXPECT_EQ(out.substr(0, 8), "\x1b[0m\x1b[2J");
  EXPECT_GE(out.size(), 8u + kRows * kColumns);

  grid.cursorVisible = false;
  out.clear();
  presenter.Render(grid, out);
  EXPECT_EQ(out, "\x1b[?25l");
}

// On a terminal of 24 rows nothing goes to row 25: no cell there is sent
// (the last row would scroll the screen), and a cursor placed there stays on row 24.
TEST(Presenter, TwentyFourRowsNeverReachRowTwentyFive) {
  VideoMemory grid = StandardGrid();
  for (int c = 0; c < kColumns; ++c) grid.cells[kRows - 1][c].character = 'X';
  grid.cells[kRows - 2][kColumns - 1].character = 'Y';
  grid.cursorRow = kRows - 1;
  grid.cursorColumn = 5;
  Presenter presenter(ColourMode::Ansi16);
  presenter.SetTerminalColumns(kColumns);
  presenter.SetTerminalRows(kRows - 1);
  std::string out;
  presenter.Render(grid, out);
  EXPECT_EQ(out.find('X'), std::string::npos);
  EXPECT_EQ(out.find("\x1b[25"), std::string::npos);
  ReplayTerminal terminal(kColumns, ColourMode::Ansi16);
  terminal.Feed(out);
  EXPECT_EQ(terminal.At(kRows - 2, kColumns - 1).character, U'Y');
  EXPECT_EQ(terminal.row_, kRows - 2);
  EXPECT_EQ(terminal.column_, 5);

  // Grown to 25 rows, the hidden row shows up at the next repaint.
  presenter.SetTerminalRows(kRows);
  presenter.Invalidate();
  out.clear();
  presenter.Render(grid, out);
  EXPECT_NE(out.find('X'), std::string::npos);
}

TEST(Palette, EgaValuesToRgbAndNearestAnsi) {
  EXPECT_EQ(EgaToRgb(0), 0x000000u);
  EXPECT_EQ(EgaToRgb(7), 0xAAAAAAu);   // 70: light grey
  EXPECT_EQ(EgaToRgb(56), 0x555555u);  // 07: dark grey
  EXPECT_EQ(EgaToRgb(63), 0xFFFFFFu);  // 77: bright white
  EXPECT_EQ(EgaToRgb(20), 0xAA5500u);  // brown
  EXPECT_EQ(EgaToRgb(1), 0x0000AAu);
  EXPECT_EQ(EgaToRgb(62), 0xFFFF55u);  // the start-up's colour for attribute 6

  // The standard palette lands on the matching ANSI colour (PC order is blue-green-red).
  const int ansiOfPcColour[16] = {0, 4, 2, 6, 1, 5, 3, 7, 8, 12, 10, 14, 9, 13, 11, 15};
  for (int i = 0; i < 16; ++i) EXPECT_EQ(NearestAnsiColour(kStandardPalette[i]), ansiOfPcColour[i]) << i;
  EXPECT_EQ(NearestAnsiColour(62), 11);
}

TEST(Palette, SgrPerMode) {
  VideoMemory grid = StandardGrid();
  grid.cursorVisible = false;
  grid.cells[0][0] = Cell{'A', 0x9E};  // blinking yellow on blue
  struct Case {
    ColourMode mode;
    const char* start;
  } cases[] = {
      {ColourMode::TrueColour, "\x1b[0m\x1b[2J\x1b[H\x1b[0;38;2;255;255;85;48;2;0;0;170;5mA"},
      {ColourMode::Ansi16, "\x1b[0m\x1b[2J\x1b[H\x1b[0;93;44;5mA"},
      {ColourMode::Monochrome, "\x1b[0m\x1b[2J\x1b[H\x1b[7;5mA"},
  };
  for (const auto& c : cases) {
    Presenter presenter(c.mode);
    std::string out;
    presenter.Render(grid, out);
    EXPECT_EQ(out.substr(0, std::string(c.start).size()), c.start) << static_cast<int>(c.mode);
  }
}

TEST(Palette, MonochromeShowsOnlyNormalReverseAndBlink) {
  uint8_t palette[16];
  for (int i = 0; i < 16; ++i) palette[i] = kStandardPalette[i];
  EXPECT_EQ(LookOf(0x07, palette, ColourMode::Monochrome), (Look{0, 0, false, false}));
  EXPECT_EQ(LookOf(0x0F, palette, ColourMode::Monochrome), (Look{0, 0, false, false}));
  EXPECT_EQ(LookOf(0x70, palette, ColourMode::Monochrome), (Look{0, 0, false, true}));
  EXPECT_EQ(LookOf(0x60, palette, ColourMode::Monochrome), (Look{0, 0, false, true}));
  EXPECT_EQ(LookOf(0x87, palette, ColourMode::Monochrome), (Look{0, 0, true, false}));
}

}  // namespace
}  // namespace pc

namespace pc {
namespace {

// The bytes that bring a terminal of the given size and abilities from `before` to `after`.
std::string Change(const VideoMemory& before, const VideoMemory& after, TerminalAbilities abilities,
                   int columns = kColumns, int rows = kRows, ColourMode mode = ColourMode::Ansi16) {
  Presenter presenter(mode, abilities);
  presenter.SetTerminalColumns(columns);
  presenter.SetTerminalRows(rows);
  std::string out;
  presenter.Render(before, out);
  out.clear();
  presenter.Render(after, out);
  return out;
}

void WriteTextAt(VideoMemory& grid, int row, int column, const std::string& text, uint8_t attribute) {
  for (unsigned char c : text) grid.cells[row][column++] = Cell{c, attribute};
}

TEST(Presenter, BlankRunsAreErasedOnlyWhereTheTerminalErasesWithItsBackground) {
  constexpr TerminalAbilities kErases{true, false};
  VideoMemory before = StandardGrid();
  before.cursorVisible = false;
  for (int r = 3; r < kRows; ++r) WriteTextAt(before, r, 0, std::string(kColumns, 'x'), 0x1E);
  VideoMemory after = before;
  WriteTextAt(after, 3, 4, std::string(20, ' '), 0x1E);       // inside the row, same look: ECH
  // From row 5, column 11 to the end all blank in another background: ED after it.
  WriteTextAt(after, 4, 10, std::string(70, ' '), 0x07);
  for (int r = 5; r < kRows; ++r) WriteTextAt(after, r, 0, std::string(kColumns, ' '), 0x07);
  struct Case {
    const char* what;
    TerminalAbilities abilities;
    int columns, rows;
    std::string expected;
  } cases[] = {
      {"80 x 25", kErases, 80, 25, "\x1b[4;5H\x1b[20X\n\x1b[11G\x1b[37;40m\x1b[J"},
      // Wider or taller than the grid: nothing beside it may change colour, so
      // no erase runs to the end of a row or the screen.
      {"100 x 25", kErases, 100, 25, "\x1b[4;5H\x1b[20X\n\x1b[11G\x1b[37;40m\x1b[70X\r\n\x1b[80X"},
      {"80 x 30", kErases, 80, 30, "\x1b[4;5H\x1b[20X\n\x1b[11G\x1b[37;40m\x1b[K\r\n\x1b[K"},
  };
  for (const auto& c : cases) {
    std::string out = Change(before, after, c.abilities, c.columns, c.rows);
    EXPECT_EQ(out.substr(0, c.expected.size()), c.expected) << c.what;
    ReplayTerminal terminal(c.columns, ColourMode::Ansi16);
    Presenter presenter(ColourMode::Ansi16, c.abilities);
    presenter.SetTerminalColumns(c.columns);
    presenter.SetTerminalRows(c.rows);
    for (const VideoMemory* grid : {&before, &after}) {
      std::string bytes;
      presenter.Render(*grid, bytes);
      terminal.Feed(bytes);
    }
    ExpectShows(terminal, after, ColourMode::Ansi16);
  }
  // Not known to erase with its background: the blanks are written.
  std::string written = Change(before, after, TerminalAbilities{});
  EXPECT_EQ(written.find("\x1b[K"), std::string::npos);
  EXPECT_EQ(written.find("X"), std::string::npos);
  EXPECT_NE(written.find(std::string(20, ' ')), std::string::npos);
}

TEST(Presenter, ReverseBlanksInMonochromeAreWrittenNotErased) {
  VideoMemory before = StandardGrid();
  before.cursorVisible = false;
  VideoMemory after = before;
  WriteTextAt(after, 0, 0, std::string(kColumns, ' '), 0x70);
  std::string out = Change(before, after, TerminalAbilities{true, false}, kColumns, kRows, ColourMode::Monochrome);
  EXPECT_EQ(out, "\x1b[H\x1b[7m" + std::string(kColumns, ' '));
}

TEST(Presenter, RepeatedCharactersGoAsRepOnlyWhereKnown) {
  VideoMemory before = StandardGrid();
  before.cursorVisible = false;
  VideoMemory after = before;
  // Only ASCII: the box drawing at the end is written out.
  WriteTextAt(after, 2, 0, "=" + std::string(77, '-') + "\xC4\xC4", 0x07);
  WriteTextAt(after, 3, 0, std::string(kColumns, '*'), 0x07);
  EXPECT_EQ(Change(before, after, TerminalAbilities{false, true}), "\x1b[3H=-\x1b[76b──*\x1b[78b*");
  WriteTextAt(after, 4, 0, "aaaa", 0x07);  // too short to gain
  EXPECT_EQ(Change(before, after, TerminalAbilities{false, true}), "\x1b[3H=-\x1b[76b──*\x1b[78b*aaaa");
  EXPECT_EQ(Change(before, after, TerminalAbilities{}),
            "\x1b[3H=" + std::string(77, '-') + "──" + std::string(kColumns, '*') + "aaaa");
}

}  // namespace
}  // namespace pc
