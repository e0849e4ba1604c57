/*
 * Registers the display controls' window classes in two groups and keeps one flag for each, set by
 * registering and cleared by unregistering. A group is given up only when its flag is set and
 * CountProgramWindows finds no top-level window of the program, because a window still needs its
 * class.
 */
#include "controls/DisplayClasses.h"

#include <strings.h>

#include "controls/ColorSwatch.h"
#include "controls/DateDisplay.h"
#include "controls/DisplayControlClass.h"
#include "controls/ElapsedTimerDisplay.h"
#include "controls/StatusLine.h"
#include "controls/TimeDisplay.h"

namespace {

bool g_displayClasses = false;
bool g_colorClass = false;

constexpr int kModuleNameRoom = 256;

} // namespace

bool RegisterDisplayClasses() {
    // The && chain keeps the order and skips the rest after a failure. A class that already has
    // its control's procedure counts as registered, so a repeated call can succeed.
    g_displayClasses =
        DisplayControlClass<StatusLine>::Register(kStatusLineClassName) &&
        DisplayControlClass<DateDisplay>::Register(kDateDisplayClassName) &&
        DisplayControlClass<TimeDisplay>::Register(kTimeDisplayClassName) &&
        DisplayControlClass<ElapsedTimerDisplay>::Register(kElapsedTimerDisplayClassName);
    return g_displayClasses;
}

bool UnregisterDisplayClasses() {
    // The count includes a fixed 1, so 1 here means that no window matched.
    if (!g_displayClasses || CountProgramWindows() != 1)
        return false;
    DisplayControlClass<StatusLine>::Unregister(kStatusLineClassName);
    DisplayControlClass<DateDisplay>::Unregister(kDateDisplayClassName);
    DisplayControlClass<TimeDisplay>::Unregister(kTimeDisplayClassName);
    DisplayControlClass<ElapsedTimerDisplay>::Unregister(kElapsedTimerDisplayClassName);
    g_displayClasses = false;
    return true;
}

bool DisplayClassesRegistered() {
    return g_displayClasses;
}

bool RegisterColorClass() {
    g_colorClass = DisplayControlClass<ColorSwatch>::Register(kColorSwatchClassName);
    return g_colorClass;
}

bool UnregisterColorClass() {
    if (!g_colorClass || CountProgramWindows() != 1)
        return false;
    DisplayControlClass<ColorSwatch>::Unregister(kColorSwatchClassName);
    g_colorClass = false;
    return true;
}

bool ColorClassRegistered() {
    return g_colorClass;
}

int CountProgramWindows() {
    char self[kModuleNameRoom] = {};
    GetModuleFileNameA(nullptr, self, sizeof self);
    int count = 0;
    // Walks the desktop's children by sibling links, so child windows inside a top-level window
    // are not visited.
    for (HWND w = GetWindow(GetDesktopWindow(), GW_CHILD); w; w = GetWindow(w, GW_HWNDNEXT)) {
        const auto instance = reinterpret_cast<HINSTANCE>(GetWindowLongA(w, GWL_HINSTANCE));
        char name[kModuleNameRoom] = {};
        // Comparing file names instead of instance handles also counts windows of another running
        // copy. A window whose module name cannot be read is left out.
        if (GetModuleFileNameA(instance, name, sizeof name) && strcasecmp(name, self) == 0)
            ++count;
    }
    return 1 + count;
}
