// What the parts of the console library share among themselves; nothing
// outside console/ includes this.
#pragma once

#include <string>

// What ReadItem and ReadLine return at the end of a file.
inline const std::string kEndOfFile(1, '\x1a');

// Waits for Enter, passing over every other key (after a message of the file
// trap or of the colour file).
void WaitForEnter();

// Each part's own state as it is before InitConsole (ResetConsoleState calls them).
void ResetScreenState();
void ResetKeyState();
void ResetFileState();
