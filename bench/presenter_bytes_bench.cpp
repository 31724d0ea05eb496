// Bytes the presenter sends for three changes of darv's own screens, side by
// side with what ncurses sends to bring the same terminal (xterm-256color, 16
// colours) from the same screen before to the same screen after: the main-menu
// highlight moving one item, the refusal of a data command with no file
// loaded, and the About screen. The screens come from darv itself, run on the
// headless machine. Each ratio is printed beside its goal.
#define _XOPEN_SOURCE_EXTENDED 1
#include <ncursesw/curses.h>

#include <clocale>
#include <cstdlib>
#include <cstdio>
#include <memory>
#include <string>
#include <vector>

#include "console/pc/cp437.h"
#include "console/pc/headless.h"
#include "console/pc/presenter.h"
#include "core/main_loop.h"

namespace {

// The headless machine that keeps the screen as it was each time a key was
// taken, and the last one when the keys ran out.
class RecordingMachine : public pc::HeadlessMachine {
 public:
  std::optional<pc::KeyStroke> PollKey() override {
    auto key = HeadlessMachine::PollKey();
    if (key) screens.push_back(pc::video);
    return key;
  }
  void WaitForInput() override {
    if (!pendingInput()) screens.push_back(pc::video);
    HeadlessMachine::WaitForInput();
  }
  std::vector<pc::VideoMemory> screens;
};

// darv from its start, the key given; the screen before the key and after it.
std::pair<pc::VideoMemory, pc::VideoMemory> ScreensAround(pc::KeyStroke key) {
  auto owned = std::make_unique<RecordingMachine>();
  RecordingMachine* machine = owned.get();
  machine->Press(key);
  pc::SetMachine(std::move(owned));
  pc::ResetVideo();
  try {
    StartUp();
  } catch (const pc::ScriptEnded&) {
  }
  return {machine->screens.front(), machine->screens.back()};
}

size_t PresenterBytes(const pc::VideoMemory& before, const pc::VideoMemory& after, pc::TerminalAbilities abilities) {
  pc::Presenter presenter(pc::ColourMode::Ansi16, abilities);
  presenter.SetTerminalColumns(pc::kColumns);
  presenter.SetTerminalRows(pc::kRows);
  std::string out;
  presenter.Render(before, out);
  out.clear();
  presenter.Render(after, out);
  if (std::getenv("DARV_BENCH_SHOW")) {
    for (unsigned char c : out) c == 0x1b ? std::fputs("\\e", stderr) : std::fputc(c, stderr);
    std::fputc('\n', stderr);
  }
  return out.size();
}

// Draws a grid on ncurses' standard screen in the 16 ANSI colours.
void DrawWithNcurses(const pc::VideoMemory& grid) {
  for (int r = 0; r < pc::kRows; ++r)
    for (int c = 0; c < pc::kColumns; ++c) {
      const pc::Cell& cell = grid.cells[r][c];
      short pair = static_cast<short>(1 + (cell.attribute & 0x7F));
      init_pair(pair, static_cast<short>(pc::NearestAnsiColour(grid.palette[cell.attribute & 15])),
                static_cast<short>(pc::NearestAnsiColour(grid.palette[(cell.attribute >> 4) & 7])));
      wchar_t text[2] = {static_cast<wchar_t>(pc::Cp437ToUnicode(cell.character)), 0};
      cchar_t shown;
      setcchar(&shown, text, (cell.attribute & 0x80) ? A_BLINK : A_NORMAL, pair, nullptr);
      mvadd_wch(r, c, &shown);
    }
  curs_set(grid.cursorVisible ? 1 : 0);
  move(grid.cursorRow, grid.cursorColumn);
  refresh();
}

size_t NcursesBytes(const pc::VideoMemory& before, const pc::VideoMemory& after) {
  std::FILE* out = std::tmpfile();
  std::FILE* in = std::fopen("/dev/null", "r");
  SCREEN* screen = newterm("xterm-256color", out, in);
  if (!screen) return 0;
  set_term(screen);
  start_color();
  resizeterm(pc::kRows, pc::kColumns);
  DrawWithNcurses(before);
  std::fflush(out);
  long start = std::ftell(out);
  DrawWithNcurses(after);
  std::fflush(out);
  long end = std::ftell(out);
  endwin();
  delscreen(screen);
  std::fclose(out);
  std::fclose(in);
  return static_cast<size_t>(end - start);
}

}  // namespace

int main() {
  std::setlocale(LC_ALL, "C.UTF-8");
  struct Change {
    const char* what;
    pc::KeyStroke key;
    double goal;
  } changes[] = {
      {"menu move (Right)", pc::bios::kRight, 0.6},
      {"refusal of a data command (E)", pc::KeyStroke{'E', 0x12}, 0.6},
      {"About screen (A)", pc::KeyStroke{'A', 0x1E}, 0.8},
  };
  std::printf("%-32s %8s %8s %8s %8s %7s %6s\n", "change", "ncurses", "plain", "erase", "+REP", "ratio", "goal");
  for (const Change& change : changes) {
    auto [before, after] = ScreensAround(change.key);
    size_t curses = NcursesBytes(before, after);
    size_t plain = PresenterBytes(before, after, {false, false});
    size_t erase = PresenterBytes(before, after, {true, false});
    size_t both = PresenterBytes(before, after, {true, true});
    double ratio = curses ? static_cast<double>(both) / static_cast<double>(curses) : 0;
    std::printf("%-32s %8zu %8zu %8zu %8zu %7.2f %6.2f %s\n", change.what, curses, plain, erase, both, ratio,
                change.goal, ratio <= change.goal ? "ok" : "OVER");
  }
  std::printf("(plain: a terminal not known to erase or repeat; erase: TERM xterm, tmux or linux;\n"
              " +REP: inside tmux or xterm; ratio: +REP against ncurses)\n");
  return 0;
}
