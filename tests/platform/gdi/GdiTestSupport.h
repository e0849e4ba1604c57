// Helpers shared by the GDI tests: a memory DC with a bitmap of a given size, and pixel access.
#pragma once

#include <algorithm>
#include <gtest/gtest.h>
#include <ostream>

#include "platform/Win.h"

namespace gditest {

// A memory DC holding a fresh colour bitmap, both released at the end of the scope.
class Canvas {
public:
    Canvas(int width, int height, COLORREF fill = RGB(255, 255, 255)) {
        HDC screen = GetDC(nullptr);
        m_dc = CreateCompatibleDC(screen);
        m_bitmap = CreateCompatibleBitmap(screen, width, height);
        ReleaseDC(nullptr, screen);
        m_old = SelectObject(m_dc, m_bitmap);
        RECT all{0, 0, width, height};
        HBRUSH brush = CreateSolidBrush(fill);
        FillRect(m_dc, &all, brush);
        DeleteObject(brush);
    }
    ~Canvas() {
        SelectObject(m_dc, m_old);
        DeleteObject(m_bitmap);
        DeleteDC(m_dc);
    }
    Canvas(const Canvas&) = delete;
    Canvas& operator=(const Canvas&) = delete;

    HDC dc() const { return m_dc; }
    HBITMAP bitmap() const { return m_bitmap; }
    COLORREF At(int x, int y) const { return GetPixel(m_dc, x, y); }
    // Every pixel of the row segment [x0, x1) at y has `color`.
    bool RowIs(int y, int x0, int x1, COLORREF color) const {
        for (int x = x0; x < x1; ++x)
            if (At(x, y) != color)
                return false;
        return true;
    }
    // The pixels of `rect` that are not `background`, as a bounding box (empty if none).
    RECT InkBox(const RECT& area, COLORREF background) const {
        RECT box{0, 0, 0, 0};
        bool any = false;
        for (int y = area.top; y < area.bottom; ++y)
            for (int x = area.left; x < area.right; ++x)
                if (At(x, y) != background) {
                    if (!any)
                        box = RECT{x, y, x + 1, y + 1};
                    box.left = std::min<LONG>(box.left, x);
                    box.top = std::min<LONG>(box.top, y);
                    box.right = std::max<LONG>(box.right, x + 1);
                    box.bottom = std::max<LONG>(box.bottom, y + 1);
                    any = true;
                }
        return box;
    }

private:
    HDC m_dc = nullptr;
    HBITMAP m_bitmap = nullptr;
    HGDIOBJ m_old = nullptr;
};

} // namespace gditest

inline bool operator==(const RECT& a, const RECT& b) {
    return a.left == b.left && a.top == b.top && a.right == b.right && a.bottom == b.bottom;
}

inline std::ostream& operator<<(std::ostream& os, const RECT& r) {
    return os << "{" << r.left << ", " << r.top << ", " << r.right << ", " << r.bottom << "}";
}
