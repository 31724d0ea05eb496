// A small program for the end-to-end tests of the terminal machine: draws a
// box of line-drawing characters and a row of colours, echoes every key as
// "character,scan" (c clears the row) and the mouse as "mouse column,row
// buttons presses N", beeps on b, runs a child on s, floods a non-blocking
// terminal on n, ends on q. With PROBE_BLOCK_HANGUP set it starts with SIGHUP
// blocked, as a launcher may hand it over.
#include <fcntl.h>
#include <signal.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <string>

#include "console/crash_guard.h"
#include "console/pc/pc.h"
#include "console/pc/terminal.h"

namespace {

void WriteTextAt(int row, int column, const std::string& text, uint8_t attribute = 0x07) {
  for (unsigned char c : text) {
    if (column >= pc::kColumns) return;
    pc::video.cells[row][column++] = pc::Cell{c, attribute};
  }
}

void DrawFrame() {
  pc::ResetVideo();
  pc::video.palette[6] = 62;
  WriteTextAt(0, 0, "\xC9" + std::string(78, '\xCD') + "\xBB", 0x1F);
  WriteTextAt(1, 0, "\xBA PC PROBE \x82 \xB0\xB1\xB2\xDB" + std::string(61, ' ') + "\xBA", 0x1F);
  WriteTextAt(2, 0, "\xC8" + std::string(78, '\xCD') + "\xBC", 0x1F);
  for (int colour = 0; colour < 16; ++colour)
    WriteTextAt(4, colour * 5, " " + std::to_string(colour) + " ", static_cast<uint8_t>(colour == 0 ? 0x70 : colour));
  WriteTextAt(5, 0, "blink", 0x87);
  WriteTextAt(5, 10, pc::machine().Monochrome() ? "monochrome" : "colour");
  WriteTextAt(6, 0, "keys:");
}

// An outside program gets the terminal in its normal mode and leaves its modes
// in child_stty.
void RunChild() {
  pc::machine().SuspendForChild();
  int status = std::system("stty -a >child_stty; echo child ran; sleep 0.3");
  pc::machine().ResumeAfterChild();
  WriteTextAt(10, 0, "child status " + std::to_string(status));
}

// A terminal left non-blocking (as an outside program may leave it) and a
// burst of full repaints that outruns it: every frame must still arrive whole.
// The last frame fills rows 12 to 25 with "frame done".
void FloodNonBlocking() {
  int flags = fcntl(STDOUT_FILENO, F_GETFL);
  fcntl(STDOUT_FILENO, F_SETFL, flags | O_NONBLOCK);
  for (int frame = 0; frame < 40; ++frame) {
    for (int row = 11; row < pc::kRows; ++row)
      for (int column = 0; column < pc::kColumns; ++column)
        pc::video.cells[row][column] = pc::Cell{static_cast<uint8_t>(frame % 2 ? 0xB1 : 0xDB),
                                                static_cast<uint8_t>((frame + row + column) % 7 + 1 + 0x10 * (column % 8))};
    pc::machine().Flush();
  }
  for (int row = 11; row < pc::kRows; ++row) WriteTextAt(row, 0, std::string(8, ' ') + "frame done" + std::string(62, ' '));
  pc::machine().Flush();
  fcntl(STDOUT_FILENO, F_SETFL, flags);
}

}  // namespace

int main() {
  if (std::getenv("PROBE_BLOCK_HANGUP")) {
    sigset_t hangup;
    sigemptyset(&hangup);
    sigaddset(&hangup, SIGHUP);
    sigprocmask(SIG_BLOCK, &hangup, nullptr);
  }
  if (!pc::StartTerminal("pc_probe")) {
    std::fprintf(stderr, "pc_probe: not a terminal\n");
    return 1;
  }
  InstallCrashHandlers();  // as every program of the console does: a crash puts the terminal back
  DrawFrame();
  std::string keys;
  pc::MouseState lastMouse;
  int presses = 0;
  auto showMouse = [&] {
    pc::MouseState mouse = pc::machine().Mouse();
    if (mouse == lastMouse) return;
    if (mouse.leftDown && !lastMouse.leftDown) ++presses;
    lastMouse = mouse;
    WriteTextAt(9, 0, "mouse " + std::to_string(mouse.column) + "," + std::to_string(mouse.row) + " " +
                    (mouse.leftDown ? "L" : "-") + (mouse.rightDown ? "R" : "-") + " presses " +
                    std::to_string(presses) + "    ");
  };
  for (;;) {
    pc::video.cursorRow = 7;
    pc::video.cursorColumn = 0;
    pc::machine().WaitForInput();
    showMouse();
    while (auto key = pc::machine().PollKey()) {
      if (key->character == 'q') {
        WriteTextAt(20, 0, "probe done");
        pc::video.cursorRow = 21;
        pc::StopTerminal();
        std::printf("probe ended\n");
        return 0;
      }
      if (key->character == 'c' || keys.size() > 70) keys.clear();
      if (key->character != 'c') keys += std::to_string(key->character) + "," + std::to_string(key->scan) + " ";
      WriteTextAt(7, 0, keys + std::string(80 - keys.size(), ' '));
      if (key->character == 'b') pc::machine().Beep();
      if (key->character == 's') RunChild();
      if (key->character == 'n') FloodNonBlocking();
    }
    showMouse();
  }
}
