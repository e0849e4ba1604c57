// Registration of the program's display control classes.
//
// Static objects (DisplayClassRegistrar.cpp) register them when the program starts, before the
// application object runs, and unregister them at the end: VELKDIL32, VELKDILDATE32,
// VELKDILTIME32 and VELKDILTIMER32 as one group, then VELKCOLOR32 on its own. A fresh headless
// desktop forgets every class, so tests register again on theirs.
#pragma once

// Registers VELKDIL32, VELKDILDATE32, VELKDILTIME32 and VELKDILTIMER32 in that order; the first
// failure stops. Records and returns whether all four are registered.
bool RegisterDisplayClasses();
// When CountProgramWindows() is 1, unregisters the four classes (same order) and clears the
// record. Returns whether it did.
bool UnregisterDisplayClasses();
bool DisplayClassesRegistered();

// Registers VELKCOLOR32; records and returns the result.
bool RegisterColorClass();
// When CountProgramWindows() is 1, unregisters VELKCOLOR32 and clears the record. Returns
// whether it did.
bool UnregisterColorClass();
bool ColorClassRegistered();

// 1 plus the number of top-level windows (the desktop window's children) whose instance's
// module file name is this program's (compared without regard to case): 1 when no copy of the
// program has a window left.
int CountProgramWindows();
