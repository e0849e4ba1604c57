/*
 * Shows a row of tabs above an empty framed body and tells the parent when the user picks another
 * tab. The tab list and the index of the selected tab drive everything. TabRects works out the tab
 * rectangles anew on each call, and clicks, TCM_GETITEMRECT and painting all use them, so they
 * agree. Clicks and arrow keys pass through UserSelect, which lets the parent refuse, while
 * TCM_SETCURSEL changes the selection without any notice. Filling the body is left to the parent,
 * which can learn the usable area from TCM_ADJUSTRECT.
 */
#include "platform/ui/TabControl.h"

#include <algorithm>

#include "platform/core/DisplayDensity.h"
#include "platform/core/Platform.h"
#include "platform/ui/Paint3d.h"

namespace platform::ui {

namespace {
constexpr int kLift = 2; // the selected tab stands this much higher and wider
}

// TabRects, TCM_ADJUSTRECT and Paint all take the height from here, which keeps the tabs and the
// body aligned when the font changes.
int TabControl::RowHeight() const {
    return paint::FontHeight(Font()) + platform::ScaleForDpi(7);
}

// Places the tabs side by side from left to right. With no scaling, labels 20 and 60 wide become
// tabs of 40 (the minimum) and 72, covering x from 2 to 42 and from 42 to 114.
std::vector<RECT> TabControl::TabRects() const {
    std::vector<RECT> rects;
    // A memory DC is enough to measure text, so this also works outside WM_PAINT.
    HDC dc = CreateCompatibleDC(nullptr);
    {
        // The inner block ends the font selection before the DC is deleted.
        paint::ScopedSelect font(dc, Font());
        // The space on the left and above is for the selected tab, which grows by kLift in both
        // directions.
        int x = kLift;
        int h = RowHeight();
        for (const Tab& t : m_tabs) {
            int w = std::max(paint::LabelWidth(dc, t.text.c_str()) + platform::ScaleForDpi(12),
                             platform::ScaleForDpi(40));
            rects.push_back(RECT{x, kLift, x + w, kLift + h});
            x += w;
        }
    }
    DeleteDC(dc);
    return rects;
}

LRESULT TabControl::NotifyParent(int code) {
    // The header lives on the stack, which is enough because SendMessageA returns only after the
    // parent has handled it. Without a parent the result is 0, which UserSelect takes as consent.
    NMHDR n{m_hwnd, static_cast<UINT_PTR>(Id()), code};
    HWND parent = GetParent(m_hwnd);
    return parent ? SendMessageA(parent, WM_NOTIFY, static_cast<WPARAM>(Id()),
                                 reinterpret_cast<LPARAM>(&n))
                  : 0;
}

void TabControl::UserSelect(int index) {
    // The arrow keys pass m_cur - 1 or m_cur + 1 unchecked, so this test is what stops them at
    // both ends.
    if (index < 0 || index >= static_cast<int>(m_tabs.size()) || index == m_cur)
        return;
    // The parent may destroy the control during TCN_SELCHANGING. A local copy of the handle lets
    // the next test run without touching a member.
    HWND hwnd = m_hwnd;
    if (NotifyParent(TCN_SELCHANGING) || !IsWindow(hwnd))
        return;
    m_cur = index;
    // The repaint is requested before TCN_SELCHANGE, so nothing here uses the control after the
    // parent's handler has run.
    InvalidateRect(hwnd, nullptr, FALSE);
    NotifyParent(TCN_SELCHANGE);
}

LRESULT TabControl::Proc(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam) {
    LRESULT result;
    if (CommonMessage(msg, wParam, lParam, &result))
        return result;
    switch (msg) {
    case WM_GETDLGCODE:
        return DLGC_WANTARROWS;
    case TCM_GETITEMCOUNT:
        return static_cast<LRESULT>(m_tabs.size());
    case TCM_INSERTITEMA: {
        auto* item = reinterpret_cast<const TCITEMA*>(lParam);
        if (!item)
            return -1;
        Tab t;
        if ((item->mask & TCIF_TEXT) && item->pszText)
            t.text = item->pszText;
        if (item->mask & TCIF_PARAM)
            t.param = item->lParam;
        // An index past the end appends: with 3 tabs, index 99 becomes 3. A negative one becomes
        // 0.
        int at = std::clamp(static_cast<int>(wParam), 0, static_cast<int>(m_tabs.size()));
        m_tabs.insert(m_tabs.begin() + at, t);
        // Inserting at or before the selected tab moves its index along, so the same tab stays
        // selected: selection 1 becomes 2 after an insert at 0.
        if (m_cur >= at)
            ++m_cur;
        // The first tab put into an empty control becomes the selected one, with no notice to the
        // parent.
        if (m_cur < 0)
            m_cur = 0;
        InvalidateRect(hwnd, nullptr, FALSE);
        return at;
    }
    case TCM_DELETEITEM: {
        int i = static_cast<int>(wParam);
        if (i < 0 || i >= static_cast<int>(m_tabs.size()))
            return FALSE;
        m_tabs.erase(m_tabs.begin() + i);
        // If the selection now lies past the end it moves to the last tab, or to -1 when no tab is
        // left.
        if (m_cur >= static_cast<int>(m_tabs.size()))
            m_cur = static_cast<int>(m_tabs.size()) - 1;
        InvalidateRect(hwnd, nullptr, FALSE);
        return TRUE;
    }
    case TCM_DELETEALLITEMS:
        m_tabs.clear();
        m_cur = -1;
        InvalidateRect(hwnd, nullptr, FALSE);
        return TRUE;
    case TCM_GETCURSEL:
        return m_cur;
    case TCM_SETCURSEL: {
        int old = m_cur;
        int i = static_cast<int>(wParam);
        // A bad index leaves the selection as it was, and the answer is -1.
        if (i < 0 || i >= static_cast<int>(m_tabs.size()))
            return -1;
        m_cur = i;
        InvalidateRect(hwnd, nullptr, FALSE);
        return old;
    }
    case TCM_GETITEMRECT: {
        std::vector<RECT> rects = TabRects();
        int i = static_cast<int>(wParam);
        if (i < 0 || i >= static_cast<int>(rects.size()) || !lParam)
            return FALSE;
        *reinterpret_cast<RECT*>(lParam) = rects[static_cast<size_t>(i)];
        return TRUE;
    }
    case TCM_ADJUSTRECT: {
        auto* r = reinterpret_cast<RECT*>(lParam);
        if (!r)
            return 0;
        // A nonzero wParam turns a body area into the window rectangle around it, and zero does
        // the reverse. With a row height of 20, top is 22, so a window of 0,0,200,100 gives the
        // area 4,26,196,96, and the other direction restores it.
        int top = kLift + RowHeight();
        int inset = 4;
        if (wParam) {
            r->left -= inset;
            r->right += inset;
            r->top -= top + inset;
            r->bottom += inset;
        } else {
            r->left += inset;
            r->right -= inset;
            r->top += top + inset;
            r->bottom -= inset;
        }
        return 0;
    }
    case WM_LBUTTONDOWN: {
        POINT p{GET_X_LPARAM(lParam), GET_Y_LPARAM(lParam)};
        std::vector<RECT> rects = TabRects();
        for (size_t i = 0; i < rects.size(); ++i)
            if (PtInRect(&rects[i], p)) {
                // The handler may destroy the control, so the loop ends straight after this call
                // and uses no member again.
                UserSelect(static_cast<int>(i));
                break;
            }
        return 0;
    }
    case WM_KEYDOWN:
        if (wParam == VK_LEFT)
            UserSelect(m_cur - 1);
        else if (wParam == VK_RIGHT)
            UserSelect(m_cur + 1);
        return 0;
    case WM_SETFOCUS:
        InvalidateRect(hwnd, nullptr, FALSE);
        NoteFocusInDialog(hwnd);
        return 0;
    case WM_KILLFOCUS:
        InvalidateRect(hwnd, nullptr, FALSE);
        return 0;
    case WM_PAINT: {
        paint::PaintDC dc(hwnd);
        if (dc)
            Paint(dc);
        return 0;
    }
    }
    return DefWindowProcA(hwnd, msg, wParam, lParam);
}

void TabControl::Paint(HDC dc) {
    RECT client;
    GetClientRect(m_hwnd, &client);
    // Comes before GetTextColor, so that a text colour set on the DC while the brush is fetched is
    // used for the labels.
    HBRUSH brush = ControlColor(dc, WM_CTLCOLORSTATIC);
    COLORREF text = GetTextColor(dc);
    FillRect(dc, &client, brush);
    COLORREF light = paint::Color(COLOR_BTNHIGHLIGHT);
    COLORREF shadow = paint::Color(COLOR_BTNSHADOW);
    COLORREF dark = paint::Color(COLOR_3DDKSHADOW);
    int bodyTop = kLift + RowHeight();
    // The body: highlight on the top and left, dark shadow and shadow on the right and bottom,
    // so the selected tab runs into it.
    RECT body{client.left, bodyTop, client.right, client.bottom};
    paint::HLine(dc, body.left, body.right - 1, body.top, light);
    paint::VLine(dc, body.left, body.top, body.bottom - 1, light);
    paint::VLine(dc, body.right - 1, body.top, body.bottom, dark);
    paint::HLine(dc, body.left, body.right, body.bottom - 1, dark);
    paint::VLine(dc, body.right - 2, body.top + 1, body.bottom - 1, shadow);
    paint::HLine(dc, body.left + 1, body.right - 1, body.bottom - 2, shadow);
    std::vector<RECT> rects = TabRects();
    paint::ScopedSelect font(dc, Font());
    // Draws one tab over the body. The colours, the brush and the rectangles are shared by all the
    // tabs of this paint.
    auto drawTab = [&](size_t i, bool selected) {
        RECT r = rects[i];
        if (selected) {
            // With a row height of 20, a tab at 42,2,114,22 grows to 40,0,116,23. The extra bottom
            // row lies on the body's highlight line, and the fill wipes that line out, so tab and
            // body join.
            InflateRect(&r, kLift, 0);
            r.top -= kLift;
            r.bottom += 1;
            RECT inside{r.left + 1, r.top + 1, r.right - 2, r.bottom};
            FillRect(dc, &inside, brush);
        }
        paint::VLine(dc, r.left, r.top + 2, r.bottom, light);
        // The corner pixels sit one in from the side and one below the top, which rounds the tab's
        // upper corners.
        SetPixelV(dc, r.left + 1, r.top + 1, light);
        paint::HLine(dc, r.left + 2, r.right - 2, r.top, light);
        SetPixelV(dc, r.right - 2, r.top + 1, dark);
        paint::VLine(dc, r.right - 1, r.top + 2, r.bottom, dark);
        paint::VLine(dc, r.right - 2, r.top + 2, r.bottom, shadow);
        RECT t = r;
        t.top += 1;
        paint::Text(dc, m_tabs[i].text.c_str(), t, DT_SINGLELINE | DT_CENTER | DT_VCENTER, text,
                    !Enabled());
        if (selected && Focused()) {
            RECT f{r.left + 4, r.top + 3, r.right - 4, r.bottom - 2};
            SetTextColor(dc, RGB(0, 0, 0));
            SetBkColor(dc, RGB(255, 255, 255));
            DrawFocusRect(dc, &f);
        }
    };
    // The selected tab is drawn last, because it overlaps its neighbours by kLift on each side and
    // would otherwise be partly covered.
    for (size_t i = 0; i < rects.size(); ++i)
        if (static_cast<int>(i) != m_cur)
            drawTab(i, false);
    // Skipped when nothing is selected, as after TCM_DELETEALLITEMS.
    if (m_cur >= 0 && static_cast<size_t>(m_cur) < rects.size())
        drawTab(static_cast<size_t>(m_cur), true);
}

// Has to run before a window of this class is created.
void RegisterTabControlClass() {
    WNDCLASSA wc{};
    wc.style = CS_DBLCLKS | CS_PARENTDC | CS_GLOBALCLASS;
    wc.lpfnWndProc = WindowObjects::ProcOf<TabControl>;
    wc.hCursor = LoadCursorA(nullptr, IDC_ARROW);
    wc.lpszClassName = WC_TABCONTROLA;
    RegisterSystemClass(wc);
}

} // namespace platform::ui
