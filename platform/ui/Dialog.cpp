// Dialogs: making them from templates, their default processing, the dialog keys, modal runs,
// and the dialog item helpers.
#include <algorithm>
#include <cctype>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <strings.h>

#include "platform/core/DisplayDensity.h"
#include "platform/core/Monitors.h"
#include "platform/core/Platform.h"
#include "platform/core/ResourceTable.h"
#include "platform/ui/Control.h"
#include "platform/ui/DialogManager.h"
#include "platform/ui/ModalLoop.h"
#include "platform/ui/Paint3d.h"

namespace platform::ui {

namespace {

// What CreateDialog hands the dialog window in its creation parameters.
struct DialogCreateParams {
    // Marks the creation parameter as this struct. DialogWindow::Proc compares it before it uses
    // the other fields, since a window of the dialog class can also be made with a different
    // parameter.
    static constexpr uint32_t kMagic = 0x444C4750;
    uint32_t magic = kMagic;
    DLGPROC proc = nullptr;
    HFONT font = nullptr;
    // True while the maker must delete the font. DialogWindow::Proc clears it when the window
    // takes the font over, so after CreateWindowExA it tells who the owner is.
    bool ownsFont = false;
    DialogUnits units;
};

// The messages whose answer is the dialog procedure's return value itself. For the others that
// value only says "handled", and the answer is read from DWL_MSGRESULT.
bool IsSpecialResult(UINT msg) {
    switch (msg) {
    case WM_CTLCOLORMSGBOX:
    case WM_CTLCOLOREDIT:
    case WM_CTLCOLORLISTBOX:
    case WM_CTLCOLORBTN:
    case WM_CTLCOLORDLG:
    case WM_CTLCOLORSCROLLBAR:
    case WM_CTLCOLORSTATIC:
    case WM_COMPAREITEM:
    case WM_VKEYTOITEM:
    case WM_CHARTOITEM:
    case WM_QUERYDRAGICON:
    case WM_INITDIALOG:
        return true;
    }
    return false;
}

bool IsChildStyle(HWND hwnd) {
    return (GetWindowLongA(hwnd, GWL_STYLE) & WS_CHILD) != 0;
}

// Climbs only while the window is a child: GetParent of a popup gives its owner, which would lead
// out of the window. Null gives null.
HWND TopLevelOf(HWND hwnd) {
    while (hwnd && IsChildStyle(hwnd))
        hwnd = GetParent(hwnd);
    return hwnd;
}

// A control that can take the focus: shown and enabled itself, whether or not its dialog shows
// yet.
bool Usable(HWND hwnd) {
    // The style bits are read because IsWindowVisible also tests the ancestors, and would refuse
    // every control while the dialog is still hidden.
    DWORD style = static_cast<DWORD>(GetWindowLongA(hwnd, GWL_STYLE));
    return (style & WS_VISIBLE) && !(style & WS_DISABLED);
}

// With a message, the control can answer for that very key; without one it gives its general
// wishes.
DWORD DlgCode(HWND hwnd, const MSG* msg = nullptr) {
    return static_cast<DWORD>(
        SendMessageA(hwnd, WM_GETDLGCODE, msg ? msg->wParam : 0, reinterpret_cast<LPARAM>(msg)));
}

bool IsPushButton(HWND hwnd) {
    return (DlgCode(hwnd) & (DLGC_DEFPUSHBUTTON | DLGC_UNDEFPUSHBUTTON)) != 0;
}

// The control of `list` that is `hwnd` or contains it.
int IndexIn(const std::vector<HWND>& list, HWND hwnd) {
    // Climbs from the window to its parents, so the edit field inside a combo box finds the combo
    // box. The climb ends at the first window that is not a child; -1 means not found.
    for (HWND h = hwnd; h; h = IsChildStyle(h) ? GetParent(h) : nullptr) {
        auto it = std::find(list.begin(), list.end(), h);
        if (it != list.end())
            return static_cast<int>(it - list.begin());
    }
    return -1;
}

// Lists the controls in tab order. A window with WS_EX_CONTROLPARENT is replaced by its own
// controls at its place, so the keys walk through nested pages as if they were part of the dialog.
void CollectControls(HWND dialog, std::vector<HWND>& out) {
    DialogWindow* state = DialogOf(dialog);
    std::vector<HWND> direct;
    if (state) {
        // The order keeps the handles of controls that were destroyed or moved to another parent,
        // so each is tested here.
        for (HWND h : state->order)
            if (IsWindow(h) && GetParent(h) == dialog)
                direct.push_back(h);
    }
    // Children the dialog manager did not see being made, in z-order.
    for (HWND c = GetWindow(dialog, GW_CHILD); c; c = GetWindow(c, GW_HWNDNEXT))
        if (std::find(direct.begin(), direct.end(), c) == direct.end())
            direct.push_back(c);
    for (HWND h : direct) {
        if (GetWindowLongA(h, GWL_EXSTYLE) & WS_EX_CONTROLPARENT)
            CollectControls(h, out);
        else
            out.push_back(h);
    }
}

SIZE MeasureBaseUnits(HFONT font) {
    HDC dc = CreateCompatibleDC(nullptr);
    SIZE units{8, 16};
    {
        // The inner block ends the selection before the DC is deleted.
        paint::ScopedSelect select(dc, font ? font : paint::SystemFont());
        const char* letters = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz";
        SIZE s{0, 0};
        // 52 letters, so the extent over 26 is twice the average width. An extent of 364 gives 14,
        // and (14 + 1) / 2 = 7.
        GetTextExtentPoint32A(dc, letters, 52, &s);
        // The documented rounding of the average width.
        units.cx = (s.cx / 26 + 1) / 2;
        units.cy = paint::FontHeight(dc);
    }
    DeleteDC(dc);
    if (units.cx <= 0)
        units.cx = 8;
    if (units.cy <= 0)
        units.cy = 16;
    return units;
}

// The base units of `font` as it is at 96 dpi: measured from the same face made `heightAt96`
// high (a logical-font height) when the display's density is another.
SIZE MeasureBaseUnitsAt96(HFONT font, LONG heightAt96) {
    if (platform::LogicalDpi() == platform::kDefaultDpi || !font)
        return MeasureBaseUnits(font);
    LOGFONTA lf{};
    if (GetObjectA(font, sizeof lf, &lf) != static_cast<int>(sizeof lf))
        return MeasureBaseUnits(font);
    lf.lfHeight = heightAt96;
    // Width 0 lets the font mapper choose the width that goes with the new height. The old width
    // belongs to the other density.
    lf.lfWidth = 0;
    HFONT twin = CreateFontIndirectA(&lf);
    SIZE units = MeasureBaseUnits(twin);
    if (twin)
        DeleteObject(twin);
    return units;
}

// a * b / c rounded to the nearest, as MulDiv does.
int MulDivRound(int a, int b, int c) {
    // The product is taken in 64 bits so that it can't overflow. Halves round away from zero: 7 *
    // 1 / 2 gives 4, and -7 * 1 / 2 gives -4.
    int64_t p = static_cast<int64_t>(a) * b;
    return static_cast<int>(p >= 0 ? (p + c / 2) / c : -((-p + c / 2) / c));
}

// A class given by number is no string and must not reach strcasecmp.
bool IsDialogClassControl(LPCSTR className, const char* name) {
    return className && !IS_INTRESOURCE(className) && strcasecmp(className, name) == 0;
}

// Moves the default look to the focused push button, or back to the button of defId when the focus
// is elsewhere. defId itself stays, so the dialog's own default returns when the focus leaves the
// button.
void UpdateDefaultButton(HWND dialog, HWND focus) {
    DialogWindow* state = DialogOf(dialog);
    if (!state)
        return;
    HWND want = nullptr;
    // Types 0 and 1 are the plain and the default push button. Other kinds keep their type, since
    // a change to BS_DEFPUSHBUTTON would turn them into something else.
    if (focus && IsPushButton(focus) && (GetWindowLongA(focus, GWL_STYLE) & BS_TYPEMASK) <= 1)
        want = focus;
    else if (state->defId)
        want = GetDlgItem(dialog, state->defId);
    for (HWND c : DialogControls(dialog)) {
        if (!IsPushButton(c))
            continue;
        DWORD type = static_cast<DWORD>(GetWindowLongA(c, GWL_STYLE)) & BS_TYPEMASK;
        if (type > BS_DEFPUSHBUTTON)
            continue;
        DWORD wantType = c == want ? BS_DEFPUSHBUTTON : BS_PUSHBUTTON;
        // Buttons that already have the right type get no message, which spares them a redraw at
        // each focus change.
        if (type != wantType) {
            DWORD style = static_cast<DWORD>(GetWindowLongA(c, GWL_STYLE));
            // The button type is replaced and the other low style bits are kept.
            SendMessageA(c, BM_SETSTYLE, (style & ~BS_TYPEMASK & 0xFFFF) | wantType, TRUE);
        }
    }
}

// A mnemonic typed in a dialog: the control whose label carries it acts.
bool HandleMnemonic(HWND dialog, char ch) {
    // Lower-cased like the result of MnemonicOf. Zero must stop here, because MnemonicOf gives 0
    // for a label without a mnemonic and would match it.
    ch = static_cast<char>(tolower(static_cast<unsigned char>(ch)));
    if (!ch)
        return false;
    std::vector<HWND> controls = DialogControls(dialog);
    int n = static_cast<int>(controls.size());
    if (n == 0)
        return false;
    int start = IndexIn(controls, GetFocus());
    for (int k = 1; k <= n; ++k) {
        // The search starts after the focused control and wraps, with that control last, so
        // repeated presses cycle through controls that share a letter. With 5 controls and the
        // focus on index 4, the first try is (4 + 1 + 5) % 5 = 0; with no focus it is 0 as well.
        int i = ((start < 0 ? -1 : start) + k + n) % n;
        HWND c = controls[static_cast<size_t>(i)];
        if (!(GetWindowLongA(c, GWL_STYLE) & WS_VISIBLE))
            continue;
        DWORD code = DlgCode(c);
        DWORD style = static_cast<DWORD>(GetWindowLongA(c, GWL_STYLE));
        // SS_NOPREFIX has this meaning for static controls only. A group box may report
        // DLGC_STATIC too, but its style bits are those of a button.
        if ((code & DLGC_STATIC) && (style & SS_NOPREFIX) && !(code & DLGC_BUTTON))
            continue;
        char text[256];
        GetWindowTextA(c, text, sizeof text);
        if (MnemonicOf(text) != ch)
            continue;
        if (code & DLGC_STATIC) {
            // A label or group box: the next control that can take the focus.
            for (int j = 1; j < n; ++j) {
                HWND next = controls[static_cast<size_t>((i + j) % n)];
                if (!Usable(next) || (DlgCode(next) & DLGC_STATIC))
                    continue;
                if (DlgCode(next) & DLGC_BUTTON) {
                    // A push button is clicked without taking the focus; a check box or radio
                    // button takes it first.
                    if (!IsPushButton(next))
                        FocusDialogControl(next);
                    SendMessageA(next, BM_CLICK, 0, 0);
                } else {
                    FocusDialogControl(next);
                }
                return true;
            }
            // The label matched but nothing after it can take the focus. The key still counts as
            // used.
            return true;
        }
        // A disabled control doesn't end the search, so another one with the same letter can still
        // act.
        if (!IsWindowEnabled(c))
            continue;
        if (code & DLGC_BUTTON) {
            if (!IsPushButton(c))
                FocusDialogControl(c);
            SendMessageA(c, BM_CLICK, 0, 0);
        } else {
            FocusDialogControl(c);
        }
        return true;
    }
    return false;
}

// Builds the dialog hidden: font and units, frame and position, window, controls, WM_INITDIALOG,
// focus, and last the showing. Several of these steps run the dialog procedure, which may destroy
// the window; the handle is therefore tested again after them, and null is returned when it is
// gone.
HWND CreateDialogInternal(HINSTANCE instance, const DialogTemplate* t, HWND parent, DLGPROC proc,
                          LPARAM param, bool modal) {
    if (!t)
        return nullptr;
    DialogCreateParams params;
    params.proc = proc;
    if ((t->style & DS_SETFONT) && t->fontFace) {
        // The template's point size at the display's density; the dialog units come from the
        // same face at 96 dpi, scaled (DialogUnits).
        int height = -platform::PointsToPixels(t->pointSize);
        params.font = CreateFontA(height, 0, 0, 0, FW_NORMAL, FALSE, FALSE, FALSE, DEFAULT_CHARSET,
                                  OUT_DEFAULT_PRECIS, CLIP_DEFAULT_PRECIS, DEFAULT_QUALITY,
                                  DEFAULT_PITCH | FF_DONTCARE, t->fontFace);
        params.ownsFont = params.font != nullptr;
    }
    // The system font is 16 pixels high at 96 dpi.
    LONG heightAt96 = 16;
    // The point size in pixels at 96 dpi, rounded: 8 points give (768 + 36) / 72 = 11. The sign is
    // negative because CreateFont takes a negative height as character height, without internal
    // leading.
    if (params.font)
        heightAt96 = -static_cast<LONG>((static_cast<int64_t>(t->pointSize) * 96 + 36) / 72);
    else
        params.font = paint::SystemFont();
    params.units.at96 = MeasureBaseUnitsAt96(params.font, heightAt96);
    params.units.dpi = platform::LogicalDpi();
    const DialogUnits& units = params.units;
    auto mapX = [&](int v) { return units.X(v); };
    auto mapY = [&](int v) { return units.Y(v); };

    DWORD style = t->style;
    DWORD exStyle = t->exStyle;
    // A modal dialog is owned by its parent window instead of lying inside it: the owner is
    // disabled during the run, which would disable a child too.
    if (modal)
        style &= ~WS_CHILD;
    if (style & DS_MODALFRAME)
        exStyle |= WS_EX_DLGMODALFRAME;
    if (style & DS_CONTROL) {
        // A page inside another dialog has no caption, and the extended style makes
        // CollectControls go through its controls.
        style &= ~(WS_CAPTION | WS_SYSMENU);
        exStyle |= WS_EX_CONTROLPARENT;
    }
    bool child = (style & WS_CHILD) != 0;
    HMENU menu = nullptr;
    // For a child window the menu argument of CreateWindowExA is the control id, so no menu is
    // loaded.
    if (!child && t->menu)
        menu = LoadMenuA(instance, t->menu);
    // The template gives the size of the client area; the frame, the caption and one menu row are
    // added to it.
    RECT r{0, 0, mapX(t->cx), mapY(t->cy)};
    AdjustWindowRectEx(&r, style, menu != nullptr, exStyle);
    int w = r.right - r.left;
    int h = r.bottom - r.top;
    int x = mapX(t->x);
    int y = mapY(t->y);
    if (!child) {
        // DS_CENTER wins over DS_CENTERMOUSE, and both ignore the template's position. With
        // DS_ABSALIGN or no owner the position counts from the screen, and a child's position
        // stays relative to its parent.
        if (style & DS_CENTER) {
            // On the monitor of the owner (or of the pointer), not across two of them.
            const POINT at = platform::CentredOn(platform::MonitorRectForOwner(parent), SIZE{w, h});
            x = at.x;
            y = at.y;
        } else if (style & DS_CENTERMOUSE) {
            POINT p;
            GetCursorPos(&p);
            x = p.x - w / 2;
            y = p.y - h / 2;
        } else if (!(style & DS_ABSALIGN) && parent) {
            // Template positions count from the owner's client area.
            POINT o{0, 0};
            ClientToScreen(parent, &o);
            x += o.x;
            y += o.y;
        }
    }
    LPCSTR className = t->className ? t->className : WC_DIALOG;
    // Made without WS_VISIBLE so that the controls and WM_INITDIALOG are done before the dialog is
    // seen.
    HWND dialog =
        CreateWindowExA(exStyle, className, t->caption ? t->caption : "", style & ~WS_VISIBLE, x, y,
                        w, h, parent, child ? nullptr : menu, instance, &params);
    if (!dialog) {
        // If the window took the font before it failed, ownsFont is already false, so the font is
        // not deleted twice.
        if (params.ownsFont)
            DeleteObject(params.font);
        if (menu)
            DestroyMenu(menu);
        return nullptr;
    }
    DialogWindow* state = DialogOf(dialog);
    if (state && !state->font) {
        state->font = params.font;
        state->ownsFont = params.ownsFont;
        state->units = params.units;
    } else if (!state && params.ownsFont) {
        DeleteObject(params.font);
    }
    if (state)
        state->modal = modal;
    SendMessageA(dialog, WM_SETFONT, reinterpret_cast<WPARAM>(params.font), FALSE);
    // Making a control notifies the dialog, whose procedure may destroy it, so the handle is
    // tested on each round.
    for (int i = 0; i < t->itemCount && IsWindow(dialog); ++i) {
        const DialogItemTemplate& item = t->items[i];
        DWORD cs = item.style | WS_CHILD;
        DWORD cx = item.exStyle;
        bool field = IsDialogClassControl(item.className, "edit") ||
                     IsDialogClassControl(item.className, "listbox") ||
                     IsDialogClassControl(item.className, "combobox");
        if (field && (cs & WS_BORDER)) {
            // Bordered fields are drawn sunken, the three-dimensional dialog look.
            cs &= ~WS_BORDER;
            cx |= WS_EX_CLIENTEDGE;
        }
        // WM_COMMAND carries 16 bits of id, so the id is cut to a WORD without sign extension: -1
        // becomes 65535.
        HMENU id = reinterpret_cast<HMENU>(static_cast<ULONG_PTR>(static_cast<WORD>(item.id)));
        HWND c = CreateWindowExA(cx, item.className, item.text ? item.text : "", cs, mapX(item.x),
                                 mapY(item.y), mapX(item.cx), mapY(item.cy), dialog, id, instance,
                                 nullptr);
        if (!c) {
            // With DS_NOFAILCREATE a control that can't be made is left out; otherwise the whole
            // dialog is given up.
            if (t->style & DS_NOFAILCREATE)
                continue;
            DestroyWindow(dialog);
            return nullptr;
        }
        SendMessageA(c, WM_SETFONT, reinterpret_cast<WPARAM>(params.font), FALSE);
        // Looked up again for each control, because the messages sent above can end the dialog and
        // its state.
        if (DialogWindow* s = DialogOf(dialog)) {
            s->AddControl(c);
            // The first default push button of the template gives the default id; later ones don't
            // replace it.
            if (IsDialogClassControl(item.className, "button") &&
                (cs & BS_TYPEMASK) == BS_DEFPUSHBUTTON && !s->defId)
                s->defId = static_cast<WORD>(item.id);
        }
    }
    if (!IsWindow(dialog))
        return nullptr;
    // The first usable tab stop goes to the dialog procedure in wParam, so it must be found after
    // the controls are made.
    HWND first = GetNextDlgTabItem(dialog, nullptr, FALSE);
    LRESULT focus = SendMessageA(dialog, WM_INITDIALOG, reinterpret_cast<WPARAM>(first), param);
    if (!IsWindow(dialog))
        return nullptr;
    if (DialogWindow* s = DialogOf(dialog)) {
        // TRUE from WM_INITDIALOG asks for the focus on the first control; otherwise the dialog
        // placed it itself (and the control's WM_SETFOCUS recorded it). It is given when the
        // dialog shows, or now if it already does.
        if (focus && first)
            s->savedFocus = first;
        // Only an active, visible dialog takes the focus at once. Otherwise savedFocus waits for
        // RestoreFocus.
        if (s->savedFocus && IsWindow(s->savedFocus) && IsWindowVisible(dialog) &&
            GetActiveWindow() == TopLevelOf(dialog))
            FocusDialogControl(s->savedFocus);
    }
    // A modal dialog is shown by RunModalDialog, after its owner has been disabled.
    if ((t->style & WS_VISIBLE) && !modal) {
        ShowWindow(dialog, SW_SHOWNORMAL);
        if (t->style & DS_SETFOREGROUND)
            SetForegroundWindow(dialog);
    }
    return IsWindow(dialog) ? dialog : nullptr;
}

// The template is used in place in the resource memory, with no copy to free. Null when there is
// no such resource.
const DialogTemplate* FindTemplate(HINSTANCE instance, LPCSTR name) {
    HRSRC res = FindResourceA(instance, name, RT_DIALOG);
    if (!res)
        return nullptr;
    HGLOBAL mem = LoadResource(instance, res);
    return static_cast<const DialogTemplate*>(LockResource(mem));
}

} // namespace

// ---- The dialog window -------------------------------------------------------------------------

DialogWindow::~DialogWindow() {
    // A font set from outside with WM_SETFONT, and the system font, are not owned and stay alive.
    if (ownsFont && font)
        DeleteObject(font);
}

// A control may be reported twice, by WM_PARENTNOTIFY while it is made and by CreateDialogInternal
// afterwards. The second report changes nothing.
void DialogWindow::AddControl(HWND control) {
    // Its place in the z-order is the one it was made with: below the controls made before it,
    // so the z-order is the creation order, as the tab order is.
    if (std::find(order.begin(), order.end(), control) == order.end())
        order.push_back(control);
}

// Gives the focus back to the remembered control if it still exists inside this dialog and is
// enabled, else to the first tab stop. With no control to take it, a top-level dialog keeps the
// focus itself.
void DialogWindow::RestoreFocus(HWND hwnd) {
    HWND target = savedFocus;
    if (!target || !IsWindow(target) || !IsChild(hwnd, target) || !IsWindowEnabled(target))
        target = GetNextDlgTabItem(hwnd, nullptr, FALSE);
    if (target && IsWindow(target))
        FocusDialogControl(target);
    else if (!IsChildStyle(hwnd))
        SetFocus(hwnd);
}

LRESULT DialogWindow::Proc(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam) {
    // The parameters are taken before the dialog procedure is looked up below, so the procedure
    // already receives this first message.
    if (msg == WM_NCCREATE) {
        auto* cs = reinterpret_cast<CREATESTRUCTA*>(lParam);
        auto* params = cs ? static_cast<DialogCreateParams*>(cs->lpCreateParams) : nullptr;
        if (params && params->magic == DialogCreateParams::kMagic) {
            SetWindowLongA(hwnd, DWL_DLGPROC, reinterpret_cast<LONG_PTR>(params->proc));
            font = params->font;
            ownsFont = params->ownsFont;
            units = params->units;
            // The window now owns the font; the maker must not delete it.
            params->ownsFont = false;
        }
    }
    auto proc = reinterpret_cast<DLGPROC>(GetWindowLongA(hwnd, DWL_DLGPROC));
    if (proc) {
        INT_PTR r = proc(hwnd, msg, wParam, lParam);
        // The procedure may have destroyed the window. After that neither the window's long values
        // nor the members of this object may be touched.
        if (!IsWindow(hwnd))
            return r;
        // Nonzero means handled. For an ordinary message the procedure leaves the real answer in
        // DWL_MSGRESULT; zero leads on to the default processing.
        if (r) {
            if (IsSpecialResult(msg))
                return r;
            return GetWindowLongA(hwnd, DWL_MSGRESULT);
        }
    }
    return Default(hwnd, msg, wParam, lParam);
}

LRESULT DialogWindow::Default(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam) {
    switch (msg) {
    case WM_INITDIALOG:
    case WM_COMMAND:
        return 0;
    case WM_ERASEBKGND: {
        HDC dc = reinterpret_cast<HDC>(wParam);
        // Sent to the dialog itself so that its own procedure can choose the brush. Without one,
        // the default sets the text colours of the DC as well.
        LRESULT brush = SendMessageA(hwnd, WM_CTLCOLORDLG, wParam, reinterpret_cast<LPARAM>(hwnd));
        if (!brush)
            brush = DefaultControlColor(dc, WM_CTLCOLORDLG);
        RECT r;
        GetClientRect(hwnd, &r);
        FillRect(dc, &r, reinterpret_cast<HBRUSH>(brush));
        return 1;
    }
    case WM_SETFONT:
        // CreateDialogInternal sends the very font the window already owns. That must change
        // nothing, or the font would be deleted while in use. Another font replaces it and stays
        // the sender's to delete.
        if (reinterpret_cast<HFONT>(wParam) != font) {
            if (ownsFont && font)
                DeleteObject(font);
            font = reinterpret_cast<HFONT>(wParam);
            ownsFont = false;
        }
        return 0;
    case WM_GETFONT:
        return reinterpret_cast<LRESULT>(font);
    case WM_SETFOCUS:
        RestoreFocus(hwnd);
        return 0;
    case WM_ACTIVATE:
        // The focus is remembered on the way out, while it still lies in the dialog.
        if (LOWORD(wParam) == WA_INACTIVE) {
            HWND f = GetFocus();
            if (f && IsChild(hwnd, f))
                savedFocus = f;
        } else if (!HIWORD(wParam)) {
            // Not done when the window is activated while minimized, which the high word tells.
            RestoreFocus(hwnd);
        }
        return 0;
    case WM_CLOSE: {
        // Closing works as a press of Cancel, so a disabled Cancel button refuses it with a beep.
        // The command is posted, so it's handled after WM_CLOSE has returned.
        HWND cancel = GetDlgItem(hwnd, IDCANCEL);
        if (cancel && !IsWindowEnabled(cancel)) {
            MessageBeep(0);
            return 0;
        }
        PostMessageA(hwnd, WM_COMMAND, MAKEWPARAM(IDCANCEL, BN_CLICKED),
                     reinterpret_cast<LPARAM>(cancel));
        return 0;
    }
    case WM_NEXTDLGCTL: {
        HWND target;
        // A nonzero low word of lParam means that wParam is the control's handle. Otherwise wParam
        // gives the direction, nonzero for the previous tab stop.
        if (LOWORD(lParam))
            target = reinterpret_cast<HWND>(wParam);
        else
            target = GetNextDlgTabItem(hwnd, GetFocus(), wParam != 0);
        if (target && IsWindow(target))
            FocusDialogControl(target);
        return 0;
    }
    case DM_GETDEFID:
        // Zero has no DC_HASDEFID in its high word, and IsDialogMessageA then falls back on IDOK.
        return defId ? MAKELONG(defId, DC_HASDEFID) : 0;
    case DM_SETDEFID:
        defId = static_cast<int>(wParam);
        UpdateDefaultButton(hwnd, GetFocus());
        return TRUE;
    case DM_REPOSITION:
        return 0;
    case WM_PARENTNOTIFY:
        // Controls made later (a preview window, say) join the order at its end.
        if (LOWORD(wParam) == WM_CREATE) {
            HWND c = reinterpret_cast<HWND>(lParam);
            if (IsWindow(c) && GetParent(c) == hwnd &&
                std::find(order.begin(), order.end(), c) == order.end())
                AddControl(c);
        }
        return 0;
    case WM_SHOWWINDOW:
        // A dialog shown for the first time gets its first tab stop as the control to focus. A
        // control that took the focus earlier is kept.
        if (wParam && !IsChildStyle(hwnd) && savedFocus == nullptr)
            savedFocus = GetNextDlgTabItem(hwnd, nullptr, FALSE);
        return DefWindowProcA(hwnd, msg, wParam, lParam);
    }
    return DefWindowProcA(hwnd, msg, wParam, lParam);
}

DialogWindow* DialogOf(HWND hwnd) {
    return WindowObjects::Find<DialogWindow>(hwnd);
}

// The window itself counts when it is a dialog. The climb stops at a popup, so the dialog that
// owns another one is not taken for one around it.
HWND EnclosingDialog(HWND hwnd) {
    for (HWND h = hwnd; h; h = IsChildStyle(h) ? GetParent(h) : nullptr)
        if (DialogOf(h))
            return h;
    return nullptr;
}

std::vector<HWND> DialogControls(HWND dialog) {
    std::vector<HWND> out;
    if (IsWindow(dialog))
        CollectControls(dialog, out);
    return out;
}

// The group runs from the nearest WS_GROUP control at or before this one up to the next. With
// WS_GROUP on indexes 0, 3 and 6, index 4 gives 3 to 5. Without a dialog around it, the siblings
// in z-order are used.
std::vector<HWND> ControlGroup(HWND control) {
    HWND parent = GetParent(control);
    std::vector<HWND> all;
    HWND dialog = parent ? EnclosingDialog(parent) : nullptr;
    if (dialog) {
        all = DialogControls(dialog);
    } else if (parent) {
        for (HWND c = GetWindow(parent, GW_CHILD); c; c = GetWindow(c, GW_HWNDNEXT))
            all.push_back(c);
    }
    int i = IndexIn(all, control);
    // A control missing from the list is a group of its own.
    if (i < 0)
        return {control};
    int start = i;
    while (start > 0 && !(GetWindowLongA(all[static_cast<size_t>(start)], GWL_STYLE) & WS_GROUP))
        --start;
    int end = i + 1;
    while (end < static_cast<int>(all.size()) &&
           !(GetWindowLongA(all[static_cast<size_t>(end)], GWL_STYLE) & WS_GROUP))
        ++end;
    return std::vector<HWND>(all.begin() + start, all.begin() + end);
}

void FocusDialogControl(HWND control) {
    if (!control || !IsWindow(control))
        return;
    SetFocus(control);
    // The focus change runs other handlers, which may destroy the control. Edit fields get their
    // whole text selected, so typing replaces it.
    if (IsWindow(control) && (DlgCode(control) & DLGC_HASSETSEL))
        SendMessageA(control, EM_SETSEL, 0, -1);
}

// Four horizontal units make one base width. With a width of 7 at the default density, 50 units
// are 50 * 7 / 4 = 87.5, rounded to 88. The density is applied before the rounding, so the error
// doesn't grow with it.
int DialogUnits::X(int units) const {
    return MulDivRound(units, at96.cx * dpi, 4 * platform::kDefaultDpi);
}

// Eight vertical units make one base height: with a height of 13, 14 units are 22.75, rounded to
// 23.
int DialogUnits::Y(int units) const {
    return MulDivRound(units, at96.cy * dpi, 8 * platform::kDefaultDpi);
}

DialogUnits UnitsOf(HWND dialog) {
    const DialogWindow* state = DialogOf(dialog);
    return state ? state->units : DialogUnits{};
}

void NoteFocusInDialog(HWND control) {
    // The search starts at the parent, so a dialog that takes the focus itself is not noted as its
    // own control.
    HWND parent = GetParent(control);
    HWND dialog = parent ? EnclosingDialog(parent) : nullptr;
    if (!dialog)
        return;
    // Every dialog around the control remembers it, and shows its default button.
    for (HWND d = dialog; d;
         d = IsChildStyle(d) && GetParent(d) ? EnclosingDialog(GetParent(d)) : nullptr) {
        if (DialogWindow* s = DialogOf(d))
            s->savedFocus = control;
        UpdateDefaultButton(d, control);
    }
}

// The rectangle is read while the window still shows. A null window in InvalidateRect redraws
// whatever lies under that part of the screen.
void HideTopLevel(HWND hwnd) {
    RECT r;
    bool shown = IsWindowVisible(hwnd) && GetWindowRect(hwnd, &r);
    ShowWindow(hwnd, SW_HIDE);
    if (shown && !IsChildStyle(hwnd))
        InvalidateRect(nullptr, &r, TRUE);
}

// Both the visibility and the rectangle must be read first, since the handle is no longer valid
// after DestroyWindow.
void DestroyTopLevel(HWND hwnd) {
    RECT r;
    bool shown = IsWindowVisible(hwnd) && !IsChildStyle(hwnd) && GetWindowRect(hwnd, &r);
    DestroyWindow(hwnd);
    if (shown)
        InvalidateRect(nullptr, &r, TRUE);
}

// Runs a dialog that is already made until EndDialog marks it or its window goes, then destroys it
// and returns the result. The owner is disabled meanwhile. -1 means that the window has no dialog
// state, and it is destroyed in that case too.
INT_PTR RunModalDialog(HWND hwnd, HWND owner, const std::function<bool(MSG&)>& filter,
                       bool idleMessages) {
    DialogWindow* state = DialogOf(hwnd);
    if (!state) {
        DestroyWindow(hwnd);
        return -1;
    }
    state->modal = true;
    state->modalOwner = owner;
    // An owner that was already disabled, by an outer modal run for example, must stay so
    // afterwards.
    state->ownerWasEnabled = owner && IsWindowEnabled(owner);
    // A local copy, for the case that the dialog and its state are destroyed during the run.
    bool wasEnabled = state->ownerWasEnabled;
    if (state->ownerWasEnabled)
        EnableWindow(owner, FALSE);
    // EndDialog may already have been called in WM_INITDIALOG. The dialog is then neither shown
    // nor run, and only its result is used.
    if (!state->ended) {
        ShowWindow(hwnd, SW_SHOWNORMAL);
        // Without a filter of the caller's, the dialog keys are handled by IsDialogMessageA.
        std::function<bool(MSG&)> f = filter;
        if (!f)
            f = [hwnd](MSG& m) { return IsDialogMessageA(hwnd, &m) != FALSE; };
        RunModalLoop(
            hwnd, owner, MSGF_DIALOGBOX,
            [hwnd] {
                // The state is looked up on each test, because a pointer kept from before would
                // dangle once the window is destroyed.
                DialogWindow* s = DialogOf(hwnd);
                return !s || s->ended;
            },
            f, idleMessages);
    }
    INT_PTR result = IDCANCEL;
    bool reenable = false;
    // A window destroyed without EndDialog gives IDCANCEL, as does a loop that stopped for another
    // reason.
    if ((state = DialogOf(hwnd))) {
        result = state->ended ? state->result : IDCANCEL;
        // False when EndDialog has already enabled the owner.
        reenable = state->ownerWasEnabled;
        state->ownerWasEnabled = false;
    } else {
        reenable = wasEnabled;
    }
    if (reenable && IsWindow(owner))
        EnableWindow(owner, TRUE);
    // Destroyed after the owner is enabled again, because a disabled window can't take the
    // activation back.
    if (IsWindow(hwnd))
        DestroyTopLevel(hwnd);
    return result;
}

void RegisterDialogClass() {
    WNDCLASSA wc{};
    wc.style = CS_DBLCLKS | CS_SAVEBITS | CS_GLOBALCLASS;
    wc.lpfnWndProc = DefDlgProcA;
    // Room for the dialog procedure and the message result, which are kept in the window's extra
    // bytes.
    wc.cbWndExtra = DLGWINDOWEXTRA;
    wc.hCursor = LoadCursorA(nullptr, IDC_ARROW);
    wc.lpszClassName = WC_DIALOG;
    RegisterSystemClass(wc);
}

} // namespace platform::ui

using platform::ui::DialogOf;
using platform::ui::DialogWindow;

// ---- The Windows-shaped calls
// --------------------------------------------------------------------

LRESULT DefDlgProcA(HWND dialog, UINT msg, WPARAM wParam, LPARAM lParam) {
    return platform::ui::WindowObjects::ProcOf<DialogWindow>(dialog, msg, wParam, lParam);
}

HWND CreateDialogIndirectParamA(HINSTANCE instance, const DialogTemplate* dialog, HWND parent,
                                DLGPROC proc, LPARAM param) {
    // Modeless: the caller's message loop must call IsDialogMessageA for the dialog keys to work.
    return platform::ui::CreateDialogInternal(instance, dialog, parent, proc, param, false);
}

HWND CreateDialogParamA(HINSTANCE instance, LPCSTR name, HWND parent, DLGPROC proc, LPARAM param) {
    const DialogTemplate* t = platform::ui::FindTemplate(instance, name);
    if (!t)
        return nullptr;
    return CreateDialogIndirectParamA(instance, t, parent, proc, param);
}

INT_PTR DialogBoxIndirectParamA(HINSTANCE instance, const DialogTemplate* dialog, HWND parent,
                                DLGPROC proc, LPARAM param) {
    // A control or page given as parent stands for its top-level window, since the whole window
    // must be disabled.
    HWND owner = platform::ui::TopLevelOf(parent);
    HWND hwnd = platform::ui::CreateDialogInternal(instance, dialog, owner, proc, param, true);
    // This covers a dialog procedure that destroys its window in WM_INITDIALOG as well as a failed
    // creation.
    if (!hwnd)
        return -1;
    return platform::ui::RunModalDialog(hwnd, owner, nullptr, !(dialog->style & DS_NOIDLEMSG));
}

INT_PTR DialogBoxParamA(HINSTANCE instance, LPCSTR name, HWND parent, DLGPROC proc, LPARAM param) {
    const DialogTemplate* t = platform::ui::FindTemplate(instance, name);
    if (!t)
        return -1;
    return DialogBoxIndirectParamA(instance, t, parent, proc, param);
}

// Only marks the dialog as ended and hides it. For a modal dialog the loop in RunModalDialog sees
// the mark, and the window is destroyed there, after the calling procedure has returned. A
// modeless dialog stays hidden until its maker destroys it.
BOOL EndDialog(HWND dialog, INT_PTR result) {
    DialogWindow* state = DialogOf(dialog);
    if (!state)
        return FALSE;
    state->ended = true;
    state->result = result;
    // The owner comes back before the dialog goes, so the activation returns to it.
    if (state->modal && state->ownerWasEnabled && IsWindow(state->modalOwner)) {
        // Cleared so that RunModalDialog doesn't enable the owner a second time.
        state->ownerWasEnabled = false;
        EnableWindow(state->modalOwner, TRUE);
    }
    platform::ui::HideTopLevel(dialog);
    return TRUE;
}

// TRUE means that the message is used up, either as a dialog key or by the dispatch at the end.
// The caller must not dispatch it again.
BOOL IsDialogMessageA(HWND dialog, LPMSG msg) {
    using namespace platform::ui;
    if (!msg || !IsWindow(dialog))
        return FALSE;
    if (msg->hwnd != dialog && !IsChild(dialog, msg->hwnd))
        return FALSE;
    HWND target = msg->hwnd;
    switch (msg->message) {
    case WM_KEYDOWN: {
        // The control is asked first: one that wants this key gets it through the normal dispatch
        // below.
        DWORD code = DlgCode(target, msg);
        if (code & DLGC_WANTMESSAGE)
            break;
        switch (msg->wParam) {
        case VK_TAB: {
            if (code & DLGC_WANTTAB)
                break;
            bool back = (GetKeyState(VK_SHIFT) & 0x8000) != 0;
            HWND next = GetNextDlgTabItem(dialog, GetFocus(), back);
            if (next)
                FocusDialogControl(next);
            return TRUE;
        }
        case VK_LEFT:
        case VK_RIGHT:
        case VK_UP:
        case VK_DOWN: {
            if (code & DLGC_WANTARROWS)
                break;
            bool back = msg->wParam == VK_LEFT || msg->wParam == VK_UP;
            HWND focus = GetFocus();
            HWND next = GetNextDlgGroupItem(dialog, focus, back);
            // A group with no other usable control gives back the focused one, and nothing is
            // clicked or selected.
            if (next && next != focus) {
                SetFocus(next);
                DWORD nextCode = DlgCode(next);
                // An automatic radio button is clicked, so the arrow keys move the choice along
                // with the focus. Other buttons only get the focus.
                if ((nextCode & DLGC_RADIOBUTTON) &&
                    (GetWindowLongA(next, GWL_STYLE) & BS_TYPEMASK) == BS_AUTORADIOBUTTON)
                    SendMessageA(next, BM_CLICK, 0, 0);
                else if (nextCode & DLGC_HASSETSEL)
                    SendMessageA(next, EM_SETSEL, 0, -1);
            }
            return TRUE;
        }
        case VK_RETURN: {
            HWND focus = GetFocus();
            int id;
            HWND button = nullptr;
            // Enter presses the focused push button. Failing that it takes the default id of the
            // dialog, and IDOK when there is none.
            if (focus && IsChild(dialog, focus) && IsPushButton(focus)) {
                id = GetDlgCtrlID(focus);
                button = focus;
            } else {
                LRESULT def = SendMessageA(dialog, DM_GETDEFID, 0, 0);
                id = HIWORD(def) == DC_HASDEFID ? LOWORD(def) : IDOK;
                button = GetDlgItem(dialog, id);
            }
            // A disabled button refuses the key with a beep. When no control has the id, the
            // command is still sent, with a null handle.
            if (button && !IsWindowEnabled(button)) {
                MessageBeep(0);
                return TRUE;
            }
            SendMessageA(dialog, WM_COMMAND, MAKEWPARAM(id, BN_CLICKED),
                         reinterpret_cast<LPARAM>(button));
            return TRUE;
        }
        case VK_ESCAPE: {
            // The dialog needs no Cancel button: without one, IDCANCEL is sent with a null handle.
            HWND cancel = GetDlgItem(dialog, IDCANCEL);
            if (cancel && !IsWindowEnabled(cancel)) {
                MessageBeep(0);
                return TRUE;
            }
            SendMessageA(dialog, WM_COMMAND, MAKEWPARAM(IDCANCEL, BN_CLICKED),
                         reinterpret_cast<LPARAM>(cancel));
            return TRUE;
        }
        }
        break;
    }
    case WM_CHAR: {
        DWORD code = DlgCode(target, msg);
        // An edit field wants its characters, so a plain letter typed there is text and no
        // mnemonic.
        if (code & (DLGC_WANTCHARS | DLGC_WANTMESSAGE))
            break;
        char c = static_cast<char>(msg->wParam);
        // The keys of the dialog were handled at their key press.
        if (c == '\t' || c == '\r' || c == 27)
            return TRUE;
        if (HandleMnemonic(dialog, c))
            return TRUE;
        break;
    }
    // With Alt held the control's wishes are not asked, so mnemonics work from an edit field too.
    case WM_SYSCHAR:
        if (HandleMnemonic(dialog, static_cast<char>(msg->wParam)))
            return TRUE;
        break;
    }
    TranslateMessage(msg);
    DispatchMessageA(msg);
    return TRUE;
}

// Finds the next control that is a tab stop, shown and enabled, wrapping at the ends. The given
// control is tried last. If nothing fits, it is returned as it is, or null when there was no
// start.
HWND GetNextDlgTabItem(HWND dialog, HWND control, BOOL previous) {
    std::vector<HWND> list = platform::ui::DialogControls(dialog);
    int n = static_cast<int>(list.size());
    if (n == 0)
        return nullptr;
    int start = control ? platform::ui::IndexIn(list, control) : -1;
    for (int k = 1; k <= n; ++k) {
        int i;
        // Without a start, forward begins at 0 and backward at n - 1. With one, the added n keeps
        // the index from going negative: of 5 controls, one back from 0 is (-1 + 5) % 5 = 4.
        if (start < 0)
            i = previous ? n - k : k - 1;
        else
            i = ((previous ? start - k : start + k) % n + n) % n;
        HWND h = list[static_cast<size_t>(i)];
        if ((GetWindowLongA(h, GWL_STYLE) & WS_TABSTOP) && platform::ui::Usable(h))
            return h;
    }
    return start >= 0 ? list[static_cast<size_t>(start)] : nullptr;
}

HWND GetNextDlgGroupItem(HWND dialog, HWND control, BOOL previous) {
    if (!control)
        return GetNextDlgTabItem(dialog, nullptr, previous);
    std::vector<HWND> all = platform::ui::DialogControls(dialog);
    int at = platform::ui::IndexIn(all, control);
    if (at < 0)
        return nullptr;
    // The listed control is used, because the given window may be a part inside it, such as the
    // edit field of a combo box.
    std::vector<HWND> group = platform::ui::ControlGroup(all[static_cast<size_t>(at)]);
    int n = static_cast<int>(group.size());
    int start = platform::ui::IndexIn(group, control);
    if (start < 0)
        return control;
    // Stops before n, so the start itself is not tried; it is the answer when no other member is
    // usable.
    for (int k = 1; k < n; ++k) {
        int i = ((previous ? start - k : start + k) % n + n) % n;
        HWND h = group[static_cast<size_t>(i)];
        if (platform::ui::Usable(h))
            return h;
    }
    return group[static_cast<size_t>(start)];
}

BOOL MapDialogRect(HWND dialog, LPRECT rect) {
    DialogWindow* state = DialogOf(dialog);
    if (!state || !rect)
        return FALSE;
    // The units were fixed when the dialog was made; a later WM_SETFONT doesn't change them.
    const platform::ui::DialogUnits& u = state->units;
    rect->left = u.X(rect->left);
    rect->right = u.X(rect->right);
    rect->top = u.Y(rect->top);
    rect->bottom = u.Y(rect->bottom);
    return TRUE;
}

UINT GetDlgItemTextA(HWND dialog, int id, LPSTR buffer, int size) {
    if (!buffer || size <= 0)
        return 0;
    // Emptied first, so the buffer holds a valid string even when there is no such control.
    buffer[0] = 0;
    HWND c = GetDlgItem(dialog, id);
    if (!c)
        return 0;
    return static_cast<UINT>(GetWindowTextA(c, buffer, size));
}

BOOL SetDlgItemTextA(HWND dialog, int id, LPCSTR text) {
    HWND c = GetDlgItem(dialog, id);
    return c ? SetWindowTextA(c, text) : FALSE;
}

// Reads a whole number with spaces allowed around it. Anything else in the text, or a value out of
// range, gives 0 with `translated` FALSE, which is how a caller tells a failure from a real 0.
UINT GetDlgItemInt(HWND dialog, int id, BOOL* translated, BOOL isSigned) {
    if (translated)
        *translated = FALSE;
    char text[64];
    if (!GetDlgItemTextA(dialog, id, text, sizeof text))
        return 0;
    const char* p = text;
    while (*p == ' ')
        ++p;
    bool negative = false;
    if (isSigned && *p == '-') {
        negative = true;
        ++p;
    }
    if (!isdigit(static_cast<unsigned char>(*p)))
        return 0;
    uint64_t v = 0;
    for (; isdigit(static_cast<unsigned char>(*p)); ++p) {
        v = v * 10 + static_cast<uint64_t>(*p - '0');
        // Tested after each digit: v is at most 0xFFFFFFFF before the next multiplication, so the
        // 64-bit value can't overflow however many digits follow.
        if (v > 0xFFFFFFFFull)
            return 0;
    }
    while (*p == ' ')
        ++p;
    if (*p)
        return 0;
    // The negative range reaches one further: -2147483648 is taken, 2147483648 is not.
    if (isSigned && (negative ? v > 0x80000000ull : v > 0x7FFFFFFFull))
        return 0;
    if (translated)
        *translated = TRUE;
    // Negated in 64 bits, since 2147483648 has no 32-bit signed form. "-1" comes back as
    // 0xFFFFFFFF, which the caller casts to int.
    return negative ? static_cast<UINT>(-static_cast<int64_t>(v)) : static_cast<UINT>(v);
}

BOOL SetDlgItemInt(HWND dialog, int id, UINT value, BOOL isSigned) {
    char text[32];
    if (isSigned)
        snprintf(text, sizeof text, "%d", static_cast<int>(value));
    else
        snprintf(text, sizeof text, "%u", value);
    return SetDlgItemTextA(dialog, id, text);
}

BOOL CheckDlgButton(HWND dialog, int id, UINT check) {
    HWND c = GetDlgItem(dialog, id);
    if (!c)
        return FALSE;
    SendMessageA(c, BM_SETCHECK, check, 0);
    return TRUE;
}

UINT IsDlgButtonChecked(HWND dialog, int id) {
    HWND c = GetDlgItem(dialog, id);
    // A missing control reads as unchecked.
    return c ? static_cast<UINT>(SendMessageA(c, BM_GETCHECK, 0, 0)) : 0;
}

// Both ends of the range count, and ids without a control are passed over. A `check` outside the
// range clears the whole group.
BOOL CheckRadioButton(HWND dialog, int first, int last, int check) {
    bool any = false;
    for (int id = first; id <= last; ++id)
        if (HWND c = GetDlgItem(dialog, id)) {
            SendMessageA(c, BM_SETCHECK, id == check ? BST_CHECKED : BST_UNCHECKED, 0);
            any = true;
        }
    return any ? TRUE : FALSE;
}

LRESULT SendDlgItemMessageA(HWND dialog, int id, UINT msg, WPARAM wParam, LPARAM lParam) {
    HWND c = GetDlgItem(dialog, id);
    // Zero may be the control's own answer or mean that there is no such control.
    return c ? SendMessageA(c, msg, wParam, lParam) : 0;
}
