// Bytes and time the presenter needs for typical frames: the main-menu
// highlight moving by one item, a new 40-character help line, a full repaint
// of a busy screen, and a single changed cell, in each colour mode. The bytes
// one change sends show as the "bytes" counter; a full repaint's beside the
// model minimum and its goal.
#include <benchmark/benchmark.h>

#include <string>

#include "console/pc/cp437.h"
#include "console/pc/presenter.h"

namespace {

using pc::Cell;
using pc::ColourMode;
using pc::Presenter;
using pc::VideoMemory;

constexpr const char* kMainMenu = " File  Edit  View  Search  Re-Sort  Print  About  Quit ";

void WriteTextAt(VideoMemory& grid, int row, int column, const std::string& text, uint8_t attribute) {
  for (unsigned char c : text)
    if (column < pc::kColumns) grid.cells[row][column++] = Cell{c, attribute};
}

// The menu box with the main menu, item `highlighted` (0-based, width 6) in
// reverse, a help line, and the cursor parked at row 24, column 80.
VideoMemory MenuScreen(int highlighted, const std::string& help) {
  VideoMemory grid;
  for (int i = 0; i < 16; ++i) grid.palette[i] = pc::kStandardPalette[i];
  WriteTextAt(grid, 0, 0, "\xDA" + std::string(78, '\xC4') + "\xBF", 0x07);
  WriteTextAt(grid, 0, 2, kMainMenu, 0x07);
  for (int c = 2 + highlighted * 6; c < 8 + highlighted * 6; ++c) grid.cells[0][c].attribute = 0x70;
  WriteTextAt(grid, 1, 0, "\xB3", 0x07);
  WriteTextAt(grid, 1, 9, "... " + help, 0x07);
  WriteTextAt(grid, 1, 79, "\xB3", 0x07);
  WriteTextAt(grid, 2, 0, "\xC0" + std::string(78, '\xC4') + "\xD9", 0x07);
  grid.cursorRow = 23;
  grid.cursorColumn = 79;
  return grid;
}

// Every cell set, the colour changing every 8 cells, box drawing on rows 1, 3
// and 25 and at both sides.
VideoMemory BusyScreen(int variant) {
  VideoMemory grid;
  for (int i = 0; i < 16; ++i) grid.palette[i] = pc::kStandardPalette[i];
  for (int r = 0; r < pc::kRows; ++r)
    for (int c = 0; c < pc::kColumns; ++c) {
      auto character = static_cast<uint8_t>('A' + (r * 7 + c + variant) % 26);
      auto attribute = static_cast<uint8_t>(0x10 | (1 + (c / 8 + r + variant) % 15));
      grid.cells[r][c] = Cell{character, attribute};
    }
  for (int r : {0, 2, 24})
    for (int c = 0; c < pc::kColumns; ++c) grid.cells[r][c].character = 0xC4;
  for (int r = 0; r < pc::kRows; ++r) grid.cells[r][0].character = grid.cells[r][79].character = 0xB3;
  grid.cursorVisible = false;
  return grid;
}

// Renders `after` on a presenter that last showed `before` (the byte count),
// then times renders going back and forth between the two, which cost the same.
void RenderChange(benchmark::State& state, const VideoMemory& before, const VideoMemory& after, bool fullRepaint,
                  ColourMode mode) {
  Presenter presenter(mode);
  presenter.SetTerminalColumns(pc::kColumns);
  std::string out;
  out.reserve(16384);
  presenter.Render(before, out);
  if (fullRepaint) presenter.Invalidate();
  out.clear();
  presenter.Render(after, out);
  state.counters["bytes"] = static_cast<double>(out.size());
  bool back = true;
  for (auto _ : state) {
    if (fullRepaint) presenter.Invalidate();
    out.clear();
    presenter.Render(back ? before : after, out);
    benchmark::DoNotOptimize(out.data());
    back = !back;
  }
}

void MenuHighlight(benchmark::State& state) {
  auto mode = static_cast<ColourMode>(state.range(0));
  RenderChange(state, MenuScreen(0, "Filing functions - Load Create Save Merge etc."),
               MenuScreen(1, "Filing functions - Load Create Save Merge etc."), false, mode);
}

void HelpLine(benchmark::State& state) {
  auto mode = static_cast<ColourMode>(state.range(0));
  // Two help lines of 40 characters that differ in every position.
  RenderChange(state, MenuScreen(1, std::string(36, 'a')), MenuScreen(1, std::string(36, 'b')), false, mode);
}

// The SGR parameter of one colour, as any terminal of the mode needs it.
std::string ColourParameter(uint32_t colour, bool background, ColourMode mode) {
  if (mode == ColourMode::TrueColour)
    return std::string(background ? "48;2;" : "38;2;") + std::to_string(colour >> 16) + ";" +
           std::to_string((colour >> 8) & 0xFF) + ";" + std::to_string(colour & 0xFF);
  int base = colour < 8 ? (background ? 40 : 30) : (background ? 92 : 82);
  return std::to_string(base + static_cast<int>(colour));
}

// The model minimum of a full repaint: the clear and the cursor home, every
// cell's character, and at each change of look one SGR with only what changed.
double ModelMinimum(const VideoMemory& grid, ColourMode mode) {
  size_t bytes = std::string("\x1b[0m\x1b[2J\x1b[H").size();
  bool first = true;
  pc::Look pen;
  for (const auto& row : grid.cells)
    for (const Cell& cell : row) {
      pc::Look look = pc::LookOf(cell.attribute, grid.palette, mode);
      std::string parameters;
      auto add = [&parameters](const std::string& p) { parameters += (parameters.empty() ? "" : ";") + p; };
      if (mode != ColourMode::Monochrome) {
        if (first || look.foreground != pen.foreground) add(ColourParameter(look.foreground, false, mode));
        if (first || look.background != pen.background) add(ColourParameter(look.background, true, mode));
      }
      if (look.reverse != pen.reverse) add(look.reverse ? "7" : "27");
      if (look.blink != pen.blink) add(look.blink ? "5" : "25");
      if (!parameters.empty()) bytes += 3 + parameters.size();
      bytes += pc::Cp437ToUtf8(cell.character).size();
      pen = look;
      first = false;
    }
  return static_cast<double>(bytes);
}

// Printed beside the bytes: the model minimum and the goal, at most 1 % above it.
void FullRepaint(benchmark::State& state) {
  auto mode = static_cast<ColourMode>(state.range(0));
  VideoMemory after = BusyScreen(1);
  RenderChange(state, BusyScreen(0), after, true, mode);
  state.counters["model_minimum"] = ModelMinimum(after, mode);
  state.counters["goal_at_most"] = ModelMinimum(after, mode) * 1.01;
}

void OneCell(benchmark::State& state) {
  auto mode = static_cast<ColourMode>(state.range(0));
  VideoMemory before = BusyScreen(0);
  VideoMemory after = before;
  after.cells[12][40].character = '*';
  RenderChange(state, before, after, false, mode);
}

// 0: exact RGB, 1: 16 ANSI colours, 2: monochrome.
BENCHMARK(MenuHighlight)->DenseRange(0, 2);
BENCHMARK(HelpLine)->DenseRange(0, 2);
BENCHMARK(FullRepaint)->DenseRange(0, 2);
BENCHMARK(OneCell)->DenseRange(0, 2);

}  // namespace

BENCHMARK_MAIN();
