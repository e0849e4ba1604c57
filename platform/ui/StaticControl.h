// The "static" control: text (left, centred, right, with or without word wrap and prefix
// characters), filled and framed rectangles, etched lines, icons and bitmaps, owner drawing.
// Transparent to the pointer unless SS_NOTIFY is set, then it reports STN_CLICKED/STN_DBLCLK.
#pragma once

#include "platform/ui/Control.h"

namespace platform::ui {

class StaticControl : public Control {
public:
    LRESULT Proc(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam) override;
    // Paints a static window (also used for the core's plain static class).
    static void PaintStatic(HWND hwnd, HFONT font, HANDLE image);

private:
    HANDLE m_image = nullptr;
};

void RegisterStaticClass();

} // namespace platform::ui
