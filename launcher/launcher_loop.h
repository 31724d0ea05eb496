// The launcher's loop: run darv, then the batch file of VEL, then the REPORT
// OPTIONS box over the report the run left; R runs it all again.
#pragma once

#include <optional>
#include <string>

namespace darvrun {

// Text values of the launcher hold at most this many characters.
constexpr size_t kTextLimit = 127;

// The directory in VEL, "/" and "C.BAT" ("/C.BAT" when VEL is empty); nothing
// when the path does not fit a text value, since a cut path would name another file.
std::optional<std::string> BatchFilePath();

// Runs the loop until the box's E, or a run that leaves no report; ends with
// rows 6 to 23 blanked. Returns the exit code, always 0.
int RunLauncher();

}  // namespace darvrun
