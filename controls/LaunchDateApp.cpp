/*
 * Starts the program that velk.ini names as DateApp. When that is the default CONTROL.EXE, the
 * desktop's own date settings tools are tried instead, those of the running desktop first, until
 * one starts.
 */
#include "controls/LaunchDateApp.h"

#include <cstdlib>
#include <strings.h>

#include "platform/Win.h"

namespace {

constexpr const char* kDefaultDateApp = "CONTROL.EXE";

struct KnownTool {
    const char* desktop; // as XDG_CURRENT_DESKTOP names it
    DateTimeSettingsTool tool;
};

const std::vector<KnownTool>& KnownTools() {
    // Order matters among entries of the same desktop: for KDE, kcmshell6 is tried before
    // kcmshell5.
    static const std::vector<KnownTool> tools = {
        {"GNOME", {"gnome-control-center", {"datetime"}}},
        {"Budgie", {"budgie-control-center", {"datetime"}}},
        {"Unity", {"unity-control-center", {"datetime"}}},
        {"X-Cinnamon", {"cinnamon-settings", {"calendar"}}},
        {"KDE", {"kcmshell6", {"kcm_clock"}}},
        {"KDE", {"kcmshell5", {"kcm_clock"}}},
        {"MATE", {"mate-time-admin", {}}},
        {"XFCE", {"time-admin", {}}},
    };
    return tools;
}

// The program word of a command line as WinExec reads it: the first blank-separated word,
// double quotes grouping.
std::string ProgramOf(const char* commandLine) {
    // The quotes themselves are dropped: "C:\My Apps\cal.exe" /d gives C:\My Apps\cal.exe. A quote
    // left open takes in the rest of the line.
    std::string word;
    bool inQuotes = false;
    const char* p = commandLine;
    while (*p == ' ' || *p == '\t')
        ++p;
    for (; *p; ++p) {
        if (*p == '"')
            inQuotes = !inQuotes;
        else if ((*p == ' ' || *p == '\t') && !inQuotes)
            break;
        else
            word += *p;
    }
    return word;
}

// One argument of a command line for WinExec: quoted, so blanks in it stay in it.
std::string Quoted(const std::string& argument) {
    return '"' + argument + '"';
}

void StartDateTimeSettingsTool() {
    // The variable may be unset; the null then matches no desktop and the tools are tried in table
    // order.
    for (const DateTimeSettingsTool& tool : DateTimeSettingsTools(getenv("XDG_CURRENT_DESKTOP"))) {
        std::string commandLine = Quoted(tool.program);
        for (const std::string& argument : tool.arguments)
            commandLine += ' ' + Quoted(argument);
        // A tool that is not installed is not found; the next one is tried.
        if (WinExec(commandLine.c_str(), SW_SHOWNORMAL) > 31)
            return;
    }
}

bool DesktopNamed(const char* currentDesktop, const char* desktop) {
    if (!currentDesktop)
        return false;
    // The value can hold several names separated by colons, so "ubuntu:GNOME" matches GNOME, in
    // either case of letters.
    std::string list = currentDesktop;
    size_t start = 0;
    while (start <= list.size()) {
        size_t end = list.find(':', start);
        if (end == std::string::npos)
            end = list.size();
        if (strcasecmp(list.substr(start, end - start).c_str(), desktop) == 0)
            return true;
        // After the last name this passes the list's size and ends the loop: for "KDE", end is 3
        // and start becomes 4.
        start = end + 1;
    }
    return false;
}

} // namespace

std::vector<DateTimeSettingsTool> DateTimeSettingsTools(const char* currentDesktop) {
    std::vector<DateTimeSettingsTool> first, rest;
    // Both lists keep the table's order, and tools of other desktops stay as later choices.
    for (const KnownTool& known : KnownTools())
        (DesktopNamed(currentDesktop, known.desktop) ? first : rest).push_back(known.tool);
    first.insert(first.end(), rest.begin(), rest.end());
    return first;
}

void LaunchDateApp() {
    char value[260] = {};
    GetPrivateProfileStringA("VELK", "DateApp", kDefaultDateApp, value, sizeof value, "velk.ini");
    // The default replaces only a missing key; a DateApp set to nothing arrives here empty, and
    // nothing is started.
    if (!value[0])
        return;
    // Only the program word is compared, so arguments after CONTROL.EXE are ignored, while a path
    // in front of it makes the line run as written.
    if (strcasecmp(ProgramOf(value).c_str(), kDefaultDateApp) == 0) {
        StartDateTimeSettingsTool();
        return;
    }
    WinExec(value, SW_SHOWNORMAL);
}
