// The message box: a modal dialog laid out from its text, icon and buttons.
#include <algorithm>
#include <string>
#include <vector>

#include "platform/core/DisplayDensity.h"
#include "platform/core/Monitors.h"
#include "platform/ui/DialogManager.h"
#include "platform/ui/Paint3d.h"

namespace {

// Shows a modal message box by running an almost empty dialog template and filling it when the
// dialog starts. MessageBoxA turns the type flags into a button list and a default index, and
// passes them with the text to MessageBoxProc. On WM_INITDIALOG, Layout measures the text, buttons
// and caption, creates the controls and resizes the window around them. A click then ends the
// dialog with the button's id, which becomes the result.
struct Button {
    int id;
    const char* text;
};

// Lives on MessageBoxA's stack while the dialog keeps a pointer to it in DWL_USER; this works
// because the dialog call returns only once the box has ended.
struct MessageBoxData {
    std::string text;
    UINT type = 0;
    std::vector<Button> buttons;
    int defaultIndex = 0;
};

// Pixels at 96 dpi, scaled to the display's density.
constexpr int kMarginAt96 = 12;
constexpr int kButtonGapAt96 = 6;
// Neither id appears in the button list, so a command carrying one cannot close the box.
constexpr int kIconId = 0xFFF0;
constexpr int kTextId = 0xFFFF;

// The order is the order on screen and the one that the default index counts in. There is at least
// one button in each case, which the clamp in MessageBoxA relies on. Help comes last, so with
// MB_YESNOCANCEL it has index 3.
std::vector<Button> ButtonsOf(UINT type) {
    std::vector<Button> b;
    switch (type & MB_TYPEMASK) {
    case MB_OKCANCEL:
        b = {{IDOK, "OK"}, {IDCANCEL, "Cancel"}};
        break;
    case MB_ABORTRETRYIGNORE:
        b = {{IDABORT, "&Abort"}, {IDRETRY, "&Retry"}, {IDIGNORE, "&Ignore"}};
        break;
    case MB_YESNOCANCEL:
        b = {{IDYES, "&Yes"}, {IDNO, "&No"}, {IDCANCEL, "Cancel"}};
        break;
    case MB_YESNO:
        b = {{IDYES, "&Yes"}, {IDNO, "&No"}};
        break;
    case MB_RETRYCANCEL:
        b = {{IDRETRY, "&Retry"}, {IDCANCEL, "Cancel"}};
        break;
    default:
        b = {{IDOK, "OK"}};
        break;
    }
    if (type & MB_HELP)
        b.push_back({IDHELP, "&Help"});
    return b;
}

LPCSTR IconOf(UINT type) {
    switch (type & MB_ICONMASK) {
    case MB_ICONHAND:
        return IDI_HAND;
    case MB_ICONQUESTION:
        return IDI_QUESTION;
    case MB_ICONEXCLAMATION:
        return IDI_EXCLAMATION;
    case MB_ICONASTERISK:
        return IDI_ASTERISK;
    }
    return nullptr;
}

void Layout(HWND dialog, MessageBoxData& data) {
    const int margin = platform::ScaleForDpi(kMarginAt96);
    const int gap = platform::ScaleForDpi(kButtonGapAt96);
    HFONT font = reinterpret_cast<HFONT>(SendMessageA(dialog, WM_GETFONT, 0, 0));
    SIZE units = platform::ui::UnitsOf(dialog).BaseUnits();
    HDC dc = CreateCompatibleDC(nullptr);
    // The text wraps at five eighths of the screen width, 1200 pixels on a 1920 pixel screen;
    // DT_CALCRECT then shrinks the rectangle to what the text really needs.
    RECT textRect{0, 0, GetSystemMetrics(SM_CXSCREEN) * 5 / 8, 0};
    // Dialog units are quarters of the base width and eighths of the base height. With a base of 6
    // by 13, the 50 by 14 unit button is 75 by 22 pixels.
    int buttonWidth = units.cx * 50 / 4;
    {
        // The inner block ends the font selection before the DC is deleted.
        platform::ui::paint::ScopedSelect select(dc, font);
        DrawTextA(dc, data.text.c_str(), -1, &textRect,
                  DT_CALCRECT | DT_WORDBREAK | DT_NOPREFIX | DT_EXPANDTABS);
        // The widest label sets one width for the whole row.
        for (const Button& b : data.buttons)
            buttonWidth = std::max(buttonWidth, platform::ui::paint::LabelWidth(dc, b.text) +
                                                    platform::ScaleForDpi(16));
    }
    DeleteDC(dc);
    int buttonHeight = units.cy * 14 / 8;
    LPCSTR iconName = IconOf(data.type);
    int iconSize = iconName ? GetSystemMetrics(SM_CXICON) : 0;
    int textW = textRect.right - textRect.left;
    // At least one line high, so an empty text still leaves a sensible box.
    int textH = std::max<int>(textRect.bottom - textRect.top, units.cy);
    int textLeft = margin + (iconName ? iconSize + margin : 0);
    int contentH = std::max(textH, iconSize);
    int n = static_cast<int>(data.buttons.size());
    // Three buttons of 75 with gaps of 6 take 3 * 75 + 2 * 6 = 237 pixels.
    int buttonsW = n * buttonWidth + (n - 1) * gap;
    // The caption must fit as well.
    char caption[256];
    GetWindowTextA(dialog, caption, sizeof caption);
    HDC cdc = CreateCompatibleDC(nullptr);
    int captionW;
    {
        platform::ui::paint::ScopedSelect select(cdc, platform::ui::paint::CaptionFont());
        captionW = platform::ui::paint::LabelWidth(cdc, caption, true) + platform::ScaleForDpi(40);
    }
    DeleteDC(cdc);
    // The widest of text with icon, button row and caption decides the width.
    int clientW = std::max({textLeft + textW + margin, buttonsW + 2 * margin, captionW});
    int clientH = margin + contentH + margin + buttonHeight + margin;
    HINSTANCE instance = nullptr;
    if (iconName) {
        HWND icon = CreateWindowExA(0, "static", iconName, WS_CHILD | WS_VISIBLE | SS_ICON, margin,
                                    margin, iconSize, iconSize, dialog,
                                    reinterpret_cast<HMENU>(static_cast<ULONG_PTR>(kIconId)),
                                    instance, nullptr);
        (void)icon;
    }
    // A text shorter than the icon is centred beside it; otherwise this is just the top margin.
    int textTop = margin + (contentH - textH) / 2;
    HWND text = CreateWindowExA(
        0, "static", data.text.c_str(), WS_CHILD | WS_VISIBLE | SS_LEFT | SS_NOPREFIX | WS_GROUP,
        textLeft, textTop, textW + 1, textH, dialog,
        reinterpret_cast<HMENU>(static_cast<ULONG_PTR>(kTextId)), instance, nullptr);
    SendMessageA(text, WM_SETFONT, reinterpret_cast<WPARAM>(font), FALSE);
    int x = (clientW - buttonsW) / 2;
    int y = clientH - margin - buttonHeight;
    for (int i = 0; i < n; ++i) {
        const Button& b = data.buttons[static_cast<size_t>(i)];
        // WS_GROUP on the first button alone makes the row one group, within which the arrow keys
        // move.
        DWORD style = WS_CHILD | WS_VISIBLE | WS_TABSTOP |
                      (i == data.defaultIndex ? BS_DEFPUSHBUTTON : BS_PUSHBUTTON) |
                      (i == 0 ? WS_GROUP : 0);
        HWND h = CreateWindowExA(0, "button", b.text, style, x, y, buttonWidth, buttonHeight,
                                 dialog, reinterpret_cast<HMENU>(static_cast<ULONG_PTR>(b.id)),
                                 instance, nullptr);
        SendMessageA(h, WM_SETFONT, reinterpret_cast<WPARAM>(font), FALSE);
        x += buttonWidth + gap;
    }
    // So far the sizes are those of the client area; the frame and caption are added before the
    // window is placed.
    RECT wr{0, 0, clientW, clientH};
    DWORD ws = static_cast<DWORD>(GetWindowLongA(dialog, GWL_STYLE));
    DWORD ex = static_cast<DWORD>(GetWindowLongA(dialog, GWL_EXSTYLE));
    AdjustWindowRectEx(&wr, ws, FALSE, ex);
    int w = wr.right - wr.left, h = wr.bottom - wr.top;
    // Centred on the monitor of the owner (or of the pointer).
    const POINT at =
        platform::CentredOn(platform::MonitorRectForOwner(GetWindow(dialog, GW_OWNER)), SIZE{w, h});
    SetWindowPos(dialog, nullptr, at.x, at.y, w, h, SWP_NOZORDER | SWP_NOACTIVATE);
    // The default button is set both as the dialog's default id, for Enter, and as the saved focus
    // in the dialog's state.
    int defId = data.buttons[static_cast<size_t>(data.defaultIndex)].id;
    SendMessageA(dialog, DM_SETDEFID, static_cast<WPARAM>(defId), 0);
    if (auto* state = platform::ui::DialogOf(dialog))
        state->savedFocus = GetDlgItem(dialog, defId);
}

INT_PTR CALLBACK MessageBoxProc(HWND dialog, UINT msg, WPARAM wParam, LPARAM lParam) {
    // Null until WM_INITDIALOG has stored the pointer, so commands arriving earlier are ignored.
    auto* data = reinterpret_cast<MessageBoxData*>(GetWindowLongA(dialog, DWL_USER));
    switch (msg) {
    case WM_INITDIALOG:
        SetWindowLongA(dialog, DWL_USER, lParam);
        Layout(dialog, *reinterpret_cast<MessageBoxData*>(lParam));
        // FALSE keeps the dialog manager from choosing the focus itself; Layout has already
        // recorded the default button.
        return FALSE;
    case WM_COMMAND: {
        if (!data || HIWORD(wParam) != BN_CLICKED)
            return FALSE;
        int id = LOWORD(wParam);
        // Help informs the owner, if there is one, and leaves the box open.
        if (id == IDHELP) {
            if (HWND owner = GetWindow(dialog, GW_OWNER))
                SendMessageA(owner, WM_HELP, 0, 0);
            return TRUE;
        }
        bool known = false;
        for (const Button& b : data->buttons)
            known = known || b.id == id;
        // A Yes/No box therefore ignores Escape: IDCANCEL is not among its two buttons, and the
        // message is taken without closing anything.
        if (!known && id == IDCANCEL) {
            // Escape and the close box: Cancel's meaning, or OK's for a lone OK button.
            if (data->buttons.size() == 1 && data->buttons[0].id == IDOK)
                id = IDOK;
            else
                return TRUE;
        } else if (!known) {
            return FALSE;
        }
        EndDialog(dialog, id);
        return TRUE;
    }
    }
    return FALSE;
}

} // namespace

int MessageBoxA(HWND owner, LPCSTR text, LPCSTR caption, UINT type) {
    MessageBoxData data;
    data.text = text ? text : "";
    data.type = type;
    data.buttons = ButtonsOf(type);
    int def = static_cast<int>((type & MB_DEFMASK) >> 8);
    // A default beyond the last button falls back to the last: MB_DEFBUTTON3 gives index 2, which
    // a Yes/No box clamps to 1.
    data.defaultIndex = std::clamp(def, 0, static_cast<int>(data.buttons.size()) - 1);
    DialogTemplate t{};
    t.style = WS_POPUP | WS_CAPTION | WS_SYSMENU | DS_MODALFRAME | DS_SETFONT;
    t.exStyle = (type & MB_TOPMOST) ? WS_EX_TOPMOST : 0;
    // Layout replaces this size before the box is used.
    t.cx = 100;
    t.cy = 50;
    t.caption = caption ? caption : "Error";
    t.fontFace = "MS Sans Serif";
    t.pointSize = 8;
    MessageBeep(type & MB_ICONMASK);
    INT_PTR r = DialogBoxIndirectParamA(nullptr, &t, owner, MessageBoxProc,
                                        reinterpret_cast<LPARAM>(&data));
    // A failed dialog call gives a negative value, reported to the caller as 0.
    return r < 0 ? 0 : static_cast<int>(r);
}
