// The help viewer: one window of this process that shows topics of a topic file (HelpFile.h),
// with Contents, Search and Back buttons, jumps between topics, and the keyword search.
#include <algorithm>
#include <cstring>
#include <memory>
#include <string>
#include <vector>

#include "platform/core/DisplayDensity.h"
#include "platform/core/Monitors.h"
#include "platform/core/Platform.h"
#include "platform/ui/DialogManager.h"
#include "platform/ui/HelpFile.h"
#include "platform/ui/Paint3d.h"
#include "platform/ui/WindowObjects.h"

namespace platform::ui {

namespace {

constexpr const char* kViewerClass = "OrvaneHelp";
constexpr const char* kTextClass = "OrvaneHelpText";
// The button ids double as the WM_COMMAND codes that the viewer's Proc handles, and the text
// window posts the same codes for typed mnemonics.
constexpr int kContentsButton = 1;
constexpr int kSearchButton = 2;
constexpr int kBackButton = 3;
constexpr int kTextId = 10;
constexpr int kScrollId = 11;

// The viewer's layout in pixels at 96 dpi, scaled to the display's density.
int S(int pixelsAt96) {
    return platform::ScaleForDpi(pixelsAt96);
}
int BarHeight() {
    return S(31);
}
int Margin() {
    return S(10);
}
// Posted by OpenSearch to the viewer itself, so the modal search dialog starts from the message
// loop and not inside the call that asked for it.
constexpr UINT kOpenSearch = WM_APP + 0x100;

constexpr COLORREF kLinkColor = RGB(0, 128, 0);

class HelpTextWindow;

// ---- The viewer window ---------------------------------------------------------------------

class HelpViewerWindow : public WindowObject {
public:
    LRESULT Proc(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam) override;

    // Replaces the file but leaves the topic on display alone; callers follow with Show when they
    // want another one. History survives a reload of the same path, which works because it holds
    // copies of topics and not pointers into the old m_file. The path comparison is exact, so
    // another spelling of the same path also clears it.
    void SetFile(const std::string& path, HelpFile file) {
        if (path != m_path)
            m_history.clear();
        m_path = path;
        m_file = std::move(file);
        SetWindowTextA(m_hwnd, m_file.title.empty() ? "Help" : m_file.title.c_str());
    }
    const std::string& Path() const { return m_path; }
    HelpFile& File() { return m_file; }
    // Shows a topic; `record` puts the one shown before into the Back history.
    void Show(const HelpTopic& topic, bool record = true);
    void ShowMissing();
    void Back();
    void OpenSearch(const std::string& key);
    // Null until the first Show; WinHelpA uses this to tell a new, still empty viewer from one in
    // use.
    const HelpTopic* Current() const { return m_hasCurrent ? &m_current : nullptr; }

private:
    void Layout();
    HWND Text() const { return GetDlgItem(m_hwnd, kTextId); }

    std::string m_path;
    HelpFile m_file;
    // A copy, so the topic on display outlives a SetFile that replaces m_file.
    HelpTopic m_current;
    bool m_hasCurrent = false;
    std::vector<HelpTopic> m_history;
    // Carries the key from OpenSearch to the kOpenSearch handler. A second request before the
    // message is handled overwrites the first key.
    std::string m_pendingSearch;
};

// ---- The topic text ------------------------------------------------------------------------

struct Piece {
    // Measured from the top of the whole topic, not of the window: painting subtracts m_scroll
    // from it and a mouse click adds m_scroll before comparing.
    RECT rect; // in content coordinates
    std::string text;
    // Indexes HelpTextWindow::m_links; -1 for text that is no link. The words of one link are
    // separate pieces with the same index.
    int link = -1; // index into links
    bool heading = false;
    bool bullet = false;
};

class HelpTextWindow : public WindowObject {
public:
    LRESULT Proc(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam) override;
    // The fonts are made on first use by Fonts and belong to this window, so any of them may still
    // be null here.
    ~HelpTextWindow() override {
        for (HFONT f : {m_body, m_link, m_heading})
            if (f)
                DeleteObject(f);
    }
    void SetTopic(const HelpTopic& topic) {
        m_topic = topic;
        // The window's text names the topic shown, for whatever reads windows' texts.
        SetWindowTextA(m_hwnd, topic.heading.empty() ? topic.name.c_str() : topic.heading.c_str());
        // Focus and scroll position are reset before Relayout, because the link indexes change
        // with the topic and Relayout passes m_scroll on to the scroll bar.
        m_focusLink = -1;
        m_scroll = 0;
        Relayout();
    }

private:
    void Fonts();
    void Relayout();
    void UpdateBar();
    void ScrollTo(int y);
    void Follow(int link);
    HWND Viewer() const { return GetParent(m_hwnd); }

    HelpTopic m_topic;
    std::vector<Piece> m_pieces;
    std::vector<std::string> m_links; // targets
    int m_height = 0;
    int m_scroll = 0;
    int m_focusLink = -1;
    HFONT m_body = nullptr;
    HFONT m_link = nullptr;
    HFONT m_heading = nullptr;
};

// Makes the three fonts once and keeps them for the window's life. Both layout and painting call
// it, so neither depends on the other having run. The link font differs from the body font only in
// its underline, which keeps both at the same size within a line.
void HelpTextWindow::Fonts() {
    if (m_body)
        return;
    // 10 and 12 points.
    m_body = CreateFontA(-platform::PointsToPixels(10), 0, 0, 0, FW_NORMAL, FALSE, FALSE, FALSE,
                         ANSI_CHARSET, 0, 0, 0, VARIABLE_PITCH | FF_SWISS, "Arial");
    m_link = CreateFontA(-platform::PointsToPixels(10), 0, 0, 0, FW_NORMAL, FALSE, TRUE, FALSE,
                         ANSI_CHARSET, 0, 0, 0, VARIABLE_PITCH | FF_SWISS, "Arial");
    m_heading = CreateFontA(-platform::PointsToPixels(12), 0, 0, 0, FW_BOLD, FALSE, FALSE, FALSE,
                            ANSI_CHARSET, 0, 0, 0, VARIABLE_PITCH | FF_SWISS, "Arial");
}

// Turns m_topic into positioned pieces for the current window width. It must run again whenever
// the topic or the width changes, and it rebuilds m_pieces and m_links, so nobody may hold an
// index, reference or iterator into them across the call. A memory DC is enough, as text is only
// measured here and not drawn.
void HelpTextWindow::Relayout() {
    Fonts();
    m_pieces.clear();
    m_links.clear();
    RECT client;
    GetClientRect(m_hwnd, &client);
    // The lower limit keeps a usable line width when the window is very narrow or has no size yet.
    int width = std::max(S(40), static_cast<int>(client.right) - 2 * Margin());
    HDC dc = CreateCompatibleDC(nullptr);
    int y = Margin();
    if (!m_topic.heading.empty()) {
        paint::ScopedSelect f(dc, m_heading);
        RECT r{Margin(), y, Margin() + width, y};
        DrawTextA(dc, m_topic.heading.c_str(), -1, &r, DT_CALCRECT | DT_WORDBREAK | DT_NOPREFIX);
        // DT_CALCRECT may shrink the rectangle to the widest line. The full width is put back so
        // that WM_PAINT wraps the heading at the same places as this measurement.
        r.right = Margin() + width;
        Piece p;
        p.rect = r;
        p.text = m_topic.heading;
        p.heading = true;
        m_pieces.push_back(p);
        y = r.bottom + S(8);
    }
    int lineHeight = paint::FontHeight(m_body) + 1;
    for (const HelpParagraph& para : m_topic.paragraphs) {
        const int indent = para.bullet ? S(16) : 0;
        int left = Margin() + indent;
        int x = left;
        if (para.bullet) {
            Piece b;
            b.rect = RECT{Margin() + S(4), y, left, y + lineHeight};
            b.text = "\xE2\x80\xA2";
            b.bullet = true;
            m_pieces.push_back(b);
        }
        for (const HelpRun& run : para.runs) {
            int link = -1;
            if (!run.target.empty()) {
                // Each link run gets its own index, even when two links name the same target, so
                // Tab stops at both.
                link = static_cast<int>(m_links.size());
                m_links.push_back(run.target);
            }
            paint::ScopedSelect f(dc, link >= 0 ? m_link : m_body);
            // Word by word, keeping the spaces with the word before them.
            size_t i = 0;
            while (i < run.text.size()) {
                size_t end = run.text.find(' ', i);
                // The word takes one following space with it: "see the topic" splits into "see ",
                // "the " and "topic".
                end = end == std::string::npos ? run.text.size() : end + 1;
                std::string word = run.text.substr(i, end - i);
                int w = paint::TextSize(dc, word.c_str()).cx;
                std::string trimmed = word;
                while (!trimmed.empty() && trimmed.back() == ' ')
                    trimmed.pop_back();
                int wt = paint::TextSize(dc, trimmed.c_str()).cx;
                // The fit is judged without the trailing space, so a space alone never forces a
                // wrap. Requiring x > left keeps a word wider than the line at the start of its
                // line instead of adding empty lines before it. The right edge is the same for all
                // paragraphs: with margin 10 and width 400, plain text runs from 10 to 410 and an
                // item, indented by 16, from 26 to 26 + 400 - 16 = 410.
                if (x > left && x + wt > left + width - indent) {
                    x = left;
                    y += lineHeight;
                }
                // Blanks that would begin a line are dropped, so wrapped and joined lines stay
                // flush with the left edge.
                if (x == left && trimmed.empty()) {
                    i = end;
                    continue;
                }
                // A jump is underlined across the spaces between its words, not after them.
                bool lastOfLink = link >= 0 && end >= run.text.size();
                Piece p;
                p.rect = RECT{x, y, x + (lastOfLink ? wt : w), y + lineHeight};
                p.text = lastOfLink ? trimmed : word;
                p.link = link;
                m_pieces.push_back(p);
                // Advances by the full width including the space, even where the piece itself was
                // trimmed, so the text after a link keeps its distance.
                x += w;
                i = end;
            }
        }
        y += lineHeight + S(6);
    }
    DeleteDC(dc);
    // The content height that ScrollTo and UpdateBar use as the scrolling limit, bottom margin
    // included.
    m_height = y + Margin();
    UpdateBar();
    InvalidateRect(m_hwnd, nullptr, TRUE);
}

void HelpTextWindow::UpdateBar() {
    RECT client;
    GetClientRect(m_hwnd, &client);
    // The scroll bar is a sibling owned by the viewer, which creates it after this window. A
    // layout that runs during creation therefore finds none and returns.
    HWND bar = GetDlgItem(Viewer(), kScrollId);
    if (!bar)
        return;
    SCROLLINFO si{};
    si.cbSize = sizeof si;
    si.fMask = SIF_RANGE | SIF_PAGE | SIF_POS;
    si.nMin = 0;
    // With nPage set, the thumb stops at nMax - nPage + 1. A height of 1000 in a window of 300
    // gives 999 - 300 + 1 = 700, the same limit ScrollTo clamps to.
    si.nMax = std::max(0, m_height - 1);
    si.nPage = static_cast<UINT>(std::max(1, static_cast<int>(client.bottom)));
    si.nPos = m_scroll;
    SetScrollInfo(bar, SB_CTL, &si, TRUE);
    EnableWindow(bar, m_height > client.bottom);
}

// The one way to scroll within a topic. Callers may pass any position, since it is clamped here:
// below zero means the top, and m_height means the end. A topic shorter than the window stays at
// 0.
void HelpTextWindow::ScrollTo(int y) {
    RECT client;
    GetClientRect(m_hwnd, &client);
    y = std::clamp(y, 0, std::max(0, m_height - static_cast<int>(client.bottom)));
    if (y == m_scroll)
        return;
    m_scroll = y;
    UpdateBar();
    InvalidateRect(m_hwnd, nullptr, TRUE);
}

// Showing a topic calls back into SetTopic on this window, which rebuilds m_pieces and m_links. A
// caller must not go on using either after this returns. An index of -1, when no link has the
// focus, does nothing.
void HelpTextWindow::Follow(int link) {
    if (link < 0 || link >= static_cast<int>(m_links.size()))
        return;
    auto* viewer = WindowObjects::Find<HelpViewerWindow>(Viewer());
    if (!viewer)
        return;
    if (const HelpTopic* t = viewer->File().Resolve(m_links[static_cast<size_t>(link)]))
        viewer->Show(*t);
    else
        viewer->ShowMissing();
}

LRESULT HelpTextWindow::Proc(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam) {
    switch (msg) {
    case WM_SIZE:
        Relayout();
        return 0;
    case WM_GETDLGCODE:
        // Claims the arrows, Tab and typed characters, which a dialog-style message loop would
        // otherwise use to move between controls.
        return DLGC_WANTARROWS | DLGC_WANTTAB | DLGC_WANTCHARS;
    // Comes from the viewer, which passes on its scroll bar's messages; lParam is still the bar's
    // handle.
    case WM_VSCROLL: {
        RECT client;
        GetClientRect(hwnd, &client);
        int line = paint::FontHeight(m_body);
        switch (LOWORD(wParam)) {
        case SB_LINEUP:
            ScrollTo(m_scroll - line);
            break;
        case SB_LINEDOWN:
            ScrollTo(m_scroll + line);
            break;
        case SB_PAGEUP:
            // A page is one line less than the window, so a line of the old view stays visible:
            // 300 pixels high with 16-pixel lines moves 284.
            ScrollTo(m_scroll - client.bottom + line);
            break;
        case SB_PAGEDOWN:
            ScrollTo(m_scroll + client.bottom - line);
            break;
        case SB_THUMBTRACK:
        case SB_THUMBPOSITION: {
            SCROLLINFO si{};
            si.cbSize = sizeof si;
            // The position is asked for because the message itself carries only 16 bits of it, too
            // few for a very long topic.
            si.fMask = SIF_TRACKPOS;
            GetScrollInfo(reinterpret_cast<HWND>(lParam), SB_CTL, &si);
            ScrollTo(si.nTrackPos);
            break;
        }
        case SB_TOP:
            ScrollTo(0);
            break;
        case SB_BOTTOM:
            ScrollTo(m_height);
            break;
        }
        return 0;
    }
    case WM_KEYDOWN: {
        RECT client;
        GetClientRect(hwnd, &client);
        int line = paint::FontHeight(m_body);
        switch (wParam) {
        case VK_UP:
            ScrollTo(m_scroll - line);
            break;
        case VK_DOWN:
            ScrollTo(m_scroll + line);
            break;
        case VK_PRIOR:
            ScrollTo(m_scroll - client.bottom + line);
            break;
        case VK_NEXT:
            ScrollTo(m_scroll + client.bottom - line);
            break;
        case VK_HOME:
            ScrollTo(0);
            break;
        case VK_END:
            ScrollTo(m_height);
            break;
        case VK_TAB: {
            int n = static_cast<int>(m_links.size());
            if (n == 0)
                break;
            bool back = GetKeyState(VK_SHIFT) & 0x8000;
            // The first Tab goes to the first link, or with Shift to the last; after that it wraps
            // both ways. Adding n handles the negative remainder: from link 0 of 3 going back, -1
            // % 3 is -1, and (-1 + 3) % 3 is 2.
            m_focusLink = m_focusLink < 0 ? (back ? n - 1 : 0)
                                          : ((m_focusLink + (back ? -1 : 1)) % n + n) % n;
            for (const Piece& p : m_pieces)
                if (p.link == m_focusLink) {
                    // Only the link's first piece is checked. The view moves only when that piece
                    // is not wholly visible, and then leaves a margin above it.
                    if (p.rect.top < m_scroll || p.rect.bottom > m_scroll + client.bottom)
                        ScrollTo(p.rect.top - Margin());
                    break;
                }
            InvalidateRect(hwnd, nullptr, TRUE);
            break;
        }
        case VK_RETURN:
            Follow(m_focusLink);
            break;
        case VK_BACK:
            if (auto* viewer = WindowObjects::Find<HelpViewerWindow>(Viewer()))
                viewer->Back();
            break;
        }
        return 0;
    }
    case WM_SYSCHAR:
    case WM_CHAR: {
        // The viewer's buttons answer their mnemonics here, where the focus is.
        char c = static_cast<char>(tolower(static_cast<unsigned char>(wParam)));
        int id = c == 'c' ? kContentsButton : c == 's' ? kSearchButton : c == 'b' ? kBackButton : 0;
        // A disabled button is skipped, so "b" does nothing while there is no history.
        if (id && IsWindowEnabled(GetDlgItem(Viewer(), id))) {
            PostMessageA(Viewer(), WM_COMMAND, MAKEWPARAM(id, BN_CLICKED),
                         reinterpret_cast<LPARAM>(GetDlgItem(Viewer(), id)));
            return 0;
        }
        // An Alt combination that matches no enabled button goes on to DefWindowProc, which
        // handles the system menu keys.
        if (msg == WM_SYSCHAR)
            break;
        return 0;
    }
    case WM_MOUSEWHEEL:
        // One wheel notch is 120 and moves three lines. A delta of 240 is two notches, so the text
        // moves six lines towards the top.
        ScrollTo(m_scroll -
                 static_cast<SHORT>(HIWORD(wParam)) / 120 * 3 * paint::FontHeight(m_body));
        return 0;
    case WM_LBUTTONDOWN: {
        SetFocus(hwnd);
        // The click is moved into content coordinates to match Piece::rect.
        POINT p{GET_X_LPARAM(lParam), GET_Y_LPARAM(lParam) + m_scroll};
        for (const Piece& piece : m_pieces)
            if (piece.link >= 0 && PtInRect(&piece.rect, p)) {
                m_focusLink = piece.link;
                Follow(piece.link);
                // Must leave the loop at once, because Follow may have rebuilt the m_pieces being
                // walked.
                return 0;
            }
        return 0;
    }
    case WM_SETFOCUS:
    // The focus frame around the current link shows only while this window has the focus, so both
    // changes repaint.
    case WM_KILLFOCUS:
        InvalidateRect(hwnd, nullptr, TRUE);
        return 0;
    case WM_ERASEBKGND:
        // WM_PAINT fills the whole client area itself; erasing first would only add flicker.
        return 1;
    case WM_PAINT: {
        paint::PaintDC dc(hwnd);
        if (!dc)
            return 0;
        RECT client;
        GetClientRect(hwnd, &client);
        paint::FillSys(dc, client, COLOR_WINDOW);
        Fonts();
        bool focused = GetFocus() == hwnd;
        for (const Piece& p : m_pieces) {
            RECT r = p.rect;
            OffsetRect(&r, 0, -m_scroll);
            // Pieces wholly above or below the window are skipped, which keeps painting long
            // topics cheap.
            if (r.bottom < 0 || r.top > client.bottom)
                continue;
            HFONT font = p.heading ? m_heading : p.link >= 0 ? m_link : m_body;
            paint::ScopedSelect f(dc, font);
            COLORREF color = p.link >= 0 ? kLinkColor : paint::Color(COLOR_WINDOWTEXT);
            // The heading is one piece that may cover several lines and needs the same word
            // breaking as in Relayout. Every other piece is a single word already placed on its
            // line.
            UINT format = DT_NOPREFIX | (p.heading ? DT_WORDBREAK : DT_SINGLELINE);
            paint::Text(dc, p.text.c_str(), r, format, color);
            // Each word of the focused link gets its own frame, since the link may wrap over
            // several lines.
            if (focused && p.link >= 0 && p.link == m_focusLink) {
                RECT fr = r;
                InflateRect(&fr, 1, 0);
                SetTextColor(dc, RGB(0, 0, 0));
                SetBkColor(dc, RGB(255, 255, 255));
                DrawFocusRect(dc, &fr);
            }
        }
        return 0;
    }
    }
    return DefWindowProcA(hwnd, msg, wParam, lParam);
}

// ---- The search dialog -----------------------------------------------------------------------

constexpr int kWordEdit = 100;
constexpr int kWordList = 101;
constexpr int kShowTopics = 102;
constexpr int kTopicList = 103;
constexpr int kGoTo = 104;

// State of one search, owned by the viewer's kOpenSearch handler and alive for as long as the
// dialog runs. The chosen topic goes back as a name, which the viewer looks up again afterwards.
struct SearchData {
    HelpFile* file = nullptr;
    std::string key;
    std::string chosen;
    // Row i of the topic list stands for topics[i]. This is why that list box has no LBS_SORT,
    // unlike the word list.
    std::vector<const HelpTopic*> topics;
    // True while SearchProc itself writes the edit field, so that the EN_CHANGE this causes is not
    // taken for the user's typing.
    bool typing = false;
};

void ShowTopics(HWND hwnd, SearchData& d) {
    char word[256];
    HWND words = GetDlgItem(hwnd, kWordList);
    int sel = static_cast<int>(SendMessageA(words, LB_GETCURSEL, 0, 0));
    // A selected word wins over the text typed; the edit field counts only when no row is
    // selected.
    if (sel >= 0)
        SendMessageA(words, LB_GETTEXT, static_cast<WPARAM>(sel), reinterpret_cast<LPARAM>(word));
    else
        GetDlgItemTextA(hwnd, kWordEdit, word, sizeof word);
    d.topics = d.file->TopicsFor(word);
    HWND list = GetDlgItem(hwnd, kTopicList);
    SendMessageA(list, LB_RESETCONTENT, 0, 0);
    for (const HelpTopic* t : d.topics)
        SendMessageA(
            list, LB_ADDSTRING, 0,
            reinterpret_cast<LPARAM>(t->heading.empty() ? t->name.c_str() : t->heading.c_str()));
    if (!d.topics.empty()) {
        SendMessageA(list, LB_SETCURSEL, 0, 0);
        // Go To starts disabled and is enabled, and made the default button, once there are topics
        // to go to. With no match the dialog beeps and the focus stays put.
        EnableWindow(GetDlgItem(hwnd, kGoTo), TRUE);
        SendMessageA(hwnd, DM_SETDEFID, kGoTo, 0);
        // The topics are the next choice: Enter there goes to the selected one.
        FocusDialogControl(list);
    } else {
        MessageBeep(0);
    }
}

INT_PTR CALLBACK SearchProc(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam) {
    auto* d = reinterpret_cast<SearchData*>(GetWindowLongA(hwnd, DWL_USER));
    switch (msg) {
    case WM_INITDIALOG: {
        d = reinterpret_cast<SearchData*>(lParam);
        // Stored before the controls are filled, because setting the edit text below sends
        // WM_COMMAND back to this procedure, which needs the data.
        SetWindowLongA(hwnd, DWL_USER, lParam);
        HWND words = GetDlgItem(hwnd, kWordList);
        for (const std::string& k : d->file->Keywords())
            SendMessageA(words, LB_ADDSTRING, 0, reinterpret_cast<LPARAM>(k.c_str()));
        // Set after the word list is filled: the change notice this raises then selects the first
        // word that starts with the key, just as typing it would.
        SetDlgItemTextA(hwnd, kWordEdit, d->key.c_str());
        EnableWindow(GetDlgItem(hwnd, kGoTo), FALSE);
        RECT wr;
        GetWindowRect(hwnd, &wr);
        const POINT at =
            platform::CentredOn(platform::MonitorRectForOwner(GetWindow(hwnd, GW_OWNER)),
                                SIZE{wr.right - wr.left, wr.bottom - wr.top});
        SetWindowPos(hwnd, nullptr, at.x, at.y, 0, 0, SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
        return TRUE;
    }
    case WM_COMMAND: {
        // Controls can send notices before WM_INITDIALOG has stored the data.
        if (!d)
            return FALSE;
        int id = LOWORD(wParam), code = HIWORD(wParam);
        switch (id) {
        case kWordEdit:
            if (code == EN_CHANGE && !d->typing) {
                char text[256];
                GetDlgItemTextA(hwnd, kWordEdit, text, sizeof text);
                // Starting at -1 searches the whole list for a word that begins with the text,
                // ignoring case: "se" finds "Setup".
                SendDlgItemMessageA(hwnd, kWordList, LB_SELECTSTRING, static_cast<WPARAM>(-1),
                                    reinterpret_cast<LPARAM>(text));
                // With the field emptied, no word stays selected.
                if (!text[0])
                    SendDlgItemMessageA(hwnd, kWordList, LB_SETCURSEL, static_cast<WPARAM>(-1), 0);
                SendMessageA(hwnd, DM_SETDEFID, kShowTopics, 0);
            }
            return TRUE;
        case kWordList:
            if (code == LBN_SELCHANGE) {
                HWND words = GetDlgItem(hwnd, kWordList);
                int sel = static_cast<int>(SendMessageA(words, LB_GETCURSEL, 0, 0));
                char text[256] = {};
                SendMessageA(words, LB_GETTEXT, static_cast<WPARAM>(sel),
                             reinterpret_cast<LPARAM>(text));
                d->typing = true;
                SetDlgItemTextA(hwnd, kWordEdit, text);
                d->typing = false;
                SendMessageA(hwnd, DM_SETDEFID, kShowTopics, 0);
            } else if (code == LBN_DBLCLK) {
                ShowTopics(hwnd, *d);
            }
            return TRUE;
        case kShowTopics:
            ShowTopics(hwnd, *d);
            return TRUE;
        case kTopicList:
            if (code != LBN_DBLCLK)
                return TRUE;
            [[fallthrough]];
        case kGoTo: {
            int sel = static_cast<int>(SendDlgItemMessageA(hwnd, kTopicList, LB_GETCURSEL, 0, 0));
            // With no topic selected the dialog stays open.
            if (sel >= 0 && static_cast<size_t>(sel) < d->topics.size()) {
                d->chosen = d->topics[static_cast<size_t>(sel)]->name;
                EndDialog(hwnd, IDOK);
            }
            return TRUE;
        }
        case IDCANCEL:
            EndDialog(hwnd, IDCANCEL);
            return TRUE;
        }
        return FALSE;
    }
    }
    return FALSE;
}

// ---- The viewer, continued -------------------------------------------------------------------

void HelpViewerWindow::Layout() {
    RECT client;
    GetClientRect(m_hwnd, &client);
    int bar = GetSystemMetrics(SM_CXVSCROLL);
    HWND text = Text();
    HWND scroll = GetDlgItem(m_hwnd, kScrollId);
    if (text)
        MoveWindow(text, 0, BarHeight(), std::max(0, static_cast<int>(client.right) - bar),
                   std::max(0, static_cast<int>(client.bottom) - BarHeight()), TRUE);
    if (scroll)
        MoveWindow(scroll, std::max(0, static_cast<int>(client.right) - bar), BarHeight(), bar,
                   std::max(0, static_cast<int>(client.bottom) - BarHeight()), TRUE);
}

void HelpViewerWindow::Show(const HelpTopic& topic, bool record) {
    // Showing the current topic again adds nothing, so Back doesn't stop twice at the same place.
    // Names are compared exactly.
    if (record && m_hasCurrent && m_current.name != topic.name)
        m_history.push_back(m_current);
    m_current = topic;
    m_hasCurrent = true;
    if (auto* text = WindowObjects::Find<HelpTextWindow>(Text()))
        text->SetTopic(topic);
    // Show is where the Back button follows the history, so it comes after the push above, and
    // Back pops before it calls Show.
    EnableWindow(GetDlgItem(m_hwnd, kBackButton), !m_history.empty());
}

// Shown like any other topic, so Back returns from it. The parsed file is local, which works
// because Show copies the topic.
void HelpViewerWindow::ShowMissing() {
    HelpFile f = HelpFile::Parse("@topic missing\n@heading Topic Not Found\n"
                                 "The Help topic asked for is not in this Help file. Choose "
                                 "Contents to see the topics there are.\n");
    Show(f.topics.front());
}

void HelpViewerWindow::Back() {
    if (m_history.empty())
        return;
    // Copied out before pop_back, which destroys the element. Passing false keeps the topic being
    // left out of the history: after A, B and C, Back shows B and leaves only A.
    HelpTopic previous = m_history.back();
    m_history.pop_back();
    Show(previous, false);
}

void HelpViewerWindow::OpenSearch(const std::string& key) {
    m_pendingSearch = key;
    PostMessageA(m_hwnd, kOpenSearch, 0, 0);
}

LRESULT HelpViewerWindow::Proc(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam) {
    switch (msg) {
    case WM_CREATE: {
        HFONT font = paint::GuiFont();
        const std::pair<int, const char*> buttons[] = {
            {kContentsButton, "&Contents"}, {kSearchButton, "&Search"}, {kBackButton, "&Back"}};
        int x = S(4);
        for (const auto& [id, label] : buttons) {
            HWND b = CreateWindowExA(
                0, "button", label, WS_CHILD | WS_VISIBLE | BS_PUSHBUTTON, x, S(4), S(75), S(23),
                hwnd, reinterpret_cast<HMENU>(static_cast<LONG_PTR>(id)), nullptr, nullptr);
            SendMessageA(b, WM_SETFONT, reinterpret_cast<WPARAM>(font), FALSE);
            // At 96 dpi the buttons start at 4, 83 and 162: 75 wide with a gap of 4.
            x += S(79);
        }
        // The sizes given to this window and the scroll bar are placeholders; Layout sets the real
        // ones on WM_SIZE.
        CreateWindowExA(WS_EX_CLIENTEDGE, kTextClass, "", WS_CHILD | WS_VISIBLE | WS_TABSTOP, 0,
                        BarHeight(), 10, 10, hwnd,
                        reinterpret_cast<HMENU>(static_cast<LONG_PTR>(kTextId)), nullptr, nullptr);
        CreateWindowExA(0, "scrollbar", "", WS_CHILD | WS_VISIBLE | SBS_VERT, 0, BarHeight(),
                        GetSystemMetrics(SM_CXVSCROLL), 10, hwnd,
                        reinterpret_cast<HMENU>(static_cast<LONG_PTR>(kScrollId)), nullptr,
                        nullptr);
        EnableWindow(GetDlgItem(hwnd, kBackButton), FALSE);
        return 0;
    }
    case WM_SIZE:
        Layout();
        return 0;
    case WM_ERASEBKGND: {
        RECT r;
        GetClientRect(hwnd, &r);
        paint::FillSys(reinterpret_cast<HDC>(wParam), r, COLOR_BTNFACE);
        return 1;
    }
    case WM_SETFOCUS:
    case WM_ACTIVATE:
        // The keys are handled in the text window, so the focus is handed on to it whenever the
        // viewer gets the focus or becomes active.
        if (msg == WM_SETFOCUS || LOWORD(wParam) != WA_INACTIVE)
            if (HWND text = Text())
                SetFocus(text);
        return 0;
    case WM_VSCROLL:
        return SendMessageA(Text(), WM_VSCROLL, wParam, lParam);
    case WM_COMMAND:
        switch (LOWORD(wParam)) {
        case kContentsButton:
            if (const HelpTopic* t = m_file.Contents())
                Show(*t);
            // The clicked button took the focus; it goes back to the text so that scrolling keys
            // and mnemonics work again.
            SetFocus(Text());
            return 0;
        case kSearchButton:
            OpenSearch("");
            return 0;
        case kBackButton:
            Back();
            SetFocus(Text());
            return 0;
        }
        return 0;
    default:
        if (msg == kOpenSearch) {
            // The "&Show Topics" button is the default at first; SearchProc moves the default to
            // Go To and back as the search proceeds.
            static const DialogItemTemplate kItems[] = {
                dlg::LText("Type a &word, or select one from the list.", -1, 6, 6, 200, 9),
                dlg::EditText(kWordEdit, 6, 17, 200, 12, ES_AUTOHSCROLL),
                dlg::ListBox(kWordList, 6, 31, 200, 60, LBS_SORT | WS_VSCROLL | WS_TABSTOP),
                dlg::DefPushButton("&Show Topics", kShowTopics, 212, 17, 60, 14),
                dlg::PushButton("Cancel", IDCANCEL, 212, 34, 60, 14),
                dlg::LText("Select a &topic, then choose Go To.", -1, 6, 96, 200, 9),
                dlg::ListBox(kTopicList, 6, 107, 200, 40, WS_VSCROLL | WS_TABSTOP),
                dlg::PushButton("&Go To", kGoTo, 212, 107, 60, 14),
            };
            DialogTemplate t{};
            t.style = WS_POPUP | WS_CAPTION | WS_SYSMENU | DS_MODALFRAME | DS_SETFONT | DS_3DLOOK;
            t.cx = 278;
            t.cy = 152;
            t.caption = "Search";
            t.fontFace = "MS Sans Serif";
            t.pointSize = 8;
            t.items = kItems;
            t.itemCount = static_cast<int>(std::size(kItems));
            // Lives on this stack frame, which the modal call keeps in place until the dialog has
            // ended.
            SearchData data;
            data.file = &m_file;
            data.key = m_pendingSearch;
            INT_PTR r = DialogBoxIndirectParamA(nullptr, &t, hwnd, SearchProc,
                                                reinterpret_cast<LPARAM>(&data));
            // Messages go on being handled while the dialog runs, so the viewer may have been
            // closed meanwhile, for instance by HELP_QUIT. Its window is checked before m_file is
            // used.
            if (r == IDOK && IsWindow(hwnd))
                if (const HelpTopic* topic = m_file.ByName(data.chosen))
                    Show(*topic);
            return 0;
        }
        break;
    }
    return DefWindowProcA(hwnd, msg, wParam, lParam);
}

// This process's viewer. FindWindowA also sees other programs' windows (on X11, the help
// viewer program's or another copy's viewer), which this process cannot drive.
HWND FindViewer() {
    HWND v = FindWindowA(kViewerClass, nullptr);
    return v && WindowObjects::Find<HelpViewerWindow>(v) ? v : nullptr;
}

// Shows the viewer and brings it to the front, except when it is first shown by a program that
// was started to show its window without activating it (ShowWindow's first-show rule): then it
// appears without taking the foreground.
void ShowViewer(HWND v) {
    // Read before ShowWindow, which would make the answer true every time.
    bool wasVisible = IsWindowVisible(v);
    ShowWindow(v, SW_SHOWNORMAL);
    if (wasVisible || GetActiveWindow() == v)
        SetForegroundWindow(v);
}

// The viewer, made when there is none: near the top right corner of the monitor that holds
// `caller` (the window asking for help; without one, the pointer's), no larger than it.
HWND EnsureViewer(HWND caller) {
    if (HWND v = FindViewer())
        return v;
    const RECT area = platform::MonitorRectForOwner(caller);
    const int areaW = area.right - area.left, areaH = area.bottom - area.top;
    // On a 1920 by 1080 monitor at 96 dpi this gives 440 by 380 at x = 1920 - 440 - 20 = 1460, y =
    // 30. On one of 400 by 300 it gives 400 by 240 at x = 0. The window is created hidden, and
    // ShowViewer displays it.
    int w = std::min(S(440), areaW), h = std::min(S(380), std::max(0, areaH - 2 * S(30)));
    int x = area.left + std::max(0, areaW - w - S(20));
    return CreateWindowExA(0, kViewerClass, "Help", WS_OVERLAPPEDWINDOW, x, area.top + S(30), w,
                           h, nullptr, nullptr, nullptr, nullptr);
}

} // namespace

// Must run before the first viewer is made, as its WM_CREATE already creates a window of the text
// class. One WNDCLASSA serves both; only the procedure and name change.
void RegisterHelpClasses() {
    WNDCLASSA wc{};
    wc.style = CS_DBLCLKS | CS_GLOBALCLASS;
    wc.lpfnWndProc = WindowObjects::ProcOf<HelpViewerWindow>;
    wc.hCursor = LoadCursorA(nullptr, IDC_ARROW);
    wc.lpszClassName = kViewerClass;
    RegisterSystemClass(wc);
    wc.lpfnWndProc = WindowObjects::ProcOf<HelpTextWindow>;
    wc.lpszClassName = kTextClass;
    RegisterSystemClass(wc);
}

void ClearHelp() {}

} // namespace platform::ui

using platform::ui::HelpFile;
using platform::ui::HelpTopic;

// Handles a help request from `caller`. HELP_QUIT and HELP_HELPONHELP come first because they work
// without a file; every other command needs one that loads. The file is read again on each call.
BOOL WinHelpA(HWND caller, LPCSTR file, UINT command, ULONG_PTR data) {
    using namespace platform::ui;
    if (command == HELP_QUIT) {
        if (HWND v = FindViewer())
            DestroyTopLevel(v);
        return TRUE;
    }
    if (command == HELP_HELPONHELP) {
        HWND v = EnsureViewer(caller);
        auto* viewer = v ? WindowObjects::Find<HelpViewerWindow>(v) : nullptr;
        if (!viewer)
            return FALSE;
        // Only a viewer without a file takes the one given, so Contents and Search have something
        // to work on. A file that fails to load doesn't matter here, as the topic shown is built
        // in.
        if (viewer->Path().empty() && file && *file)
            if (auto loaded = HelpFile::Load(file))
                viewer->SetFile(file, std::move(*loaded));
        viewer->Show(HelpFile::HelpOnHelp());
        ShowViewer(v);
        return TRUE;
    }
    if (!file || !*file)
        return FALSE;
    // Loaded before the viewer is made, so a missing file leaves no empty window behind.
    std::optional<HelpFile> loaded = HelpFile::Load(file);
    if (!loaded)
        return FALSE;
    HWND v = EnsureViewer(caller);
    auto* viewer = v ? WindowObjects::Find<HelpViewerWindow>(v) : nullptr;
    if (!viewer)
        return FALSE;
    // SetFile replaces the whole HelpFile, including the contents topic chosen by
    // HELP_SETCONTENTS. It is saved first and put back when the path is the same; another file
    // starts without one.
    std::string contents = viewer->Path() == file ? viewer->File().contentsName : std::string();
    viewer->SetFile(file, std::move(*loaded));
    viewer->File().contentsName = contents;
    HelpFile& f = viewer->File();
    switch (command) {
    case HELP_CONTEXT:
    case HELP_CONTEXTPOPUP:
        if (const HelpTopic* t = f.ByContext(static_cast<DWORD>(data)))
            viewer->Show(*t);
        else
            viewer->ShowMissing();
        break;
    case HELP_SETCONTENTS:
        // An unknown number keeps the earlier choice. The viewer is not shown or raised for this
        // command.
        if (const HelpTopic* t = f.ByContext(static_cast<DWORD>(data)))
            f.contentsName = t->name;
        return TRUE;
    case HELP_KEY:
    case HELP_PARTIALKEY: {
        const char* key = reinterpret_cast<const char*>(data);
        std::string k = key ? key : "";
        std::vector<const HelpTopic*> topics =
            k.empty() ? std::vector<const HelpTopic*>{} : f.TopicsFor(k);
        // A viewer with nothing on display gets the contents topic first, so there is text behind
        // the search dialog and Back has somewhere to return to.
        if (!viewer->Current())
            if (const HelpTopic* t = f.Contents())
                viewer->Show(*t);
        // Exactly one match opens directly. None, several or an empty key open the search dialog
        // with the key filled in; it is only posted here, so the viewer is shown first.
        if (topics.size() == 1)
            viewer->Show(*topics.front());
        else
            viewer->OpenSearch(k);
        break;
    }
    // Accepted without any action, and the viewer is not brought up.
    case HELP_COMMAND:
    case HELP_SETWINPOS:
    case HELP_MULTIKEY:
        return TRUE;
    // Any other command opens the contents topic.
    default:
        if (const HelpTopic* t = f.Contents())
            viewer->Show(*t);
        break;
    }
    ShowViewer(v);
    return TRUE;
}
