// The static objects that register the display control classes when the program starts,
// before the application object runs, and unregister them when it ends.
//
// Nothing refers to this file's objects, so a linker would leave it out of a program that takes
// the controls from their static library. The library therefore asks every program that links
// it to pull in the symbol below (see controls/CMakeLists.txt).
#include "controls/DisplayClasses.h"

extern "C" {
extern const char orvane_display_class_registrar;
const char orvane_display_class_registrar = 1;
}

namespace {

struct DisplayClassRegistrar {
    DisplayClassRegistrar() { RegisterDisplayClasses(); }
    ~DisplayClassRegistrar() { UnregisterDisplayClasses(); }
};

struct ColorClassRegistrar {
    ColorClassRegistrar() { RegisterColorClass(); }
    ~ColorClassRegistrar() { UnregisterColorClass(); }
};

// In this order: the status line classes first, then the colour swatch's.
DisplayClassRegistrar s_displayClasses;
ColorClassRegistrar s_colorClass;

} // namespace
