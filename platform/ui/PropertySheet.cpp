// Property sheets: a dialog holding a tab control, one child dialog per page (made when first
// shown) and the OK, Cancel, Apply and Help buttons, with the page notifications.
#include <algorithm>
#include <memory>
#include <string>
#include <vector>

#include "platform/core/Monitors.h"
#include "platform/core/ResourceTable.h"
#include "platform/ui/DialogManager.h"
#include "platform/ui/Paint3d.h"

namespace {

constexpr int kMarginDlu = 4;
constexpr int kButtonWidthDlu = 50;
constexpr int kButtonHeightDlu = 14;

// State of one sheet, reached from its window through DWL_USER. `pages`, `templates` and `windows`
// run in parallel: one index means the same page in all three. A modal sheet is owned by
// PropertySheetA's unique_ptr; a modeless one belongs to its window and is deleted in WM_DESTROY.
struct Sheet {
    PROPSHEETHEADERA header{};
    // Not resized once the sheet window exists, because each page dialog is given the address of
    // its element as its creation parameter.
    std::vector<PROPSHEETPAGEA> pages;
    std::vector<DialogTemplate> templates; // each page's template, made a child
    // An entry stays null until ActivatePage first shows that page; loops over the pages must
    // allow for that.
    std::vector<HWND> windows;
    int current = -1;
    HWND hwnd = nullptr;
    HWND tab = nullptr;
    bool modal = true;
    std::string caption;
    std::vector<DialogItemTemplate> items;
    // Points into `caption` and `items`, so both must be final before it is filled in.
    DialogTemplate sheetTemplate{};
};

// Uses the in-memory template when PSP_DLGINDIRECT is set, otherwise looks up the page's dialog
// resource. Null means the resource was not found, which makes PropertySheetA give up with -1.
const DialogTemplate* PageTemplate(const PROPSHEETPAGEA& page) {
    if (page.dwFlags & PSP_DLGINDIRECT)
        return page.pResource;
    HRSRC res = FindResourceA(page.hInstance, page.pszTemplate, RT_DIALOG);
    if (!res)
        return nullptr;
    return static_cast<const DialogTemplate*>(LockResource(LoadResource(page.hInstance, res)));
}

// Null until WM_INITDIALOG has stored the pointer, and again once a modeless sheet has been freed,
// hence the null tests in SheetProc.
Sheet* SheetOf(HWND hwnd) {
    return reinterpret_cast<Sheet*>(GetWindowLongA(hwnd, DWL_USER));
}

// Sends a PSN_ code as WM_NOTIFY and returns the page's answer. A bad index, including the initial
// -1, or a page not yet made gives 0, which callers read as consent: 0 lets a page be left,
// applied or cancelled.
LRESULT NotifyPage(Sheet& s, int index, int code) {
    if (index < 0 || index >= static_cast<int>(s.windows.size()) || !s.windows[index])
        return 0;
    PSHNOTIFY n{};
    n.hdr.hwndFrom = s.hwnd;
    n.hdr.idFrom = 0;
    n.hdr.code = code;
    return SendMessageA(s.windows[static_cast<size_t>(index)], WM_NOTIFY, 0,
                        reinterpret_cast<LPARAM>(&n));
}

// The pages are children of the sheet, not of the tab control, so the tab's screen rectangle is
// moved to the sheet's client coordinates first. TCM_ADJUSTRECT with FALSE then cuts it down to
// the display area below the tabs.
RECT PageArea(Sheet& s) {
    RECT r;
    GetWindowRect(s.tab, &r);
    POINT tl{r.left, r.top};
    ScreenToClient(s.hwnd, &tl);
    RECT area{tl.x, tl.y, tl.x + (r.right - r.left), tl.y + (r.bottom - r.top)};
    SendMessageA(s.tab, TCM_ADJUSTRECT, FALSE, reinterpret_cast<LPARAM>(&area));
    return area;
}

// Makes the page if needed, then swaps it with the one on show. It does not ask the old page for
// permission; a caller that needs consent calls LeavePage first. If creation fails, `current` and
// the visible page stay as they were.
bool ActivatePage(Sheet& s, int index) {
    if (index < 0 || index >= static_cast<int>(s.pages.size()))
        return false;
    if (!s.windows[static_cast<size_t>(index)]) {
        const DialogTemplate& t = s.templates[static_cast<size_t>(index)];
        PROPSHEETPAGEA& page = s.pages[static_cast<size_t>(index)];
        HWND w = CreateDialogIndirectParamA(page.hInstance, &t, s.hwnd, page.pfnDlgProc,
                                            reinterpret_cast<LPARAM>(&page));
        if (!w)
            return false;
        s.windows[static_cast<size_t>(index)] = w;
        RECT area = PageArea(s);
        // HWND_TOP puts the page above the tab control, its sibling, which covers the same area.
        SetWindowPos(w, HWND_TOP, area.left, area.top, area.right - area.left,
                     area.bottom - area.top, SWP_NOACTIVATE);
    }
    HWND old = s.current >= 0 ? s.windows[static_cast<size_t>(s.current)] : nullptr;
    // Set before the notification, so a page that asks for PSM_GETCURRENTPAGEHWND while handling
    // PSN_SETACTIVE gets itself. A new page is still hidden then and can fill its controls before
    // it appears.
    s.current = index;
    NotifyPage(s, index, PSN_SETACTIVE);
    HWND w = s.windows[static_cast<size_t>(index)];
    if (old && old != w)
        ShowWindow(old, SW_HIDE);
    ShowWindow(w, SW_SHOW);
    // Keeps the tabs in step when the change came from code or the keyboard. TCM_SETCURSEL raises
    // no TCN_SELCHANGING or TCN_SELCHANGE, so this does not come back here.
    SendMessageA(s.tab, TCM_SETCURSEL, static_cast<WPARAM>(index), 0);
    return true;
}

// Asks the page on show to let go; true when it did.
bool LeavePage(Sheet& s) {
    if (s.current < 0)
        return true;
    return NotifyPage(s, s.current, PSN_KILLACTIVE) == 0;
}

// The current page must first agree to PSN_KILLACTIVE; then each page made so far gets PSN_APPLY
// in index order. Pages never opened are skipped, as they hold no edits. The first refusal stops
// the loop, but pages before it have already applied.
bool Apply(Sheet& s) {
    if (!LeavePage(s))
        return false;
    for (int i = 0; i < static_cast<int>(s.windows.size()); ++i) {
        if (!s.windows[static_cast<size_t>(i)])
            continue;
        LRESULT r = NotifyPage(s, i, PSN_APPLY);
        if (r == PSNRET_INVALID_NOCHANGEPAGE)
            return false;
        // PSNRET_INVALID brings the refusing page forward so the user can correct it;
        // PSNRET_INVALID_NOCHANGEPAGE above leaves the current page on show.
        if (r == PSNRET_INVALID) {
            ActivatePage(s, i);
            return false;
        }
    }
    return true;
}

// For a modeless sheet, DestroyWindow runs WM_DESTROY, which deletes `s` before this returns, so
// callers must not touch the sheet afterwards. `result` matters only to a modal sheet.
void EndSheet(Sheet& s, INT_PTR result) {
    if (s.modal) {
        EndDialog(s.hwnd, result);
    } else {
        DestroyWindow(s.hwnd);
    }
}

void SwitchPage(Sheet& s, int delta) {
    int n = static_cast<int>(s.pages.size());
    if (n < 2 || !LeavePage(s))
        return;
    // Adding n before the second remainder keeps the index non-negative: with 3 pages, going back
    // from 0 gives -1, then 2; going forward from 2 gives 0.
    ActivatePage(s, ((s.current + delta) % n + n) % n);
    if (s.current >= 0)
        if (HWND first =
                GetNextDlgTabItem(s.windows[static_cast<size_t>(s.current)], nullptr, FALSE))
            platform::ui::FocusDialogControl(first);
}

INT_PTR CALLBACK SheetProc(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam) {
    Sheet* s = SheetOf(hwnd);
    switch (msg) {
    case WM_INITDIALOG: {
        s = reinterpret_cast<Sheet*>(lParam);
        // Stored before anything else, because the first page may send PSM_ messages back to the
        // sheet while it is being made.
        SetWindowLongA(hwnd, DWL_USER, lParam);
        s->hwnd = hwnd;
        s->tab = GetDlgItem(hwnd, ID_PSHEET_TAB);
        for (size_t i = 0; i < s->pages.size(); ++i) {
            const PROPSHEETPAGEA& p = s->pages[i];
            // A title given as a resource identifier is not loaded; the page then gets its
            // template's caption, or an empty tab label if there is none.
            std::string title =
                (p.dwFlags & PSP_USETITLE) && p.pszTitle && !IS_INTRESOURCE(p.pszTitle)
                    ? p.pszTitle
                    : (s->templates[i].caption ? s->templates[i].caption : "");
            TCITEMA item{};
            item.mask = TCIF_TEXT;
            item.pszText = title.data();
            SendMessageA(s->tab, TCM_INSERTITEMA, i, reinterpret_cast<LPARAM>(&item));
        }
        // Apply starts grey and is enabled by PSM_CHANGED. The button does not exist under
        // PSH_NOAPPLYNOW.
        if (HWND apply = GetDlgItem(hwnd, ID_APPLY_NOW))
            EnableWindow(apply, FALSE);
        if (s->header.dwFlags & PSH_USECALLBACK && s->header.pfnCallback)
            s->header.pfnCallback(hwnd, PSCB_INITIALIZED, 0);
        // A start page past the end becomes the last one: 7 with 3 pages gives 2. PropertySheetA
        // rejects an empty page list, so size() - 1 cannot wrap.
        int start = static_cast<int>(
            std::min<UINT>(s->header.nStartPage, static_cast<UINT>(s->pages.size() - 1)));
        ActivatePage(*s, start);
        if (auto* state = platform::ui::DialogOf(hwnd))
            state->savedFocus = s->tab;
        // FALSE tells the dialog manager not to set its own default focus.
        return FALSE;
    }
    case WM_NOTIFY: {
        auto* n = reinterpret_cast<NMHDR*>(lParam);
        if (!s || !n || n->hwndFrom != s->tab)
            return FALSE;
        if (n->code == TCN_SELCHANGING) {
            // The tab control takes TRUE as "refuse the change", the opposite of LeavePage's
            // answer. The value goes through DWL_MSGRESULT, and returning TRUE marks it as set.
            SetWindowLongA(hwnd, DWL_MSGRESULT, LeavePage(*s) ? FALSE : TRUE);
            return TRUE;
        }
        if (n->code == TCN_SELCHANGE) {
            // The old page already agreed during TCN_SELCHANGING and the control has moved its
            // selection, so the page is switched without asking again.
            ActivatePage(*s, static_cast<int>(SendMessageA(s->tab, TCM_GETCURSEL, 0, 0)));
            return TRUE;
        }
        return FALSE;
    }
    case WM_COMMAND:
        if (!s)
            return FALSE;
        switch (LOWORD(wParam)) {
        case IDOK:
            if (Apply(*s))
                EndSheet(*s, 1);
            return TRUE;
        case IDCANCEL:
            // Only the current page can veto the cancel, with a nonzero answer. After that, every
            // page made so far is told to drop its changes through PSN_RESET.
            if (NotifyPage(*s, s->current, PSN_QUERYCANCEL))
                return TRUE;
            for (int i = 0; i < static_cast<int>(s->windows.size()); ++i)
                NotifyPage(*s, i, PSN_RESET);
            EndSheet(*s, 0);
            return TRUE;
        case ID_APPLY_NOW:
            if (Apply(*s))
                if (HWND apply = GetDlgItem(hwnd, ID_APPLY_NOW))
                    EnableWindow(apply, FALSE);
            return TRUE;
        case IDHELP:
            NotifyPage(*s, s->current, PSN_HELP);
            return TRUE;
        }
        return FALSE;
    case PSM_CHANGED:
    case PSM_UNCHANGED:
        if (HWND apply = GetDlgItem(hwnd, ID_APPLY_NOW))
            EnableWindow(apply, msg == PSM_CHANGED);
        return TRUE;
    case PSM_SETCURSEL:
        if (s && LeavePage(*s))
            ActivatePage(*s, static_cast<int>(wParam));
        return TRUE;
    case PSM_APPLY:
        SetWindowLongA(hwnd, DWL_MSGRESULT, s && Apply(*s) ? TRUE : FALSE);
        return TRUE;
    case PSM_PRESSBUTTON: {
        int id = wParam == PSBTN_OK         ? IDOK
                 : wParam == PSBTN_CANCEL   ? IDCANCEL
                 : wParam == PSBTN_APPLYNOW ? ID_APPLY_NOW
                 : wParam == PSBTN_HELP     ? IDHELP
                                            : 0;
        // Posted rather than sent, so a page pressing OK or Cancel from its own handler returns
        // from it before the sheet can be destroyed. Other button codes map to 0 and are ignored.
        if (id)
            PostMessageA(hwnd, WM_COMMAND, MAKEWPARAM(id, BN_CLICKED),
                         reinterpret_cast<LPARAM>(GetDlgItem(hwnd, id)));
        return TRUE;
    }
    case PSM_SETTITLEA: {
        const char* text = reinterpret_cast<const char*>(lParam);
        std::string title = text && !IS_INTRESOURCE(text) ? text : "";
        if (wParam & PSH_PROPTITLE)
            title = "Properties for " + title;
        SetWindowTextA(hwnd, title.c_str());
        return TRUE;
    }
    case PSM_CANCELTOCLOSE:
        // Only the label changes; the button keeps IDCANCEL and still takes the cancel path.
        SetDlgItemTextA(hwnd, IDCANCEL, "Close");
        return TRUE;
    case PSM_GETTABCONTROL:
        SetWindowLongA(hwnd, DWL_MSGRESULT, reinterpret_cast<LONG_PTR>(s ? s->tab : nullptr));
        return TRUE;
    case PSM_GETCURRENTPAGEHWND:
        SetWindowLongA(hwnd, DWL_MSGRESULT,
                       reinterpret_cast<LONG_PTR>(s && s->current >= 0
                                                      ? s->windows[static_cast<size_t>(s->current)]
                                                      : nullptr));
        return TRUE;
    case WM_DESTROY:
        if (s && !s->modal) {
            // Cleared before the delete: the page windows outlive this message, and anything they
            // still send to the sheet must find null.
            SetWindowLongA(hwnd, DWL_USER, 0);
            delete s;
        }
        return FALSE;
    }
    return FALSE;
}

} // namespace

// Runs a sheet from an array of PROPSHEETPAGEA. Returns -1 for an unusable header, a missing page
// template or a failed creation; a modeless sheet returns its window handle, a modal one 1 after
// OK and 0 otherwise.
INT_PTR PropertySheetA(LPCPROPSHEETHEADERA header) {
    if (!header || !(header->dwFlags & PSH_PROPSHEETPAGE) || !header->ppsp || header->nPages == 0)
        return -1;
    auto sheet = std::make_unique<Sheet>();
    Sheet& s = *sheet;
    s.header = *header;
    s.modal = !(header->dwFlags & PSH_MODELESS);
    // The page structures are copied, so the caller's array need not outlive the call for a
    // modeless sheet. Strings and templates they point to are not copied.
    s.pages.assign(header->ppsp, header->ppsp + header->nPages);
    s.windows.assign(s.pages.size(), nullptr);
    short pageCx = 0, pageCy = 0;
    for (const PROPSHEETPAGEA& p : s.pages) {
        const DialogTemplate* t = PageTemplate(p);
        if (!t)
            return -1;
        DialogTemplate child = *t;
        // Removes the frame of a stand-alone dialog and WS_VISIBLE, leaving the showing to
        // ActivatePage. DS_CONTROL lets Tab move between the sheet's controls and the page's.
        child.style = (child.style & ~(WS_POPUP | WS_CAPTION | WS_SYSMENU | WS_VISIBLE |
                                       DS_MODALFRAME | WS_THICKFRAME)) |
                      WS_CHILD | DS_CONTROL;
        child.x = 0;
        child.y = 0;
        s.templates.push_back(child);
        pageCx = std::max(pageCx, t->cx);
        pageCy = std::max(pageCy, t->cy);
    }
    // The sheet: the tab control around the largest page, the buttons below at the right.
    int tabRowDlu = 14;
    // In dialog units: a largest page of 200 x 140 gives a tab control of 208 x 162 and puts the
    // buttons at y = 170.
    short tabCx = static_cast<short>(pageCx + 2 * kMarginDlu);
    short tabCy = static_cast<short>(pageCy + tabRowDlu + 2 * kMarginDlu);
    short buttonY = static_cast<short>(kMarginDlu + tabCy + kMarginDlu);
    std::vector<std::pair<int, const char*>> buttons = {{IDOK, "OK"}, {IDCANCEL, "Cancel"}};
    if (!(header->dwFlags & PSH_NOAPPLYNOW))
        buttons.push_back({ID_APPLY_NOW, "&Apply"});
    if (header->dwFlags & PSH_HASHELP)
        buttons.push_back({IDHELP, "&Help"});
    // Wide enough for the page and for the row of buttons.
    int n = static_cast<int>(buttons.size());
    int buttonsCx = n * kButtonWidthDlu + (n - 1) * kMarginDlu;
    short sheetCx = static_cast<short>(std::max<int>(tabCx, buttonsCx) + 2 * kMarginDlu);
    // Widens the tab control when the buttons decide the width: with a 100-unit page and four
    // buttons, the row takes 212, the sheet 220 and the tab control grows from 108 to 212.
    tabCx = static_cast<short>(sheetCx - 2 * kMarginDlu);
    // The pages lie over the tab control as its siblings: it clips them out of what it paints,
    // or a repaint of the tabs would wipe the shown page.
    s.items.push_back(dlg::Control("", ID_PSHEET_TAB, WC_TABCONTROLA,
                                   WS_VISIBLE | WS_TABSTOP | WS_CLIPSIBLINGS, kMarginDlu,
                                   kMarginDlu, tabCx, tabCy));
    // Right-aligns the row: a 216-unit sheet with three buttons starts them at 54, 108 and 162,
    // the last ending at 212, one margin from the edge.
    int x = sheetCx - kMarginDlu - n * kButtonWidthDlu - (n - 1) * kMarginDlu;
    for (const auto& [id, text] : buttons) {
        s.items.push_back(id == IDOK ? dlg::DefPushButton(text, id, static_cast<short>(x), buttonY,
                                                          kButtonWidthDlu, kButtonHeightDlu)
                                     : dlg::PushButton(text, id, static_cast<short>(x), buttonY,
                                                       kButtonWidthDlu, kButtonHeightDlu));
        x += kButtonWidthDlu + kMarginDlu;
    }
    s.caption = header->pszCaption && !IS_INTRESOURCE(header->pszCaption) ? header->pszCaption : "";
    if (header->dwFlags & PSH_PROPTITLE)
        s.caption = "Properties for " + s.caption;
    DialogTemplate& t = s.sheetTemplate;
    t.style = WS_POPUP | WS_CAPTION | WS_SYSMENU | DS_MODALFRAME | DS_SETFONT | DS_3DLOOK;
    t.cx = sheetCx;
    t.cy = static_cast<short>(buttonY + kButtonHeightDlu + kMarginDlu);
    t.caption = s.caption.c_str();
    t.fontFace = "MS Sans Serif";
    t.pointSize = 8;
    t.items = s.items.data();
    t.itemCount = static_cast<int>(s.items.size());
    HWND owner = header->hwndParent;
    // A popup is owned by a top-level window, so a child passed as parent is replaced by its first
    // ancestor that is not a child.
    while (owner && (GetWindowLongA(owner, GWL_STYLE) & WS_CHILD))
        owner = GetParent(owner);
    // WM_INITDIALOG and the making of the first page happen inside this call, so `s` must be
    // complete by now.
    HWND hwnd = CreateDialogIndirectParamA(header->hInstance, &t, owner, SheetProc,
                                           reinterpret_cast<LPARAM>(&s));
    if (!hwnd)
        return -1;
    // Centred over the owner, or on the screen.
    RECT wr;
    GetWindowRect(hwnd, &wr);
    const RECT monitor = platform::MonitorRectForOwner(owner);
    RECT over = monitor;
    // A minimized or hidden owner gives no useful place to centre on, so the monitor's rectangle
    // is used.
    if (owner && IsWindowVisible(owner) && !IsIconic(owner))
        GetWindowRect(owner, &over);
    const POINT at =
        platform::CentredOver(over, monitor, SIZE{wr.right - wr.left, wr.bottom - wr.top});
    SetWindowPos(hwnd, nullptr, at.x, at.y, 0, 0, SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
    if (!s.modal) {
        ShowWindow(hwnd, SW_SHOWNORMAL);
        // From here the window owns the Sheet, and WM_DESTROY frees it.
        sheet.release();
        return reinterpret_cast<INT_PTR>(hwnd);
    }
    INT_PTR result = platform::ui::RunModalDialog(hwnd, owner, [hwnd](MSG& m) {
        Sheet* sh = SheetOf(hwnd);
        // Ctrl+Tab and Ctrl+Page Down go forward, Ctrl+Shift+Tab and Ctrl+Page Up back. They are
        // taken before IsDialogMessageA, which would treat Tab as a move between controls.
        if (sh && m.message == WM_KEYDOWN && (GetKeyState(VK_CONTROL) & 0x8000) &&
            (m.wParam == VK_TAB || m.wParam == VK_PRIOR || m.wParam == VK_NEXT)) {
            bool back =
                m.wParam == VK_PRIOR || (m.wParam == VK_TAB && (GetKeyState(VK_SHIFT) & 0x8000));
            SwitchPage(*sh, back ? -1 : 1);
            return true;
        }
        return IsDialogMessageA(hwnd, &m) != FALSE;
    });
    return result == 1 ? 1 : 0;
}
