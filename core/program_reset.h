// One reset for the whole record manager: every module's state back as
// start-up leaves it. Start-up calls it, and so does every screen test.
// Each module owns its state and one Reset...State function; this is the one
// place that calls them all, so nothing below it needs to know the others.
#pragma once

void ResetProgramState();
