#include "platform/backend/x11/X11DesktopDensity.h"

#include <X11/Xlib.h>
#include <X11/Xresource.h>
#include <string>

#include "platform/core/DisplayDensity.h"

namespace x11 {

int ReadDesktopDpi(_XDisplay* display) {
    // Xlib keeps the property's text as it read it when the display was opened; a program
    // started after a change of the setting sees the new one.
    const char* text = XResourceManagerString(display);
    if (!text)
        return platform::kDefaultDpi;
    XrmInitialize();
    XrmDatabase database = XrmGetStringDatabase(text);
    if (!database)
        return platform::kDefaultDpi;
    char* type = nullptr;
    XrmValue value{};
    int dpi = platform::kDefaultDpi;
    // The same lookup Xft makes: "Xft.dpi", matched by wildcards such as "*dpi" as well.
    if (XrmGetResource(database, "Xft.dpi", "Xft.Dpi", &type, &value) && value.addr) {
        std::string setting(value.addr, value.size);
        while (!setting.empty() && setting.back() == '\0')
            setting.pop_back();
        dpi = platform::ParseDpiSetting(setting).value_or(platform::kDefaultDpi);
    }
    XrmDestroyDatabase(database);
    return dpi;
}

} // namespace x11
