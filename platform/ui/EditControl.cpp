/*
 * Implements a single-line text edit control on the Win32 message model. Proc receives the window
 * messages and turns keys, mouse actions and EM_ requests into two basic operations: SetSelection,
 * which moves the anchor and caret, and ReplaceSelection, which changes the text. Both work on
 * byte offsets into m_text that should lie on character boundaries, while m_scroll holds the
 * horizontal shift in pixels. XOf and IndexAt convert between offsets and client x positions, and
 * Paint uses the same XOf, so clicks and drawing agree. After an edit the order is save undo,
 * change the text, scroll, repaint, then notify the parent, because a handler may destroy the
 * window.
 */
#include "platform/ui/EditControl.h"

#include <algorithm>
#include <cctype>
#include <cstring>

#include "platform/core/Platform.h"
#include "platform/ui/Clipboard.h"
#include "platform/ui/Paint3d.h"

namespace platform::ui {

namespace {

// The limit that EM_LIMITTEXT sets when it is given 0; it still fits a positive 32-bit int for
// callers that store the EM_GETLIMITTEXT result in one.
constexpr size_t kUnlimited = 0x7FFFFFFE;

// Bytes from 0x80 up count as word characters. In UTF-8 each byte of a multi-byte character is in
// that range, so a word search does not stop inside one.
bool IsWordChar(char c) {
    auto u = static_cast<unsigned char>(c);
    return u >= 0x80 || isalnum(u) || c == '_';
}

} // namespace

// The result can be shorter in bytes than m_text: a password of three characters, one of them two
// bytes long, is four bytes of text but three marks. Offsets into m_text must therefore be
// converted before they index this string, as Paint does.
std::string EditControl::Display() const {
    if (!m_password && !(Style() & ES_PASSWORD))
        return m_text;
    // One password character per character of the text.
    char p = m_password ? m_password : '*';
    std::string s;
    for (size_t i = 0; i < m_text.size(); i = NextChar(m_text, i))
        s += p;
    return s;
}

// The client area less the margins, not shifted by m_scroll. Margins wider than the control give
// an empty rectangle at the left margin, so the width callers compute from it is not negative.
RECT EditControl::TextRect() const {
    RECT r;
    GetClientRect(m_hwnd, &r);
    r.left += m_leftMargin;
    r.right -= m_rightMargin;
    if (r.right < r.left)
        r.right = r.left;
    return r;
}

// Centres the line vertically: a 13 pixel font in a client area 20 high starts at 3. A font taller
// than the control starts at 0, so the tops of the letters stay visible.
int EditControl::TextTop() const {
    RECT r;
    GetClientRect(m_hwnd, &r);
    int h = paint::FontHeight(Font());
    int top = (r.bottom - h) / 2;
    return top > 0 ? top : 0;
}

// Measures what is shown, not what is stored: password text is replaced by as many marks as it has
// characters. Without this the caret and hit testing would drift away from the drawn marks, and
// the widths would depend on the hidden text.
int EditControl::Measure(const std::string& text) const {
    if (text.empty())
        return 0;
    std::string shown = text;
    if (m_password || (Style() & ES_PASSWORD)) {
        size_t count = 0;
        for (size_t i = 0; i < text.size(); i = NextChar(text, i))
            ++count;
        shown.assign(count, m_password ? m_password : '*');
    }
    HDC dc = GetDC(m_hwnd);
    // The inner block ends the font selection before the DC is released.
    int w;
    {
        paint::ScopedSelect select(dc, Font());
        w = paint::TextSize(dc, shown.c_str(), static_cast<int>(shown.size())).cx;
    }
    ReleaseDC(m_hwnd, dc);
    return w;
}

int EditControl::Width(size_t from, size_t to) const {
    if (to <= from)
        return 0;
    return Measure(m_text.substr(from, to - from));
}

// Gives the client x of a character boundary, which may lie outside the text rectangle when the
// text is scrolled. Alignment counts only without ES_AUTOHSCROLL: with 100 pixels of room and 40
// of text, centring adds 30 and right alignment 60. A style with both bits set is centred.
int EditControl::XOf(size_t index) const {
    RECT tr = TextRect();
    int x = tr.left - m_scroll + Width(0, index);
    DWORD align = Style() & (ES_CENTER | ES_RIGHT);
    if (align && !(Style() & ES_AUTOHSCROLL)) {
        int total = Width(0, m_text.size());
        int room = tr.right - tr.left;
        if (align & ES_CENTER)
            x += (room - total) / 2;
        else if (align & ES_RIGHT)
            x += room - total;
    }
    return x;
}

// Tries each boundary in turn, and a tie stays with the earlier one: with boundaries at 0, 8 and
// 16, x = 4 gives the first and x = 5 the second. Positions before or after the text give its
// start or end. Each step measures the prefix again, so the cost grows quickly with long text.
size_t EditControl::IndexAt(int x) const {
    // The character boundary nearest to x.
    size_t best = 0;
    int bestDistance = std::abs(XOf(0) - x);
    for (size_t i = NextChar(m_text, 0); i <= m_text.size();) {
        int d = std::abs(XOf(i) - x);
        if (d < bestDistance) {
            best = i;
            bestDistance = d;
        }
        // The end of the text is itself a candidate, so it is compared first and only then ends
        // the loop.
        if (i == m_text.size())
            break;
        i = NextChar(m_text, i);
    }
    return best;
}

// Reports a change already made to the text. The modified flag is set first so that handlers see
// it, and EN_CHANGE is dropped when EN_UPDATE fails or its handler destroys the window.
void EditControl::Changed() {
    m_modified = true;
    HWND hwnd = m_hwnd;
    if (Notify(EN_UPDATE) && IsWindow(hwnd))
        Notify(EN_CHANGE);
}

// Keeps one level of undo as a full copy of the text and selection. It must run before m_text is
// touched.
void EditControl::SaveUndo() {
    m_undoText = m_text;
    m_undoAnchor = m_anchor;
    m_undoCaret = m_caret;
    m_canUndo = true;
}

// The path for typing, pasting, deleting and EM_REPLACESEL; an empty insert deletes the selection.
// Returns false only when nothing was changed. The window may be gone on return, because the
// parent is notified from here.
bool EditControl::ReplaceSelection(const std::string& insert, bool fromUser) {
    std::string text = insert;
    DWORD style = Style();
    if (style & ES_UPPERCASE)
        for (char& c : text)
            c = static_cast<char>(toupper(static_cast<unsigned char>(c)));
    if (style & ES_LOWERCASE)
        for (char& c : text)
            c = static_cast<char>(tolower(static_cast<unsigned char>(c)));
    // A single line: the text stops at the first line break.
    if (size_t nl = text.find_first_of("\r\n"); nl != std::string::npos)
        text.resize(nl);
    size_t start = SelStart(), end = SelEnd();
    size_t kept = m_text.size() - (end - start);
    bool truncated = false;
    // The limit counts bytes. With a limit of 10, eight bytes of text and two of them selected,
    // six are kept and four may go in; a two-byte character that would end at byte five is left
    // out whole. Text already over the limit leaves no room.
    if (kept + text.size() > m_limit) {
        size_t room = m_limit > kept ? m_limit - kept : 0;
        // Cut on a character boundary.
        size_t cut = 0;
        while (cut < text.size() && NextChar(text, cut) <= room)
            cut = NextChar(text, cut);
        text.resize(cut);
        truncated = true;
    }
    if (fromUser && !(style & ES_AUTOHSCROLL)) {
        // Without automatic scrolling the text must fit the control.
        int w = Measure(m_text.substr(0, start) + text + m_text.substr(end));
        RECT tr = TextRect();
        if (w > tr.right - tr.left) {
            truncated = true;
            text.clear();
        }
    }
    // Nothing to insert and nothing to delete: leaving before SaveUndo keeps the earlier undo
    // state when a key press is refused.
    if (text.empty() && start == end) {
        if (truncated) {
            MessageBeep(0);
            Notify(EN_MAXTEXT);
        }
        return false;
    }
    SaveUndo();
    m_text.replace(start, end - start, text);
    m_anchor = m_caret = start + text.size();
    EnsureCaretVisible();
    RestartCaret();
    InvalidateRect(m_hwnd, nullptr, FALSE);
    // The handle is copied because the EN_MAXTEXT handler may destroy the window. The text has
    // changed by then, so the early exit still returns true.
    HWND hwnd = m_hwnd;
    if (truncated) {
        MessageBeep(0);
        if (!Notify(EN_MAXTEXT) || !IsWindow(hwnd))
            return true;
    }
    Changed();
    return true;
}

// Offsets past the end are clamped, and the anchor may lie after the caret, as when selecting
// leftwards. This neither scrolls nor restarts the caret blink; callers do that themselves,
// usually through MoveCaret.
void EditControl::SetSelection(size_t anchor, size_t caret) {
    anchor = std::min(anchor, m_text.size());
    caret = std::min(caret, m_text.size());
    if (anchor == m_anchor && caret == m_caret)
        return;
    m_anchor = anchor;
    m_caret = caret;
    InvalidateRect(m_hwnd, nullptr, FALSE);
    // What the user selects becomes the primary selection, as X users expect (a password
    // never does).
    if (HasSelection() && !m_password && !(Style() & ES_PASSWORD))
        SetPrimarySelection(m_text.substr(SelStart(), SelEnd() - SelStart()));
}

// Extending keeps the anchor and moves only the caret; otherwise both land on the same offset and
// the selection becomes empty.
void EditControl::MoveCaret(size_t caret, bool extend) {
    SetSelection(extend ? m_anchor : caret, caret);
    EnsureCaretVisible();
    RestartCaret();
}

// Must follow whatever changes the caret, the text, the font or the width, since m_scroll is only
// corrected here. Without ES_AUTOHSCROLL the text does not scroll at all.
void EditControl::EnsureCaretVisible() {
    if (!(Style() & ES_AUTOHSCROLL)) {
        m_scroll = 0;
        return;
    }
    RECT tr = TextRect();
    int room = tr.right - tr.left;
    int x = Width(0, m_caret);
    int old = m_scroll;
    if (x < m_scroll) {
        // Scroll back a third of the width at a time, as the platform does.
        m_scroll = std::max(0, x - room / 3);
    } else if (x > m_scroll + room - 1) {
        // Scrolls a third of the width beyond what is needed, so typing at the edge does not
        // scroll on each key. With room 90, caret at 200 and text 300 wide, the shift is 200 - 90
        // + 1 + 30 = 141. Text only 210 wide caps it at 121, and the last step makes sure the cap
        // never hides the caret.
        m_scroll = x - room + 1 + room / 3;
        int total = Width(0, m_text.size());
        m_scroll = std::min(m_scroll, std::max(0, total - room + 1));
        m_scroll = std::max(m_scroll, x - room + 1);
    }
    // After a deletion the text may end well before the right edge, so it is pulled back to fill
    // the room: width 100, shift 60 and room 90 give a new shift of 11.
    int total = Width(0, m_text.size());
    if (m_scroll > 0 && total - m_scroll < room - 1)
        m_scroll = std::max(0, total - room + 1);
    if (m_scroll != old)
        InvalidateRect(m_hwnd, nullptr, FALSE);
}

// Setting a timer with the same id starts its interval again, so the caret stays lit for a full
// period after each move instead of vanishing while the user types.
void EditControl::RestartCaret() {
    if (!Focused())
        return;
    m_caretOn = true;
    SetTimer(m_hwnd, kCaretTimer, kCaretBlinkMs, nullptr);
    InvalidateRect(m_hwnd, nullptr, FALSE);
}

void EditControl::Copy() {
    if (!HasSelection() || m_password || (Style() & ES_PASSWORD))
        return;
    SetClipboardText(m_hwnd, m_text.substr(SelStart(), SelEnd() - SelStart()));
}

void EditControl::Paste() {
    if (ReadOnly()) {
        MessageBeep(0);
        return;
    }
    if (auto text = ClipboardText(m_hwnd))
        PasteText(*text);
}

// The cut at the line break comes before the digit test, so a number-only edit accepts "12" from a
// first line of "12" followed by a line of letters, but refuses "12a" entirely.
void EditControl::PasteText(std::string text) {
    // One line goes in: the text stops at its first line break.
    if (size_t nl = text.find_first_of("\r\n"); nl != std::string::npos)
        text.resize(nl);
    if (text.empty())
        return;
    // A number-only edit takes digits only, so a paste is all or nothing.
    if ((Style() & ES_NUMBER) &&
        !std::all_of(text.begin(), text.end(), [](char c) { return c >= '0' && c <= '9'; })) {
        MessageBeep(0);
        return;
    }
    ReplaceSelection(text, true);
}

void EditControl::PastePrimaryAt(int x) {
    if (ReadOnly()) {
        MessageBeep(0);
        return;
    }
    // Read first: the primary selection may be this edit's own selected text.
    auto text = PrimarySelection();
    if (!IsWindow(m_hwnd) || !text)
        return;
    // The clicked place becomes an empty selection, so the text is inserted there and does not
    // replace what was selected.
    size_t at = IndexAt(x);
    SetSelection(at, at);
    PasteText(*text);
}

void EditControl::Clear() {
    if (ReadOnly()) {
        MessageBeep(0);
        return;
    }
    if (HasSelection())
        ReplaceSelection("", true);
}

// Skips separators first, then the word before them: in "ab, cd" it goes from 6 to 4, and from 4
// to 0.
size_t EditControl::WordLeft(size_t from) const {
    size_t i = from;
    while (i > 0 && !IsWordChar(m_text[i - 1]))
        --i;
    while (i > 0 && IsWordChar(m_text[i - 1]))
        --i;
    return i;
}

// Goes past the rest of the word and then the separators, to the start of the next word: in "ab,
// cd" from 0 to 4. Past the last word it stops at the end of the text.
size_t EditControl::WordRight(size_t from) const {
    size_t i = from;
    while (i < m_text.size() && IsWordChar(m_text[i]))
        ++i;
    while (i < m_text.size() && !IsWordChar(m_text[i]))
        ++i;
    return i;
}

void EditControl::OnChar(char ch) {
    auto c = static_cast<unsigned char>(ch);
    switch (c) {
    // The clipboard keys go through the messages, so a subclass that filters the text sees
    // pastes too.
    case 3: // Ctrl+C
        SendMessageA(m_hwnd, WM_COPY, 0, 0);
        return;
    case 0x16: // Ctrl+V
        SendMessageA(m_hwnd, WM_PASTE, 0, 0);
        return;
    case 0x18: // Ctrl+X
        if (ReadOnly()) {
            MessageBeep(0);
            return;
        }
        SendMessageA(m_hwnd, WM_CUT, 0, 0);
        return;
    case 0x1A: // Ctrl+Z
        SendMessageA(m_hwnd, EM_UNDO, 0, 0);
        return;
    case 8: // Backspace
        if (ReadOnly()) {
            MessageBeep(0);
            return;
        }
        if (!HasSelection()) {
            if (m_caret == 0)
                return;
            // Backspace selects the character before the caret and deletes that selection. The
            // anchor is set directly because SetSelection would publish the character as the
            // primary selection. The undo state records this anchor, so undoing brings the
            // character back selected.
            m_anchor = PrevChar(m_text, m_caret);
        }
        ReplaceSelection("", true);
        return;
    }
    // Other control characters, such as Tab, Enter and Escape, are dropped without a beep.
    if (c < 0x20 || c == 0x7F)
        return;
    if (ReadOnly()) {
        MessageBeep(0);
        return;
    }
    if ((Style() & ES_NUMBER) && !isdigit(c)) {
        MessageBeep(0);
        return;
    }
    ReplaceSelection(std::string(1, ch), true);
}

// An unmodified Left or Right with a selection only collapses it to that edge. Shift extends from
// the anchor, Ctrl moves by words, and the two combine.
void EditControl::OnKeyDown(UINT vk) {
    bool shift = GetKeyState(VK_SHIFT) & 0x8000;
    bool ctrl = GetKeyState(VK_CONTROL) & 0x8000;
    switch (vk) {
    case VK_LEFT:
        if (HasSelection() && !shift && !ctrl)
            MoveCaret(SelStart(), false);
        else
            MoveCaret(ctrl ? WordLeft(m_caret) : PrevChar(m_text, m_caret), shift);
        break;
    case VK_RIGHT:
        if (HasSelection() && !shift && !ctrl)
            MoveCaret(SelEnd(), false);
        else
            MoveCaret(ctrl ? WordRight(m_caret) : NextChar(m_text, m_caret), shift);
        break;
    case VK_HOME:
        MoveCaret(0, shift);
        break;
    case VK_END:
        MoveCaret(m_text.size(), shift);
        break;
    case VK_DELETE:
        if (ReadOnly()) {
            MessageBeep(0);
            break;
        }
        if (shift) {
            SendMessageA(m_hwnd, WM_CUT, 0, 0);
            break;
        }
        if (!HasSelection()) {
            if (m_caret >= m_text.size())
                break;
            // The same method as Backspace, with the anchor placed after the next character.
            m_anchor = NextChar(m_text, m_caret);
        }
        ReplaceSelection("", true);
        break;
    case VK_INSERT:
        if (ctrl)
            SendMessageA(m_hwnd, WM_COPY, 0, 0);
        else if (shift)
            SendMessageA(m_hwnd, WM_PASTE, 0, 0);
        break;
    default:
        break;
    }
}

LRESULT EditControl::Proc(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam) {
    LRESULT result;
    if (CommonMessage(msg, wParam, lParam, &result)) {
        // A new font changes the text widths, so the old pixel shift may no longer show the caret.
        if (msg == WM_SETFONT)
            EnsureCaretVisible();
        return result;
    }
    switch (msg) {
    case WM_NCCREATE: {
        auto* cs = reinterpret_cast<CREATESTRUCTA*>(lParam);
        // The initial text is taken over without notifications. A name that is an integer resource
        // id is no pointer and must not be read as a string.
        if (cs && cs->lpszName && !IS_INTRESOURCE(cs->lpszName))
            m_text = cs->lpszName;
        if (cs && (cs->style & ES_PASSWORD))
            m_password = '*';
        return DefWindowProcA(hwnd, msg, wParam, lParam);
    }
    case WM_GETDLGCODE:
        // Tells the dialog manager to leave characters and arrow keys to the control, and that it
        // understands EM_SETSEL.
        return DLGC_WANTCHARS | DLGC_HASSETSEL | DLGC_WANTARROWS;
    case WM_SETTEXT: {
        const char* text = reinterpret_cast<const char*>(lParam);
        m_text = text ? text : "";
        if (size_t nl = m_text.find_first_of("\r\n"); nl != std::string::npos)
            m_text.resize(nl);
        m_anchor = m_caret = 0;
        m_scroll = 0;
        m_canUndo = false;
        m_modified = false;
        InvalidateRect(hwnd, nullptr, FALSE);
        // Notifies directly instead of through Changed, which would set the modified flag again
        // just after it was cleared.
        HWND h = hwnd;
        if (Notify(EN_UPDATE) && IsWindow(h))
            Notify(EN_CHANGE);
        return TRUE;
    }
    case WM_GETTEXT: {
        if (wParam == 0 || !lParam)
            return 0;
        // One byte of the caller's buffer is kept for the terminator, which the returned length
        // does not count.
        size_t n = std::min(m_text.size(), static_cast<size_t>(wParam) - 1);
        memcpy(reinterpret_cast<char*>(lParam), m_text.data(), n);
        reinterpret_cast<char*>(lParam)[n] = 0;
        return static_cast<LRESULT>(n);
    }
    case WM_GETTEXTLENGTH:
        return static_cast<LRESULT>(m_text.size());
    case WM_CHAR:
        OnChar(static_cast<char>(wParam));
        return 0;
    case WM_KEYDOWN:
        OnKeyDown(static_cast<UINT>(wParam));
        return 0;
    case WM_LBUTTONDOWN:
    case WM_LBUTTONDBLCLK: {
        // Focus handlers can destroy the window or move the focus elsewhere, so both are checked
        // before the click is used.
        if (!Focused()) {
            SetFocus(hwnd);
            if (!IsWindow(hwnd) || !Focused())
                return 0;
        }
        int x = GET_X_LPARAM(lParam);
        size_t at = IndexAt(x);
        // A double click selects the word around the clicked boundary and starts no drag, so a
        // small movement before the button is released does not change it.
        if (msg == WM_LBUTTONDBLCLK) {
            size_t start = at, end = at;
            while (start > 0 && IsWordChar(m_text[start - 1]))
                --start;
            while (end < m_text.size() && IsWordChar(m_text[end]))
                ++end;
            SetSelection(start, end);
            EnsureCaretVisible();
            RestartCaret();
            return 0;
        }
        MoveCaret(at, (wParam & MK_SHIFT) != 0);
        m_dragging = true;
        // Capture keeps the mouse messages coming when the drag leaves the control.
        SetCapture(hwnd);
        return 0;
    }
    case WM_MBUTTONDOWN:
    case WM_MBUTTONDBLCLK: // the second click of two pastes again
        // The middle button pastes the primary selection where it is clicked.
        if (!Focused()) {
            SetFocus(hwnd);
            if (!IsWindow(hwnd) || !Focused())
                return 0;
        }
        PastePrimaryAt(GET_X_LPARAM(lParam));
        return 0;
    case WM_MOUSEMOVE:
        if (m_dragging) {
            int x = GET_X_LPARAM(lParam);
            RECT tr = TextRect();
            size_t at;
            // Outside the text area the target is one character beyond the visible edge, so
            // MoveCaret has to scroll. The text therefore advances with each mouse message, not
            // with time.
            if (x < tr.left)
                at = PrevChar(m_text, IndexAt(tr.left));
            else if (x >= tr.right)
                at = NextChar(m_text, IndexAt(tr.right));
            else
                at = IndexAt(x);
            MoveCaret(at, true);
        }
        return 0;
    case WM_LBUTTONUP:
        if (m_dragging) {
            // Cleared before ReleaseCapture, which itself sends WM_CAPTURECHANGED.
            m_dragging = false;
            ReleaseCapture();
        }
        return 0;
    case WM_CAPTURECHANGED:
        m_dragging = false;
        return 0;
    case WM_SETFOCUS:
        RestartCaret();
        NoteFocusInDialog(hwnd);
        if (IsWindow(hwnd))
            Notify(EN_SETFOCUS);
        return 0;
    case WM_KILLFOCUS:
        KillTimer(hwnd, kCaretTimer);
        m_caretOn = false;
        m_dragging = false;
        // The repaint removes the caret and, without ES_NOHIDESEL, the selection highlight.
        InvalidateRect(hwnd, nullptr, FALSE);
        Notify(EN_KILLFOCUS);
        return 0;
    case WM_TIMER:
        if (wParam == kCaretTimer) {
            if (!Focused()) {
                KillTimer(hwnd, kCaretTimer);
                m_caretOn = false;
            } else {
                m_caretOn = !m_caretOn;
            }
            InvalidateRect(hwnd, nullptr, FALSE);
            return 0;
        }
        break;
    case WM_SIZE:
        EnsureCaretVisible();
        return 0;
    case WM_ENABLE:
        InvalidateRect(hwnd, nullptr, FALSE);
        return 0;
    case WM_DESTROY:
        KillTimer(hwnd, kCaretTimer);
        return 0;
    case EM_GETSEL: {
        // The pointers receive full offsets, while each half of the packed result stops at 0xFFFF:
        // an offset of 70000 is returned there as 65535.
        DWORD s = static_cast<DWORD>(SelStart()), e = static_cast<DWORD>(SelEnd());
        if (wParam)
            *reinterpret_cast<DWORD*>(wParam) = s;
        if (lParam)
            *reinterpret_cast<DWORD*>(lParam) = e;
        return MAKELONG(std::min<DWORD>(s, 0xFFFF), std::min<DWORD>(e, 0xFFFF));
    }
    case EM_SETSEL: {
        // A start of -1 drops the selection and leaves the caret in place; a negative end means
        // the end of the text, so 0 and -1 select everything with the caret last. The end becomes
        // the caret, even when it lies before the start.
        auto start = static_cast<int32_t>(wParam);
        auto end = static_cast<int32_t>(lParam);
        if (start == -1) {
            SetSelection(m_caret, m_caret);
        } else {
            size_t s = static_cast<size_t>(std::max(0, start));
            size_t e = end < 0 ? m_text.size() : static_cast<size_t>(end);
            SetSelection(s, e);
        }
        EnsureCaretVisible();
        RestartCaret();
        return 0;
    }
    case EM_REPLACESEL: {
        const char* text = reinterpret_cast<const char*>(lParam);
        bool canUndo = m_canUndo;
        std::string saved = m_undoText;
        // Text set by the program skips the test that it fits the control's width, but the length
        // limit and the case styles still apply.
        ReplaceSelection(text ? text : "", false);
        if (!wParam) {
            m_canUndo = canUndo;
            m_undoText = saved;
        }
        return 0;
    }
    case EM_LIMITTEXT:
        // A lower limit does not shorten text already present; it only restricts later insertions.
        m_limit = wParam ? static_cast<size_t>(wParam) : kUnlimited;
        return 0;
    case EM_GETLIMITTEXT:
        return static_cast<LRESULT>(m_limit);
    case EM_SETREADONLY: {
        DWORD s = Style();
        SetWindowLongA(hwnd, GWL_STYLE,
                       static_cast<LONG_PTR>(wParam ? (s | ES_READONLY) : (s & ~ES_READONLY)));
        InvalidateRect(hwnd, nullptr, FALSE);
        return TRUE;
    }
    case EM_GETMODIFY:
        return m_modified ? TRUE : FALSE;
    case EM_SETMODIFY:
        m_modified = wParam != 0;
        return 0;
    case EM_CANUNDO:
        return m_canUndo ? TRUE : FALSE;
    case EM_UNDO:
    case WM_UNDO:
        if (!m_canUndo || ReadOnly())
            return FALSE;
        {
            // The saved state is copied out before SaveUndo overwrites it with the current one.
            // Undo and current state thus change places, and a second undo restores what the first
            // one removed.
            std::string text = m_undoText;
            size_t a = m_undoAnchor, c = m_undoCaret;
            SaveUndo();
            m_text = text;
            m_anchor = std::min(a, m_text.size());
            m_caret = std::min(c, m_text.size());
            EnsureCaretVisible();
            InvalidateRect(hwnd, nullptr, FALSE);
            Changed();
        }
        return TRUE;
    case EM_EMPTYUNDOBUFFER:
        m_canUndo = false;
        return 0;
    case EM_SETPASSWORDCHAR:
        // A character of 0 shows plain text only when ES_PASSWORD is not set; with that style the
        // marks fall back to asterisks.
        m_password = static_cast<char>(wParam);
        InvalidateRect(hwnd, nullptr, FALSE);
        return 0;
    case EM_GETPASSWORDCHAR:
        return static_cast<unsigned char>(m_password);
    case EM_GETLINECOUNT:
        return 1;
    case EM_LINEINDEX:
    case EM_LINEFROMCHAR:
        return 0;
    case EM_LINELENGTH:
        return static_cast<LRESULT>(m_text.size());
    case EM_GETLINE: {
        if (!lParam)
            return 0;
        auto* buf = reinterpret_cast<char*>(lParam);
        // The caller passes the buffer size in its first two bytes, which must be read before the
        // text overwrites them. No terminator is written, so the caller has to rely on the
        // returned length.
        WORD size;
        memcpy(&size, buf, sizeof size);
        size_t n = std::min<size_t>(size, m_text.size());
        memcpy(buf, m_text.data(), n);
        return static_cast<LRESULT>(n);
    }
    case EM_GETFIRSTVISIBLELINE:
        // For a single-line edit this message reports the first visible character instead of a
        // line.
        return static_cast<LRESULT>(IndexAt(TextRect().left));
    case EM_SCROLLCARET:
        EnsureCaretVisible();
        return TRUE;
    case EM_SETMARGINS:
        // Only the margins named in wParam change; a request for the font's own margin gives one
        // pixel.
        if (wParam & EC_LEFTMARGIN)
            m_leftMargin = LOWORD(lParam) == EC_USEFONTINFO ? 1 : LOWORD(lParam);
        if (wParam & EC_RIGHTMARGIN)
            m_rightMargin = HIWORD(lParam) == EC_USEFONTINFO ? 1 : HIWORD(lParam);
        InvalidateRect(hwnd, nullptr, FALSE);
        return 0;
    case EM_GETMARGINS:
        return MAKELONG(m_leftMargin, m_rightMargin);
    case EM_GETRECT:
        if (lParam)
            *reinterpret_cast<RECT*>(lParam) = TextRect();
        return 0;
    case EM_POSFROMCHAR:
        // The offset just after the last character is valid and gives the end of the text.
        if (wParam > m_text.size())
            return -1;
        return MAKELONG(XOf(static_cast<size_t>(wParam)), TextTop());
    case EM_CHARFROMPOS:
        return static_cast<LRESULT>(IndexAt(GET_X_LPARAM(lParam)));
    case WM_CUT:
        if (ReadOnly())
            return 0;
        // Copy does nothing for a password, so cutting there only deletes the selection.
        Copy();
        Clear();
        return 0;
    case WM_COPY:
        Copy();
        return 0;
    case WM_PASTE:
        Paste();
        return 0;
    case WM_CLEAR:
        Clear();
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

void EditControl::Paint(HDC dc) {
    RECT client;
    GetClientRect(m_hwnd, &client);
    bool disabled = !Enabled();
    // This call must come before the colours are read, since the parent can set them on the DC
    // while answering. Disabled text is grey whatever the parent chose.
    HBRUSH brush = ControlColor(dc, (ReadOnly() || disabled) ? WM_CTLCOLORSTATIC : WM_CTLCOLOREDIT);
    COLORREF text = disabled ? paint::Color(COLOR_GRAYTEXT) : GetTextColor(dc);
    COLORREF back = GetBkColor(dc);
    FillRect(dc, &client, brush);
    paint::ScopedSelect select(dc, Font());
    RECT tr = TextRect();
    int top = TextTop();
    std::string shown = Display();
    // Character boundaries of the shown text follow those of the real one.
    auto shownIndex = [&](size_t i) {
        // Equal sizes mean one shown byte per stored byte, so offsets carry over. Otherwise
        // characters are counted: after a first character of two bytes, offset 2 becomes mark 1.
        if (shown.size() == m_text.size())
            return i;
        size_t count = 0;
        for (size_t k = 0; k < i; k = NextChar(m_text, k))
            ++count;
        return count;
    };
    bool showSelection = HasSelection() && (Focused() || (Style() & ES_NOHIDESEL));
    // Without a visible selection both ends lie at the end of the text, so the first run draws
    // everything and the other two are empty.
    size_t s = showSelection ? shownIndex(SelStart()) : shown.size();
    size_t e = showSelection ? shownIndex(SelEnd()) : shown.size();
    int x0 = XOf(0);
    SetBkMode(dc, TRANSPARENT);
    // Draws one stretch at the width of the text before it. Clipping to the text rectangle keeps
    // scrolled text out of the margins; only the selected run paints its own background.
    auto run = [&](size_t from, size_t to, COLORREF fg, COLORREF bg, bool opaque) {
        if (to <= from)
            return;
        SIZE before = paint::TextSize(dc, shown.c_str(), static_cast<int>(from));
        SIZE width = paint::TextSize(dc, shown.c_str() + from, static_cast<int>(to - from));
        int x = x0 + (from ? before.cx : 0);
        RECT box{x, top, x + width.cx, top + paint::FontHeight(dc)};
        RECT clip = box;
        IntersectRect(&clip, &clip, &tr);
        if (IsRectEmpty(&clip))
            return;
        SetTextColor(dc, fg);
        SetBkColor(dc, bg);
        ExtTextOutA(dc, x, top, ETO_CLIPPED | (opaque ? ETO_OPAQUE : 0), &clip,
                    shown.c_str() + from, static_cast<UINT>(to - from), nullptr);
    };
    run(0, s, text, back, false);
    run(s, e, paint::Color(COLOR_HIGHLIGHTTEXT), paint::Color(COLOR_HIGHLIGHT), true);
    run(e, shown.size(), text, back, false);
    if (Focused() && m_caretOn) {
        int x = XOf(m_caret);
        // The caret is one pixel wide and may stand one pixel left of the text area or on its
        // right edge, so it stays visible at both ends.
        if (x >= tr.left - 1 && x <= tr.right)
            paint::Fill(dc, RECT{x, top, x + 1, top + paint::FontHeight(dc)},
                        paint::Color(COLOR_WINDOWTEXT));
    }
}

// Must run before edit windows are created. CS_DBLCLKS is needed for the double-click messages
// that Proc handles.
void RegisterEditClass() {
    WNDCLASSA wc{};
    wc.style = CS_DBLCLKS | CS_PARENTDC | CS_GLOBALCLASS;
    wc.lpfnWndProc = WindowObjects::ProcOf<EditControl>;
    wc.hCursor = LoadCursorA(nullptr, IDC_IBEAM);
    wc.lpszClassName = "edit";
    RegisterSystemClass(wc);
}

} // namespace platform::ui
