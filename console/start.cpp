// Start-up of the console with the colour file VEL.CFG, the end of the run,
// and the reset of the whole console to its state before start-up.
#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <string>

#include "console/console.h"
#include "console/console_parts.h"
#include "console/pc/pc.h"

namespace {

// The VEL.CFG read: the two colour numbers, then optionally sixteen palette entries.
bool WholeColourNumber(const std::string& item, int& colour) {
  if (item.empty() || item == kEndOfFile) return false;
  float value = ParseNumber(item);
  if (value < 0 || value > 15 || value != static_cast<float>(static_cast<int>(value))) return false;
  colour = static_cast<int>(value);
  return true;
}

// A palette entry "ab" with both digits 0..7 as its EGA value a + 8 x b, or -1.
int PaletteValue(const std::string& item) {
  float value = ParseNumber(item);
  if (value < 0 || value > 77 || value != static_cast<float>(static_cast<int>(value))) return -1;
  int a = static_cast<int>(value) / 10, b = static_cast<int>(value) % 10;
  if (a > 7 || b > 7) return -1;
  return a + 8 * b;
}

// The next number of the colour file. Numbers are read as numbers are: an empty
// line holds none, so it is passed over (a file ending in a blank line has no
// more entries, and a blank line between entries shifts none of them).
std::string NextColourItem() {
  std::string item = ReadItem(1);
  while (item.empty()) item = ReadItem(1);
  return item;
}

void ReadColourFile(const std::string& path) {
  if (!OpenFile(path, 1, "I")) return;
  pc::video.palette[6] = 62;
  int text = 0, back = 0;
  bool textGood = WholeColourNumber(NextColourItem(), text);
  bool backGood = WholeColourNumber(NextColourItem(), back);
  if (textGood && backGood) {
    textColour = text;
    backColour = back;
  }
  std::string item = NextColourItem();
  if (item != kEndOfFile) {
    uint8_t palette[16];
    int entries = 0;
    for (; entries < 16; ++entries) {
      if (entries > 0) item = NextColourItem();
      if (item == kEndOfFile) {
        PrintText("ERROR:NOT ENOUGH COLORS");
        WaitForEnter();
        break;
      }
      int value = PaletteValue(item);
      if (value < 0) {
        PrintText("ERROR:COLOR # TOO HIGH");
        WaitForEnter();
        break;
      }
      palette[entries] = static_cast<uint8_t>(value);
    }
    if (entries == 16) std::copy(palette, palette + 16, pc::video.palette);
  }
  CloseFile(1);
}

}  // namespace

std::string ColourFilePath() {
  const char* vel = std::getenv("VEL");
  std::string directory = vel ? vel : "";
  if (!directory.empty() && directory.back() != '/') directory += '/';
  return directory + "VEL.CFG";
}

bool InitConsole() {
  bool colour = true;
  textColour = 7;
  backColour = 0;
  if (pc::machine().Monochrome())
    colour = false;
  else
    ReadColourFile(ColourFilePath());
  savedTextColour = textColour;
  savedBackColour = backColour;
  ApplyColours();
  ClearScreen();
  if (pc::machine().HasMouse()) {
    mouseState = 0;
    int m2 = 0, m3 = 0, m4 = 0;
    MouseCall(0, m2, m3, m4);
  } else {
    mouseState = -31999;
  }
  return colour;
}

void RestoreConsole() {
  textColour = savedTextColour;
  backColour = savedBackColour;
  ApplyColours();
  ClearToScreenEnd();
  PrintLine();
  pc::machine().Flush();
}

void ResetConsoleState() {
  ResetScreenState();
  ResetKeyState();
  ResetFileState();
}
