// The colour dialog: 48 basic colours, 16 custom colours and, opened out, a hue and saturation
// field with a luminosity bar and the numeric fields to define custom colours.
#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <string>

#include "platform/core/DisplayDensity.h"
#include "platform/core/Monitors.h"
#include "platform/core/Platform.h"
#include "platform/ui/CommonDialog.h"
#include "platform/ui/Control.h"
#include "platform/ui/DialogManager.h"
#include "platform/ui/Paint3d.h"
#include "platform/ui/WindowObjects.h"

namespace {

constexpr int kBasicGrid = 0x02D0;
constexpr int kCustomGrid = 0x02D1;
constexpr int kDefine = 0x02CF;
constexpr int kSpectrum = 0x02C6;
constexpr int kLum = 0x02BE;
constexpr int kPreview = 0x02C5;
constexpr int kAdd = 0x02C8;
constexpr int kHue = 0x02BF, kSat = 0x02C0, kLumEdit = 0x02C1;
constexpr int kRed = 0x02C2, kGreen = 0x02C3, kBlue = 0x02C4;
// ShowFull shows and hides controls by id, from this one up to but not including kDefine. A
// control added to the opened-out part needs an id in that range, and one that must stay visible
// needs an id outside it, as the two grids have.
constexpr int kFirstFullId = 0x02B0;

// 240 divides evenly by 2, 3, 6 and 12, which the sector arithmetic below relies on. Hue is a
// circle, so 240 is the same hue as 0.
constexpr int kHlsMax = 240;
constexpr int kRgbMax = 255;

// The private messages of the colour grid.
constexpr UINT kGridSetColors = WM_USER + 1; // wParam count, lParam COLORREF*
constexpr UINT kGridGetSel = WM_USER + 2;
constexpr UINT kGridSetSel = WM_USER + 3;
constexpr UINT kGridColumns = WM_USER + 4;
constexpr UINT kGridClicked = 0; // WM_COMMAND notifications
constexpr UINT kGridDoubleClicked = 1;

// The spectrum and luminosity bar: wParam hue, lParam MAKELPARAM(sat, lum) sets the marks;
// they notify WM_COMMAND with the code kPicked and ask their parent for the new values with
// kPickerGet (MAKELONG(hue, sat) or lum).
constexpr UINT kPickerSet = WM_USER + 10;
constexpr UINT kPickerGet = WM_USER + 11;
constexpr UINT kPicked = 2;

// Laid out row by row for a grid of 8 columns, which gives 6 rows; the index here is the cell
// number in the grid.
const COLORREF kBasic[48] = {
    RGB(255, 128, 128), RGB(255, 255, 128), RGB(128, 255, 128), RGB(0, 255, 128),
    RGB(128, 255, 255), RGB(0, 128, 255),   RGB(255, 128, 192), RGB(255, 128, 255),
    RGB(255, 0, 0),     RGB(255, 255, 0),   RGB(128, 255, 0),   RGB(0, 255, 64),
    RGB(0, 255, 255),   RGB(0, 128, 192),   RGB(128, 128, 192), RGB(255, 0, 255),
    RGB(128, 64, 64),   RGB(255, 128, 64),  RGB(0, 255, 0),     RGB(0, 128, 128),
    RGB(0, 64, 128),    RGB(128, 128, 255), RGB(128, 0, 64),    RGB(255, 0, 128),
    RGB(128, 0, 0),     RGB(255, 128, 0),   RGB(0, 128, 0),     RGB(0, 128, 64),
    RGB(0, 0, 255),     RGB(0, 0, 160),     RGB(128, 0, 128),   RGB(128, 0, 255),
    RGB(64, 0, 0),      RGB(128, 64, 0),    RGB(0, 64, 0),      RGB(0, 64, 64),
    RGB(0, 0, 128),     RGB(0, 0, 64),      RGB(64, 0, 64),     RGB(64, 0, 128),
    RGB(0, 0, 0),       RGB(128, 128, 0),   RGB(128, 128, 64),  RGB(128, 128, 128),
    RGB(64, 128, 128),  RGB(192, 192, 192), RGB(64, 0, 64),     RGB(255, 255, 255),
};

// ---- Hue, luminosity and saturation (0..240), the platform's colour model ---------------------

struct Hls {
    // The order is hue, luminosity, saturation. The brace initialisers below depend on it, while
    // the picker messages carry saturation before luminosity.
    int h = 0, l = 0, s = 0;
};

// Works in integers, adding half the divisor before each division to round. RGB(255, 128, 0) has
// mx 255 and mn 0, so l = 61455 / 510 = 120 and s = 240; gd is 20 and bd 40, so h = 40 - 20 = 20.
Hls ToHls(COLORREF c) {
    int r = GetRValue(c), g = GetGValue(c), b = GetBValue(c);
    int mx = std::max({r, g, b}), mn = std::min({r, g, b});
    Hls out;
    out.l = ((mx + mn) * kHlsMax + kRgbMax) / (2 * kRgbMax);
    // Greys leave here, black and white among them, so d and both saturation divisors below are
    // above zero.
    if (mx == mn) {
        out.s = 0;
        out.h = 160; // undefined hue: the platform shows 160
        return out;
    }
    int d = mx - mn;
    if (out.l <= kHlsMax / 2)
        out.s = (d * kHlsMax + (mx + mn) / 2) / (mx + mn);
    else
        out.s = (d * kHlsMax + (2 * kRgbMax - mx - mn) / 2) / (2 * kRgbMax - mx - mn);
    // Each distance from the largest channel is scaled to 0..40, one sixth of the circle. The
    // largest channel picks the base hue (red 0, green 80, blue 160) and the other two shift it by
    // at most 40 either way.
    int rd = ((mx - r) * (kHlsMax / 6) + d / 2) / d;
    int gd = ((mx - g) * (kHlsMax / 6) + d / 2) / d;
    int bd = ((mx - b) * (kHlsMax / 6) + d / 2) / d;
    if (r == mx)
        out.h = bd - gd;
    else if (g == mx)
        out.h = kHlsMax / 3 + rd - bd;
    else
        out.h = 2 * kHlsMax / 3 + gd - rd;
    // Reds that lean to blue come out negative: RGB(255, 0, 128) gives 20 - 40 = -20, which wraps
    // to 220.
    if (out.h < 0)
        out.h += kHlsMax;
    if (out.h > kHlsMax)
        out.h -= kHlsMax;
    return out;
}

// Gives one channel's level for a hue, between the low level n1 and the high level n2. It rises
// over 0..39, stays at n2 up to 119, falls over 120..159 and is n1 from there on. Callers pass
// hues shifted by a third of the circle, so values below 0 or above 240 are wrapped first.
int HueToRgb(int n1, int n2, int hue) {
    if (hue < 0)
        hue += kHlsMax;
    if (hue > kHlsMax)
        hue -= kHlsMax;
    if (hue < kHlsMax / 6)
        return n1 + ((n2 - n1) * hue + kHlsMax / 12) / (kHlsMax / 6);
    if (hue < kHlsMax / 2)
        return n2;
    if (hue < kHlsMax * 2 / 3)
        return n1 + ((n2 - n1) * (kHlsMax * 2 / 3 - hue) + kHlsMax / 12) / (kHlsMax / 6);
    return n1;
}

// The inverse of ToHls, but not an exact one: RGB(128, 128, 128) has l = 120, which comes back as
// 127. That is why the dialog keeps its current colour as RGB and derives the other values from
// it.
COLORREF ToRgb(Hls c) {
    if (c.s == 0) {
        int v = c.l * kRgbMax / kHlsMax;
        return RGB(v, v, v);
    }
    // m2 is the level of the strongest channel and m1 that of the weakest, equally far from the
    // luminosity. For h 0, l 120, s 240 they are 240 and 0; the channels are read at hues 80, 0
    // and -80, giving RGB(255, 0, 0).
    int m2 = c.l <= kHlsMax / 2 ? (c.l * (kHlsMax + c.s) + kHlsMax / 2) / kHlsMax
                                : c.l + c.s - (c.l * c.s + kHlsMax / 2) / kHlsMax;
    int m1 = 2 * c.l - m2;
    auto channel = [&](int hue) {
        return std::clamp((HueToRgb(m1, m2, hue) * kRgbMax + kHlsMax / 2) / kHlsMax, 0, 255);
    };
    return RGB(channel(c.h + kHlsMax / 3), channel(c.h), channel(c.h - kHlsMax / 3));
}

// ---- The colour grid control ---------------------------------------------------------------

class ColorGrid : public platform::ui::WindowObject {
public:
    LRESULT Proc(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam) override;

private:
    RECT Cell(int i) const;
    int HitCell(POINT p) const;
    void Select(int i, bool notify, UINT code = kGridClicked);
    // The grid's own copy, filled by kGridSetColors. A change to the sender's array shows only
    // after the message is sent again.
    std::vector<COLORREF> m_colors;
    int m_columns = 8;
    // The marked cell, or -1 when none is marked.
    int m_sel = -1;
};

RECT ColorGrid::Cell(int i) const {
    RECT r;
    GetClientRect(m_hwnd, &r);
    // Rounds up, so a part-filled last row still gets its height; at least one row, so an empty
    // grid does not divide by zero.
    int rows = std::max(1, (static_cast<int>(m_colors.size()) + m_columns - 1) / m_columns);
    // Whole-pixel cells: with 8 columns, a width of 283 gives cells of 35 and leaves 3 pixels at
    // the right that belong to no cell.
    int cw = r.right / m_columns, ch = r.bottom / rows;
    int col = i % m_columns, row = i / m_columns;
    return RECT{col * cw, row * ch, col * cw + cw, row * ch + ch};
}

// Returns -1 between the last cell and the edge, which Select ignores.
int ColorGrid::HitCell(POINT p) const {
    for (int i = 0; i < static_cast<int>(m_colors.size()); ++i) {
        RECT c = Cell(i);
        if (PtInRect(&c, p))
            return i;
    }
    return -1;
}

void ColorGrid::Select(int i, bool notify, UINT code) {
    if (i < 0 || i >= static_cast<int>(m_colors.size()))
        return;
    m_sel = i;
    InvalidateRect(m_hwnd, nullptr, FALSE);
    // The parent is told after m_sel is set and by a synchronous send, so it can ask for the
    // selection with kGridGetSel inside its handler.
    if (notify)
        if (HWND parent = GetParent(m_hwnd))
            SendMessageA(parent, WM_COMMAND, MAKEWPARAM(GetDlgCtrlID(m_hwnd), code),
                         reinterpret_cast<LPARAM>(m_hwnd));
}

LRESULT ColorGrid::Proc(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam) {
    switch (msg) {
    case kGridSetColors: {
        auto* colors = reinterpret_cast<const COLORREF*>(lParam);
        m_colors.assign(colors, colors + wParam);
        InvalidateRect(hwnd, nullptr, FALSE);
        return 0;
    }
    case kGridColumns:
        m_columns = std::max(1, static_cast<int>(wParam));
        return 0;
    case kGridGetSel:
        return m_sel;
    case kGridSetSel:
        // Narrowing to 32 bits turns a WPARAM of -1 back into -1, which clears the mark. The
        // parent is not notified, so it can set the mark from its own handlers without a loop.
        m_sel = static_cast<int>(static_cast<int32_t>(wParam));
        InvalidateRect(hwnd, nullptr, FALSE);
        return 0;
    case WM_GETDLGCODE:
        // Keeps the dialog manager from using the arrow keys to move between controls.
        return DLGC_WANTARROWS;
    case WM_LBUTTONDOWN:
    case WM_LBUTTONDBLCLK: {
        // The focus comes first, as WM_SETFOCUS marks cell 0 when nothing is marked; the cell that
        // was hit then replaces it.
        SetFocus(hwnd);
        int i = HitCell(POINT{GET_X_LPARAM(lParam), GET_Y_LPARAM(lParam)});
        Select(i, true, msg == WM_LBUTTONDBLCLK ? kGridDoubleClicked : kGridClicked);
        return 0;
    }
    case WM_KEYDOWN: {
        int n = static_cast<int>(m_colors.size());
        int i = m_sel < 0 ? 0 : m_sel;
        switch (wParam) {
        case VK_LEFT:
            // Left and Right wrap within the row: from cell 8, the start of the second row of 8,
            // Left goes to 15.
            i = i % m_columns == 0 ? i + m_columns - 1 : i - 1;
            break;
        case VK_RIGHT:
            i = i % m_columns == m_columns - 1 ? i - m_columns + 1 : i + 1;
            break;
        case VK_UP:
            // Up and Down wrap within the column: with 48 colours, Up from cell 3 goes to 3 + 48 -
            // 8 = 43, and Down from 43 returns to 43 % 8 = 3.
            i = i - m_columns < 0 ? i + n - m_columns : i - m_columns;
            break;
        case VK_DOWN:
            i = i + m_columns >= n ? i % m_columns : i + m_columns;
            break;
        default:
            return 0;
        }
        // The clamp matters when the last row is not full and a step lands beyond the last colour.
        Select(std::clamp(i, 0, n - 1), true);
        return 0;
    }
    case WM_SETFOCUS:
        // Gives the arrow keys a visible starting point. The parent is not told, so the dialog's
        // colour does not change just because the focus arrived.
        if (m_sel < 0)
            m_sel = 0;
        InvalidateRect(hwnd, nullptr, FALSE);
        platform::ui::NoteFocusInDialog(hwnd);
        return 0;
    case WM_KILLFOCUS:
        InvalidateRect(hwnd, nullptr, FALSE);
        return 0;
    case WM_ERASEBKGND:
        // WM_PAINT covers the whole client area itself, so erasing first would only add flicker.
        return 1;
    case WM_PAINT: {
        platform::ui::paint::PaintDC dc(hwnd);
        if (!dc)
            return 0;
        RECT r;
        GetClientRect(hwnd, &r);
        platform::ui::paint::FillSys(dc, r, COLOR_BTNFACE);
        bool focused = GetFocus() == hwnd;
        for (int i = 0; i < static_cast<int>(m_colors.size()); ++i) {
            RECT c = Cell(i);
            RECT swatch = c;
            // The inset of 3 leaves a ring around the swatch for the two outlines of the
            // selection, at 1 and 2 pixels, and for the focus rectangle on the cell's edge.
            InflateRect(&swatch, -3, -3);
            if (i == m_sel) {
                RECT frame = c;
                InflateRect(&frame, -1, -1);
                platform::ui::paint::Outline(dc, frame, RGB(0, 0, 0));
                InflateRect(&frame, -1, -1);
                platform::ui::paint::Outline(dc, frame, RGB(0, 0, 0));
            }
            RECT e = swatch;
            // BF_ADJUST shrinks e to the inside of the edge, so the fill does not paint over it.
            DrawEdge(dc, &e, EDGE_SUNKEN, BF_RECT | BF_ADJUST);
            platform::ui::paint::Fill(dc, e, m_colors[static_cast<size_t>(i)]);
            if (i == m_sel && focused) {
                RECT f = c;
                SetTextColor(dc, RGB(0, 0, 0));
                SetBkColor(dc, RGB(255, 255, 255));
                DrawFocusRect(dc, &f);
            }
        }
        return 0;
    }
    }
    return DefWindowProcA(hwnd, msg, wParam, lParam);
}

// ---- The hue and saturation field, and the luminosity bar -------------------------------------

class ColorPicker : public platform::ui::WindowObject {
public:
    LRESULT Proc(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam) override;

private:
    // One class serves both controls and the control id decides which it is, so an instance with
    // another id behaves as the luminosity bar.
    bool Spectrum() const { return GetDlgCtrlID(m_hwnd) == kSpectrum; }
    RECT Field() const;
    void Pick(POINT p);
    // Each instance holds all three values, because the bar needs hue and saturation to draw its
    // colours. The dialog keeps the two instances in step with kPickerSet.
    int m_hue = 0, m_sat = 0, m_lum = 120;
    bool m_dragging = false;
};

RECT ColorPicker::Field() const {
    RECT r;
    GetClientRect(m_hwnd, &r);
    if (!Spectrum())
        r.right = std::max(r.left, r.right - 8); // room for the arrow mark
    return r;
}

// Turns a point into values and tells the parent, on the press and on each move of a drag.
// Clamping lets a drag outside the field continue along its edge.
void ColorPicker::Pick(POINT p) {
    RECT f = Field();
    InflateRect(&f, -1, -1);
    // The largest offset, not the width, is the divisor, so both ends can be reached: with w =
    // 200, x = 200 gives hue 239 and x = 100 gives 119. The minimum of 1 keeps a tiny control from
    // dividing by zero.
    int w = std::max(1, static_cast<int>(f.right - f.left - 1));
    int h = std::max(1, static_cast<int>(f.bottom - f.top - 1));
    int x = std::clamp<int>(p.x - f.left, 0, w);
    int y = std::clamp<int>(p.y - f.top, 0, h);
    if (Spectrum()) {
        // Hue stops at 239, since 240 would repeat the red of 0. Saturation and luminosity run
        // from 240 at the top to 0 at the bottom.
        m_hue = x * (kHlsMax - 1) / w;
        m_sat = kHlsMax - y * kHlsMax / h;
    } else {
        m_lum = kHlsMax - y * kHlsMax / h;
    }
    InvalidateRect(m_hwnd, nullptr, FALSE);
    if (HWND parent = GetParent(m_hwnd))
        SendMessageA(parent, WM_COMMAND, MAKEWPARAM(GetDlgCtrlID(m_hwnd), kPicked),
                     reinterpret_cast<LPARAM>(m_hwnd));
}

LRESULT ColorPicker::Proc(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam) {
    switch (msg) {
    // Sets the marks without notifying, so the dialog can answer a kPicked by sending the values
    // back without starting a loop.
    case kPickerSet:
        m_hue = static_cast<int>(wParam);
        m_sat = LOWORD(lParam);
        m_lum = HIWORD(lParam);
        InvalidateRect(hwnd, nullptr, FALSE);
        return 0;
    case kPickerGet:
        return Spectrum() ? MAKELONG(m_hue, m_sat) : m_lum;
    case WM_LBUTTONDOWN:
        SetCapture(hwnd);
        m_dragging = true;
        Pick(POINT{GET_X_LPARAM(lParam), GET_Y_LPARAM(lParam)});
        return 0;
    case WM_MOUSEMOVE:
        if (m_dragging)
            Pick(POINT{GET_X_LPARAM(lParam), GET_Y_LPARAM(lParam)});
        return 0;
    case WM_LBUTTONUP:
        if (m_dragging) {
            // Cleared before the capture is released, so the drag is over by the time
            // WM_CAPTURECHANGED arrives.
            m_dragging = false;
            ReleaseCapture();
        }
        return 0;
    case WM_CAPTURECHANGED:
        m_dragging = false;
        return 0;
    case WM_ERASEBKGND:
        return 1;
    case WM_PAINT: {
        platform::ui::paint::PaintDC dc(hwnd);
        if (!dc)
            return 0;
        RECT client;
        GetClientRect(hwnd, &client);
        platform::ui::paint::FillSys(dc, client, COLOR_BTNFACE);
        RECT f = Field();
        RECT inner = f;
        DrawEdge(dc, &inner, EDGE_SUNKEN, BF_RECT | BF_ADJUST);
        int w = inner.right - inner.left, h = inner.bottom - inner.top;
        if (Spectrum()) {
            // Hue across, saturation up, at middle luminosity, in bands to keep it quick.
            for (int y = 0; y < h; y += 2)
                for (int x = 0; x < w; x += 2) {
                    // Luminosity is fixed at 120, where hues are at their purest; the field
                    // therefore looks the same whatever luminosity is chosen. Blocks are 2 by 2
                    // pixels, cut at the right and bottom when the size is odd.
                    Hls c{x * (kHlsMax - 1) / std::max(1, w - 1), kHlsMax / 2,
                          kHlsMax - y * kHlsMax / std::max(1, h - 1)};
                    platform::ui::paint::Fill(dc,
                                              RECT{inner.left + x, inner.top + y,
                                                   std::min<LONG>(inner.left + x + 2, inner.right),
                                                   std::min<LONG>(inner.top + y + 2, inner.bottom)},
                                              ToRgb(c));
                }
            // The cross on the chosen hue and saturation.
            int cx = inner.left + m_hue * (w - 1) / (kHlsMax - 1);
            // Undoes the mapping of Pick: saturation 240 is the top row and 0 the bottom one. With
            // h = 117, a saturation of 120 lands at 120 * 116 / 240 = 58.
            int cy = inner.top + (kHlsMax - m_sat) * (h - 1) / kHlsMax;
            COLORREF black = RGB(0, 0, 0);
            auto S = [](int v) { return platform::ScaleForDpi(v); };
            // Four separate arms leave the middle open, so the chosen colour stays visible inside
            // the cross.
            platform::ui::paint::Fill(dc, RECT{cx - S(9), cy - S(1), cx - S(3), cy + S(2)}, black);
            platform::ui::paint::Fill(dc, RECT{cx + S(4), cy - S(1), cx + S(10), cy + S(2)}, black);
            platform::ui::paint::Fill(dc, RECT{cx - S(1), cy - S(9), cx + S(2), cy - S(3)}, black);
            platform::ui::paint::Fill(dc, RECT{cx - S(1), cy + S(4), cx + S(2), cy + S(10)}, black);
        } else {
            for (int y = 0; y < h; ++y) {
                // Hue and saturation stay fixed while luminosity falls from 240 to 0 down the bar,
                // so the bar changes with each pick in the field.
                Hls c{m_hue, kHlsMax - y * kHlsMax / std::max(1, h - 1), m_sat};
                platform::ui::paint::HLine(dc, inner.left, inner.right, inner.top + y, ToRgb(c));
            }
            int ay = inner.top + (kHlsMax - m_lum) * (h - 1) / kHlsMax;
            // The arrow lies in the strip that Field keeps free at the right, centred on the row
            // of the current luminosity.
            platform::ui::paint::Arrow(dc, RECT{f.right + 1, ay - 4, client.right, ay + 5},
                                       platform::ui::paint::Direction::Left, 4, RGB(0, 0, 0));
        }
        return 0;
    }
    }
    return DefWindowProcA(hwnd, msg, wParam, lParam);
}

// ---- The dialog ----------------------------------------------------------------------------

struct ColorDialogState {
    // The caller's structure. Results are written to it on OK alone, so Cancel leaves it as it
    // was.
    CHOOSECOLORA* cc = nullptr;
    // The colour being edited, as RGB. The fields, marks and preview are brought into line with it
    // after each change.
    COLORREF current = 0;
    // A working copy of the custom colours; it goes back to the caller on OK.
    COLORREF custom[16] = {};
    bool full = false;
    // Set while the program itself fills the number fields. Their EN_CHANGE arrives during
    // SetDlgItemInt and would otherwise be handled as typing.
    bool updating = false;
    // The custom cell that the next Add overwrites, 0 to 15.
    int customNext = 0;
};

// Null until WM_INITDIALOG has stored the pointer, so earlier messages must be turned away.
ColorDialogState* StateOf(HWND hwnd) {
    return reinterpret_cast<ColorDialogState*>(GetWindowLongA(hwnd, DWL_USER));
}

void ShowFull(HWND hwnd, ColorDialogState& s, bool full) {
    s.full = full;
    for (HWND c : platform::ui::DialogControls(hwnd)) {
        int id = GetDlgCtrlID(c);
        if (id >= kFirstFullId && id < kDefine)
            ShowWindow(c, full ? SW_SHOW : SW_HIDE);
    }
    // Opened out, the dialog is as wide as its template; otherwise only the left part shows.
    RECT r{0, 0, full ? 300 : 148, 184};
    // Converts dialog units to client pixels; AdjustWindowRectEx then adds the border and caption,
    // as SetWindowPos takes the outer size. The top left corner stays put, so opening out grows
    // the dialog to the right.
    MapDialogRect(hwnd, &r);
    RECT wr{0, 0, r.right, r.bottom};
    AdjustWindowRectEx(&wr, static_cast<DWORD>(GetWindowLongA(hwnd, GWL_STYLE)), FALSE,
                       static_cast<DWORD>(GetWindowLongA(hwnd, GWL_EXSTYLE)));
    SetWindowPos(hwnd, nullptr, 0, 0, wr.right - wr.left, wr.bottom - wr.top,
                 SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE);
    // Opening out is one-way: once full, the button is disabled, as it is from the start when the
    // caller forbids opening.
    EnableWindow(GetDlgItem(hwnd, kDefine), !full && !(s.cc->Flags & CC_PREVENTFULLOPEN));
}

// Brings the controls into line with s.current. With fromFields the number fields are left alone,
// since rewriting the one being typed in would disturb the user's text and caret.
void ShowCurrent(HWND hwnd, ColorDialogState& s, bool fromFields = false) {
    s.updating = true;
    Hls hls = ToHls(s.current);
    if (!fromFields) {
        SetDlgItemInt(hwnd, kHue, static_cast<UINT>(hls.h), FALSE);
        SetDlgItemInt(hwnd, kSat, static_cast<UINT>(hls.s), FALSE);
        SetDlgItemInt(hwnd, kLumEdit, static_cast<UINT>(hls.l), FALSE);
        SetDlgItemInt(hwnd, kRed, GetRValue(s.current), FALSE);
        SetDlgItemInt(hwnd, kGreen, GetGValue(s.current), FALSE);
        SetDlgItemInt(hwnd, kBlue, GetBValue(s.current), FALSE);
    }
    for (int id : {kSpectrum, kLum})
        SendDlgItemMessageA(hwnd, id, kPickerSet, static_cast<WPARAM>(hls.h),
                            MAKELPARAM(hls.s, hls.l));
    InvalidateRect(GetDlgItem(hwnd, kPreview), nullptr, FALSE);
    s.updating = false;
}

// Marks the current colour in at most one grid, the basic one first, and clears the other by
// sending -1. The first match wins: RGB(64, 0, 64) sits at 38 and 46, so 38 is marked.
void SelectMatching(HWND hwnd, ColorDialogState& s) {
    int basic = -1, custom = -1;
    for (int i = 0; i < 48; ++i)
        if (kBasic[i] == s.current) {
            basic = i;
            break;
        }
    if (basic < 0)
        for (int i = 0; i < 16; ++i)
            if (s.custom[i] == s.current) {
                custom = i;
                break;
            }
    SendDlgItemMessageA(hwnd, kBasicGrid, kGridSetSel, static_cast<WPARAM>(basic), 0);
    SendDlgItemMessageA(hwnd, kCustomGrid, kGridSetSel, static_cast<WPARAM>(custom), 0);
}

void Init(HWND hwnd, ColorDialogState& s) {
    CHOOSECOLORA& cc = *s.cc;
    if (cc.lpCustColors)
        std::copy(cc.lpCustColors, cc.lpCustColors + 16, s.custom);
    else
        std::fill(std::begin(s.custom), std::end(s.custom), RGB(255, 255, 255));
    // The mask drops the top byte, which would keep the colour from equalling the table entries in
    // SelectMatching.
    s.current = (cc.Flags & CC_RGBINIT) ? (cc.rgbResult & 0xFFFFFF) : RGB(0, 0, 0);
    SendDlgItemMessageA(hwnd, kBasicGrid, kGridSetColors, 48, reinterpret_cast<LPARAM>(kBasic));
    SendDlgItemMessageA(hwnd, kCustomGrid, kGridSetColors, 16, reinterpret_cast<LPARAM>(s.custom));
    SelectMatching(hwnd, s);
    // Three digits are enough for 240 and 255; larger entries such as 999 are capped in
    // FieldsChanged.
    for (int id : {kHue, kSat, kLumEdit, kRed, kGreen, kBlue})
        SendDlgItemMessageA(hwnd, id, EM_LIMITTEXT, 3, 0);
    if (!(cc.Flags & CC_SHOWHELP))
        ShowWindow(GetDlgItem(hwnd, pshHelp), SW_HIDE);
    // CC_PREVENTFULLOPEN wins when both flags are set.
    ShowFull(hwnd, s, (cc.Flags & CC_FULLOPEN) && !(cc.Flags & CC_PREVENTFULLOPEN));
    ShowCurrent(hwnd, s);
    // Centred as it first shows.
    RECT wr;
    // Measured after ShowFull has set the size, so the part that is really shown gets centred.
    GetWindowRect(hwnd, &wr);
    const POINT at = platform::CentredOn(platform::MonitorRectForOwner(GetWindow(hwnd, GW_OWNER)),
                                         SIZE{wr.right - wr.left, wr.bottom - wr.top});
    SetWindowPos(hwnd, nullptr, at.x, at.y, 0, 0, SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
}

void FieldsChanged(HWND hwnd, ColorDialogState& s, int id) {
    BOOL ok = FALSE;
    int v = static_cast<int>(GetDlgItemInt(hwnd, id, &ok, FALSE));
    // An empty field, as when the user clears it to type a new number, leaves the colour
    // unchanged.
    if (!ok)
        return;
    bool rgb = id == kRed || id == kGreen || id == kBlue;
    if (rgb) {
        // An entry of 300 counts as 255, though the field goes on showing 300 because the typed
        // kind is not rewritten.
        v = std::min(v, 255);
        int r = id == kRed ? v : GetRValue(s.current);
        int g = id == kGreen ? v : GetGValue(s.current);
        int b = id == kBlue ? v : GetBValue(s.current);
        s.current = RGB(r, g, b);
    } else {
        Hls hls = ToHls(s.current);
        BOOL a, b2, c;
        // The three values come from the fields, not from the current colour: a grey has no hue of
        // its own, so a hue typed while saturation is 0 would be lost. A field without a number
        // reads as 0.
        hls.h = std::min(static_cast<int>(GetDlgItemInt(hwnd, kHue, &a, FALSE)), kHlsMax - 1);
        hls.s = std::min(static_cast<int>(GetDlgItemInt(hwnd, kSat, &b2, FALSE)), kHlsMax);
        hls.l = std::min(static_cast<int>(GetDlgItemInt(hwnd, kLumEdit, &c, FALSE)), kHlsMax);
        s.current = ToRgb(hls);
    }
    SelectMatching(hwnd, s);
    ShowCurrent(hwnd, s, true);
    // Keep the other kind of fields in step.
    s.updating = true;
    // Only the other kind is rewritten: typing red updates hue, saturation and luminosity, and
    // typing hue updates red, green and blue.
    if (rgb) {
        Hls hls = ToHls(s.current);
        SetDlgItemInt(hwnd, kHue, static_cast<UINT>(hls.h), FALSE);
        SetDlgItemInt(hwnd, kSat, static_cast<UINT>(hls.s), FALSE);
        SetDlgItemInt(hwnd, kLumEdit, static_cast<UINT>(hls.l), FALSE);
    } else {
        SetDlgItemInt(hwnd, kRed, GetRValue(s.current), FALSE);
        SetDlgItemInt(hwnd, kGreen, GetGValue(s.current), FALSE);
        SetDlgItemInt(hwnd, kBlue, GetBValue(s.current), FALSE);
    }
    s.updating = false;
}

INT_PTR CALLBACK ColorDialogProc(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam) {
    ColorDialogState* s = StateOf(hwnd);
    if (msg == WM_INITDIALOG) {
        s = reinterpret_cast<ColorDialogState*>(lParam);
        // Stored before Init, because filling the fields there sends WM_COMMAND back to this
        // procedure, which needs the state and its updating flag.
        SetWindowLongA(hwnd, DWL_USER, lParam);
        Init(hwnd, *s);
        // The hook gets the caller's structure in lParam, not the private state, and runs once the
        // controls are filled.
        if (s->cc->Flags & CC_ENABLEHOOK)
            platform::ui::CallHook(s->cc->lpfnHook, hwnd, msg, wParam,
                                   reinterpret_cast<LPARAM>(s->cc));
        SetFocus(GetDlgItem(hwnd, kBasicGrid));
        // FALSE because the focus has been set here; TRUE would let the dialog manager choose a
        // control itself.
        return FALSE;
    }
    if (!s)
        return FALSE;
    // A non-zero answer from the hook ends the handling of the message here.
    if ((s->cc->Flags & CC_ENABLEHOOK) &&
        platform::ui::CallHook(s->cc->lpfnHook, hwnd, msg, wParam, lParam))
        return TRUE;
    switch (msg) {
    case WM_DRAWITEM: {
        auto* dis = reinterpret_cast<DRAWITEMSTRUCT*>(lParam);
        if (dis->CtlID != kPreview)
            return FALSE;
        RECT r = dis->rcItem;
        RECT e = r;
        DrawEdge(dis->hDC, &e, EDGE_SUNKEN, BF_RECT | BF_ADJUST);
        platform::ui::paint::Fill(dis->hDC, e, s->current);
        return TRUE;
    }
    case WM_COMMAND: {
        int id = LOWORD(wParam);
        int code = HIWORD(wParam);
        switch (id) {
        case kBasicGrid:
        case kCustomGrid: {
            int sel = static_cast<int>(SendDlgItemMessageA(hwnd, id, kGridGetSel, 0, 0));
            if (sel < 0)
                return TRUE;
            s->current = id == kBasicGrid ? kBasic[sel] : s->custom[sel];
            // Choosing a custom cell also makes it the one that the next Add replaces.
            if (id == kCustomGrid)
                s->customNext = sel;
            // Clears the mark in the other grid, so that just the grid last used shows a choice.
            SendDlgItemMessageA(hwnd, id == kBasicGrid ? kCustomGrid : kBasicGrid, kGridSetSel,
                                static_cast<WPARAM>(-1), 0);
            ShowCurrent(hwnd, *s);
            // Posted, not sent, so the grid's mouse handler has returned before the dialog starts
            // to close.
            if (code == kGridDoubleClicked)
                PostMessageA(hwnd, WM_COMMAND, IDOK, 0);
            return TRUE;
        }
        case kDefine:
            ShowFull(hwnd, *s, true);
            // ShowFull has just disabled the button that had the focus, so the focus moves to the
            // first new field.
            SetFocus(GetDlgItem(hwnd, kHue));
            return TRUE;
        case kSpectrum:
        case kLum: {
            if (code != kPicked)
                return TRUE;
            LRESULT hs = SendDlgItemMessageA(hwnd, kSpectrum, kPickerGet, 0, 0);
            // Hue and saturation come from the field and luminosity from the bar; saturation goes
            // last to fit the member order of Hls.
            Hls hls{LOWORD(hs), static_cast<int>(SendDlgItemMessageA(hwnd, kLum, kPickerGet, 0, 0)),
                    HIWORD(hs)};
            s->current = ToRgb(hls);
            SelectMatching(hwnd, *s);
            // The fields and marks are set from the picked values, not through ShowCurrent, which
            // would derive them from the colour again. At luminosity 0 each pick is black, which
            // converts back to hue 160 and saturation 0, and the cross would jump away from the
            // pointer.
            s->updating = true;
            SetDlgItemInt(hwnd, kHue, static_cast<UINT>(hls.h), FALSE);
            SetDlgItemInt(hwnd, kSat, static_cast<UINT>(hls.s), FALSE);
            SetDlgItemInt(hwnd, kLumEdit, static_cast<UINT>(hls.l), FALSE);
            SetDlgItemInt(hwnd, kRed, GetRValue(s->current), FALSE);
            SetDlgItemInt(hwnd, kGreen, GetGValue(s->current), FALSE);
            SetDlgItemInt(hwnd, kBlue, GetBValue(s->current), FALSE);
            s->updating = false;
            for (int p : {kSpectrum, kLum})
                SendDlgItemMessageA(hwnd, p, kPickerSet, static_cast<WPARAM>(hls.h),
                                    MAKELPARAM(hls.s, hls.l));
            InvalidateRect(GetDlgItem(hwnd, kPreview), nullptr, FALSE);
            return TRUE;
        }
        case kHue:
        case kSat:
        case kLumEdit:
        case kRed:
        case kGreen:
        case kBlue:
            if (code == EN_CHANGE && !s->updating)
                FieldsChanged(hwnd, *s, id);
            return TRUE;
        case kAdd:
            s->custom[s->customNext] = s->current;
            // The grid draws from its own copy, so the whole array is sent again after the change.
            SendDlgItemMessageA(hwnd, kCustomGrid, kGridSetColors, 16,
                                reinterpret_cast<LPARAM>(s->custom));
            SendDlgItemMessageA(hwnd, kCustomGrid, kGridSetSel, static_cast<WPARAM>(s->customNext),
                                0);
            SendDlgItemMessageA(hwnd, kBasicGrid, kGridSetSel, static_cast<WPARAM>(-1), 0);
            // Repeated additions fill the cells in turn and start over after the last: (15 + 1) %
            // 16 = 0.
            s->customNext = (s->customNext + 1) % 16;
            return TRUE;
        case IDOK:
            s->cc->rgbResult = s->current;
            if (s->cc->lpCustColors)
                std::copy(std::begin(s->custom), std::end(s->custom), s->cc->lpCustColors);
            platform::ui::SetCommDlgError(0);
            EndDialog(hwnd, IDOK);
            return TRUE;
        case IDCANCEL:
            // With the error at 0, a caller can tell Cancel from a failure, which also returns
            // FALSE.
            platform::ui::SetCommDlgError(0);
            EndDialog(hwnd, IDCANCEL);
            return TRUE;
        case pshHelp:
            platform::ui::SendCommonHelp(hwnd, s->cc->hwndOwner, reinterpret_cast<LPARAM>(s->cc));
            return TRUE;
        }
        return FALSE;
    }
    }
    return FALSE;
}

} // namespace

namespace platform::ui {
// Must run before ChooseColorA, whose template names both classes. The second registration reuses
// wc and changes just the procedure, cursor and name.
void RegisterColorClasses() {
    WNDCLASSA wc{};
    // CS_DBLCLKS lets the grid receive the double click that chooses a colour and closes the
    // dialog.
    wc.style = CS_DBLCLKS | CS_GLOBALCLASS;
    wc.lpfnWndProc = WindowObjects::ProcOf<ColorGrid>;
    wc.hCursor = LoadCursorA(nullptr, IDC_ARROW);
    wc.lpszClassName = "OrvaneColorGrid";
    RegisterSystemClass(wc);
    wc.lpfnWndProc = WindowObjects::ProcOf<ColorPicker>;
    wc.hCursor = LoadCursorA(nullptr, IDC_CROSS);
    wc.lpszClassName = "OrvaneColorPicker";
    RegisterSystemClass(wc);
}
} // namespace platform::ui

BOOL ChooseColorA(LPCHOOSECOLORA cc) {
    platform::ui::SetCommDlgError(0);
    // A smaller structure lacks members that are read later; a larger one is accepted.
    if (!cc || cc->lStructSize < sizeof(CHOOSECOLORA)) {
        platform::ui::SetCommDlgError(CDERR_STRUCTSIZE);
        return FALSE;
    }
    // Lives on the stack while the dialog holds a pointer to it, so RunCommonDialog must not
    // return before the dialog has ended.
    ColorDialogState state;
    state.cc = cc;
    // In dialog units. Controls at x 152 and beyond belong to the opened-out part and carry ids in
    // the range ShowFull switches; the two grid labels use -1, so they stay visible.
    static const DialogItemTemplate kItems[] = {
        dlg::LText("&Basic colors:", -1, 4, 4, 140, 9),
        dlg::Control("", kBasicGrid, "OrvaneColorGrid", WS_VISIBLE | WS_TABSTOP | WS_GROUP, 4, 14,
                     140, 86),
        dlg::LText("&Custom colors:", -1, 4, 106, 140, 9),
        dlg::Control("", kCustomGrid, "OrvaneColorGrid", WS_VISIBLE | WS_TABSTOP | WS_GROUP, 4, 116,
                     140, 28),
        dlg::PushButton("&Define Custom Colors >>", kDefine, 4, 150, 140, 14, WS_GROUP),
        dlg::DefPushButton("OK", IDOK, 4, 166, 44, 14, WS_GROUP),
        dlg::PushButton("Cancel", IDCANCEL, 52, 166, 44, 14),
        dlg::PushButton("&Help", pshHelp, 100, 166, 44, 14),
        dlg::Control("", kSpectrum, "OrvaneColorPicker", WS_VISIBLE, 152, 4, 118, 116, 0),
        dlg::Control("", kLum, "OrvaneColorPicker", WS_VISIBLE, 280, 4, 16, 116, 0),
        dlg::Control("", kPreview, "static", SS_OWNERDRAW | WS_VISIBLE, 152, 124, 40, 26),
        dlg::LText("Color|Sol&id", 0x02B0, 152, 151, 40, 9),
        dlg::RText("Hu&e:", 0x02B1, 194, 126, 20, 9),
        dlg::EditText(kHue, 216, 124, 18, 12, WS_GROUP),
        dlg::RText("&Sat:", 0x02B2, 194, 140, 20, 9),
        dlg::EditText(kSat, 216, 138, 18, 12, WS_GROUP),
        dlg::RText("&Lum:", 0x02B3, 194, 154, 20, 9),
        dlg::EditText(kLumEdit, 216, 152, 18, 12, WS_GROUP),
        dlg::RText("&Red:", 0x02B4, 240, 126, 26, 9),
        dlg::EditText(kRed, 268, 124, 18, 12, WS_GROUP),
        dlg::RText("&Green:", 0x02B5, 240, 140, 26, 9),
        dlg::EditText(kGreen, 268, 138, 18, 12, WS_GROUP),
        dlg::RText("Bl&ue:", 0x02B6, 240, 154, 26, 9),
        dlg::EditText(kBlue, 268, 152, 18, 12, WS_GROUP),
        dlg::PushButton("&Add to Custom Colors", kAdd, 152, 166, 142, 14, WS_GROUP),
    };
    return platform::ui::RunCommonDialog(
        "Color", 300, 184, kItems, static_cast<int>(std::size(kItems)), DS_CENTER, cc->hwndOwner,
        ColorDialogProc, reinterpret_cast<LPARAM>(&state));
}
