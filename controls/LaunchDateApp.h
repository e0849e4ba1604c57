// Starting the date application, what a double-click on the date or time display does.
#pragma once

#include <string>
#include <vector>

// Reads "DateApp" from section [VELK] of "velk.ini" (at most 259 characters; default
// "CONTROL.EXE") and starts it. An empty value starts nothing. A value whose program is
// "CONTROL.EXE" (any case, any arguments), the default included, names the Windows Control
// Panel, which this system does not have: the desktop's own date and time settings tool is
// started instead when one is installed (DateTimeSettingsTools), and nothing otherwise. Any
// other value is a command line started with WinExec: split into an argument vector (blanks
// separate, double quotes group, so a program or an argument with spaces is written in double
// quotes) and run directly, never through a shell. Whether the start works is not reported.
void LaunchDateApp();

// A date and time settings tool of a desktop: the program and its arguments.
struct DateTimeSettingsTool {
    std::string program;
    std::vector<std::string> arguments;
};

// The tools to try, in order, for the desktop named by `currentDesktop` (the value of
// XDG_CURRENT_DESKTOP, a colon-separated list such as "ubuntu:GNOME"; null when unset): the
// tools of the named desktops first, then every other known tool.
std::vector<DateTimeSettingsTool> DateTimeSettingsTools(const char* currentDesktop);
