// The file open and save dialogs: the folder shown ("Look in"), its sub-folders and the files
// that match the chosen filter, the file name field and the type list.
#include <algorithm>
#include <cctype>
#include <cstring>
#include <filesystem>
#include <fnmatch.h>
#include <string>
#include <strings.h>
#include <system_error>
#include <unistd.h>
#include <vector>

#include "platform/core/DisplayDensity.h"
#include "platform/core/Monitors.h"
#include "platform/ui/CommonDialog.h"
#include "platform/ui/DialogManager.h"
#include "platform/ui/Paint3d.h"

namespace fs = std::filesystem;

namespace {

// Runs the open and save dialogs on one window procedure and fills in the caller's OPENFILENAMEA.
// RunFileDialog keeps a FileDialogState on its stack and passes it as the dialog's lParam;
// FileDialogProc stores the pointer in DWL_USER and hands the state to the helpers. Navigate
// changes the folder shown and refills both the folder combo and the list, and the list takes its
// patterns from CurrentPatterns. OnOk decides whether the typed text is a folder, a wildcard or a
// file, and for a file Finish writes the result and ends the dialog. Init must have loaded the
// filters and chosen a type before the first Navigate, because filling the list reads them.
constexpr int kUpButton = 0x04A0;
constexpr int kLookInLabel = 0x0443;
constexpr int kNameLabel = 0x0442;
constexpr int kTypeLabel = 0x0441;

// One entry of the type list. Its position in FileDialogState::filters equals its index in the
// cmb1 combo, so that combo must stay unsorted. An empty pattern list matches every file.
struct Filter {
    std::string description;
    std::vector<std::string> patterns;
};

// Lives for one run of the dialog. The window holds a bare pointer to it, so it must outlive the
// window.
struct FileDialogState {
    OPENFILENAMEA* ofn = nullptr;
    bool save = false;
    // The folder shown. Navigate stores it normalised, without a trailing slash except for "/"
    // itself; FillLookIn and the comparison in the cmb2 handler count on that form.
    std::string dir;
    std::vector<Filter> filters;
    // While not empty, these win over the selected type. They survive a change of folder and go
    // away when a type is picked in cmb1.
    std::vector<std::string> typedPatterns; // a wildcard typed into the name field
    // The process's directory when the dialog opened, put back at the end under OFN_NOCHANGEDIR.
    std::string startDir;
};

// Cuts at semicolons, trims spaces and drops empty pieces: "*.c; *.h;" gives "*.c" and "*.h".
std::vector<std::string> SplitPatterns(const std::string& text) {
    std::vector<std::string> out;
    size_t start = 0;
    // The test is <= so that the last piece, which has no semicolon after it, goes through the
    // same steps; start then becomes size + 1 and the loop ends.
    while (start <= text.size()) {
        size_t end = text.find(';', start);
        if (end == std::string::npos)
            end = text.size();
        std::string p = text.substr(start, end - start);
        while (!p.empty() && p.front() == ' ')
            p.erase(p.begin());
        while (!p.empty() && p.back() == ' ')
            p.pop_back();
        if (!p.empty())
            out.push_back(p);
        start = end + 1;
    }
    return out;
}

// Reads pairs of zero-terminated strings, description then patterns, up to an empty string. For
// "Text\0*.txt\0\0" p moves on by 5 to the patterns, then by 6 to the closing zero.
std::vector<Filter> ParseFilters(const char* filter) {
    std::vector<Filter> out;
    if (!filter)
        return out;
    const char* p = filter;
    while (*p) {
        Filter f;
        f.description = p;
        p += strlen(p) + 1;
        // A description with no patterns after it is dropped. Stopping here also keeps p from
        // stepping over the closing zero.
        if (!*p)
            break;
        f.patterns = SplitPatterns(p);
        p += strlen(p) + 1;
        out.push_back(f);
    }
    return out;
}

bool Matches(const std::string& name, const std::vector<std::string>& patterns) {
    // No patterns means no restriction; CurrentPatterns returns such a list when there are no
    // filters.
    if (patterns.empty())
        return true;
    for (const std::string& p : patterns) {
        // "*.*" names every file, with or without an extension, as on the platform.
        if (p == "*.*" || p == "*")
            return true;
        // FNM_CASEFOLD lets "*.TXT" find "notes.txt" even where the file system tells the two
        // cases apart.
        if (fnmatch(p.c_str(), name.c_str(), FNM_CASEFOLD) == 0)
            return true;
    }
    return false;
}

// Names that differ only in case compare as equal, so std::sort may leave them in either order.
bool LessNoCase(const std::string& a, const std::string& b) {
    return strcasecmp(a.c_str(), b.c_str()) < 0;
}

// The error_code overload reports a missing or unreadable path as false instead of throwing.
bool IsDirectory(const std::string& path) {
    std::error_code ec;
    return !path.empty() && fs::is_directory(path, ec);
}

bool Exists(const std::string& path) {
    std::error_code ec;
    return fs::exists(path, ec);
}

// Works on the text alone, without looking at the disk: "/a/b/../c/" becomes "/a/c". A ".." after
// a symbolic link therefore removes the link's name rather than following the link.
std::string Normal(const std::string& path) {
    std::string n = fs::path(path).lexically_normal().string();
    // The size test keeps "/" from being stripped to nothing.
    while (n.size() > 1 && n.back() == '/')
        n.pop_back();
    return n.empty() ? "/" : n;
}

// Resolves a typed or listed name against dir. An absolute name ignores dir, "~/docs" starts at
// HOME, and the rest is appended. A lone "~" or "~name" counts as an ordinary name.
std::string Join(const std::string& dir, const std::string& name) {
    if (!name.empty() && name[0] == '/')
        return Normal(name);
    if (name.size() >= 2 && name[0] == '~' && name[1] == '/') {
        const char* home = getenv("HOME");
        return Normal(std::string(home ? home : "/") + name.substr(1));
    }
    return Normal(dir == "/" ? "/" + name : dir + "/" + name);
}

// The parent of "/a" and of "/" is "/". Any other absolute path gets shorter, which is why the
// loop in FillLookIn is sure to end.
std::string ParentOf(const std::string& path) {
    size_t slash = path.find_last_of('/');
    if (slash == std::string::npos || slash == 0)
        return "/";
    return path.substr(0, slash);
}

std::string CurrentDirectory() {
    std::error_code ec;
    fs::path p = fs::current_path(ec);
    return ec ? std::string("/") : p.string();
}

FileDialogState* StateOf(HWND hwnd) {
    return reinterpret_cast<FileDialogState*>(GetWindowLongA(hwnd, DWL_USER));
}

// Picks the patterns in order of precedence: a typed wildcard, the selected type, then the empty
// list that matches everything. The reference points into the state or to the static list, so it
// must not be kept across a change of typedPatterns or filters.
const std::vector<std::string>& CurrentPatterns(HWND hwnd, FileDialogState& s) {
    static const std::vector<std::string> kAll;
    if (!s.typedPatterns.empty())
        return s.typedPatterns;
    int i = static_cast<int>(SendDlgItemMessageA(hwnd, cmb1, CB_GETCURSEL, 0, 0));
    if (i >= 0 && static_cast<size_t>(i) < s.filters.size())
        return s.filters[static_cast<size_t>(i)].patterns;
    return kAll;
}

// Lists the chain of folders from the root to the current one as full paths. For "/home/u" the
// items are "/", "/home" and "/home/u", and the last is selected.
void FillLookIn(HWND hwnd, FileDialogState& s) {
    HWND combo = GetDlgItem(hwnd, cmb2);
    SendMessageA(combo, CB_RESETCONTENT, 0, 0);
    std::vector<std::string> parts;
    std::string path = s.dir;
    while (true) {
        parts.push_back(path);
        if (path == "/")
            break;
        path = ParentOf(path);
    }
    std::reverse(parts.begin(), parts.end());
    for (size_t i = 0; i < parts.size(); ++i) {
        int index = static_cast<int>(
            SendMessageA(combo, CB_ADDSTRING, 0, reinterpret_cast<LPARAM>(parts[i].c_str())));
        // The item data is the depth, 0 for the root; DrawItem turns it into the indent.
        SendMessageA(combo, CB_SETITEMDATA, static_cast<WPARAM>(index), static_cast<LPARAM>(i));
    }
    SendMessageA(combo, CB_SETCURSEL, parts.size() - 1, 0);
}

// Shows folders first and then matching files, both sorted without regard to case. The patterns
// apply to files alone, so folders can still be entered under a narrow filter. A folder that can't
// be read gives an empty list.
void FillList(HWND hwnd, FileDialogState& s) {
    HWND list = GetDlgItem(hwnd, lst1);
    SendMessageA(list, LB_RESETCONTENT, 0, 0);
    std::vector<std::string> folders, files;
    std::error_code ec;
    for (fs::directory_iterator it(s.dir, fs::directory_options::skip_permission_denied, ec), end;
         !ec && it != end; it.increment(ec)) {
        std::string name = it->path().filename().string();
        // Names that begin with a dot are left out, folders as well as files.
        if (name.empty() || name[0] == '.')
            continue;
        // A separate error code, so that a failed query on one entry doesn't end the loop, which
        // stops when ec is set.
        std::error_code e2;
        if (it->is_directory(e2))
            folders.push_back(name);
        else if (Matches(name, CurrentPatterns(hwnd, s)))
            files.push_back(name);
    }
    std::sort(folders.begin(), folders.end(), LessNoCase);
    std::sort(files.begin(), files.end(), LessNoCase);
    for (const std::string& f : folders) {
        int i = static_cast<int>(
            SendMessageA(list, LB_ADDSTRING, 0, reinterpret_cast<LPARAM>(f.c_str())));
        // Item data 1 marks a folder. OnOk, DrawItem and the lst1 handler test for it, since the
        // text alone doesn't tell a folder from a file.
        SendMessageA(list, LB_SETITEMDATA, static_cast<WPARAM>(i), 1);
    }
    for (const std::string& f : files)
        SendMessageA(list, LB_ADDSTRING, 0, reinterpret_cast<LPARAM>(f.c_str()));
}

// The way to change the folder shown: it sets s.dir and brings both controls into line with it.
// Without OFN_NOCHANGEDIR the process's directory follows too.
void Navigate(HWND hwnd, FileDialogState& s, const std::string& dir) {
    s.dir = Normal(dir);
    if (!(s.ofn->Flags & OFN_NOCHANGEDIR))
        if (chdir(s.dir.c_str()) != 0) {
            // The folder shows all the same; only the process's directory stays.
        }
    FillLookIn(hwnd, s);
    FillList(hwnd, s);
}

std::string ItemText(HWND list, int index) {
    int n = static_cast<int>(SendMessageA(list, LB_GETTEXTLEN, static_cast<WPARAM>(index), 0));
    if (n < 0)
        return {};
    // LB_GETTEXT also writes a terminating zero, so the buffer has one byte more than the text and
    // is cut back afterwards.
    std::string s(static_cast<size_t>(n) + 1, '\0');
    SendMessageA(list, LB_GETTEXT, static_cast<WPARAM>(index), reinterpret_cast<LPARAM>(s.data()));
    s.resize(static_cast<size_t>(n));
    return s;
}

std::string Title(const FileDialogState& s) {
    if (s.ofn->lpstrTitle)
        return s.ofn->lpstrTitle;
    return s.save ? "Save As" : "Open";
}

// Hands the accepted path to the caller and closes the dialog, with IDOK on success and IDABORT
// when the path doesn't fit.
bool Finish(HWND hwnd, FileDialogState& s, const std::string& path) {
    OPENFILENAMEA& ofn = *s.ofn;
    // The terminating zero needs room too: a path of 10 characters fails with nMaxFile 10 and fits
    // with 11.
    if (!ofn.lpstrFile || ofn.nMaxFile <= path.size()) {
        platform::ui::SetCommDlgError(FNERR_BUFFERTOOSMALL);
        if (ofn.lpstrFile && ofn.nMaxFile >= 2) {
            // The documented answer: the size needed, in the first two bytes.
            WORD need = static_cast<WORD>(std::min<size_t>(path.size() + 1, 0xFFFF));
            memcpy(ofn.lpstrFile, &need, sizeof need);
        }
        EndDialog(hwnd, IDABORT);
        return true;
    }
    memcpy(ofn.lpstrFile, path.c_str(), path.size() + 1);
    size_t slash = path.find_last_of('/');
    size_t nameStart = slash == std::string::npos ? 0 : slash + 1;
    std::string name = path.substr(nameStart);
    ofn.nFileOffset = static_cast<WORD>(nameStart);
    size_t dot = name.find_last_of('.');
    // Both offsets count from the start of the full path. For "/a/b.txt" the name starts at 3 and
    // the extension at 3 + 1 + 1 = 5. Without a dot in the name the extension offset is 0.
    ofn.nFileExtension = dot == std::string::npos ? 0 : static_cast<WORD>(nameStart + dot + 1);
    if (ofn.lpstrFileTitle && ofn.nMaxFileTitle > 0)
        lstrcpynA(ofn.lpstrFileTitle, name.c_str(), static_cast<int>(ofn.nMaxFileTitle));
    // These flags are results here, so what the caller passed in is cleared before they are set
    // again.
    ofn.Flags &= ~(OFN_READONLY | OFN_EXTENSIONDIFFERENT);
    if (IsDlgButtonChecked(hwnd, chx1))
        ofn.Flags |= OFN_READONLY;
    std::string ext = dot == std::string::npos ? "" : name.substr(dot + 1);
    // A name without an extension compares as "" and so counts as different from a non-empty
    // default.
    if (ofn.lpstrDefExt && strcasecmp(ext.c_str(), ofn.lpstrDefExt) != 0)
        ofn.Flags |= OFN_EXTENSIONDIFFERENT;
    int type = static_cast<int>(SendDlgItemMessageA(hwnd, cmb1, CB_GETCURSEL, 0, 0));
    // nFilterIndex counts from 1 while the combo counts from 0. Without filters the caller's value
    // stays.
    if (type >= 0 && !s.filters.empty())
        ofn.nFilterIndex = static_cast<DWORD>(type + 1);
    if (ofn.Flags & OFN_NOCHANGEDIR) {
        if (chdir(s.startDir.c_str()) != 0) {
            // Nothing else to restore.
        }
    } else if (chdir(s.dir.c_str()) != 0) {
        // The directory of the choice could not be made current; the choice stands.
    }
    platform::ui::SetCommDlgError(0);
    EndDialog(hwnd, IDOK);
    return true;
}

// Acts on the name field, also after a double click on a file. The order matters: empty text,
// wildcard, folder, and only then a file name with its checks. Paths that return before Finish
// leave the dialog open.
void OnOk(HWND hwnd, FileDialogState& s) {
    char buf[MAX_PATH * 2];
    GetDlgItemTextA(hwnd, edt1, buf, sizeof buf);
    std::string text = buf;
    while (!text.empty() && text.back() == ' ')
        text.pop_back();
    while (!text.empty() && text.front() == ' ')
        text.erase(text.begin());
    HWND list = GetDlgItem(hwnd, lst1);
    // Selecting a folder in the list doesn't fill the name field, so OK with an empty field opens
    // the selected folder. With no folder selected it beeps.
    if (text.empty()) {
        int sel = static_cast<int>(SendMessageA(list, LB_GETCURSEL, 0, 0));
        if (sel >= 0 && SendMessageA(list, LB_GETITEMDATA, static_cast<WPARAM>(sel), 0) == 1)
            Navigate(hwnd, s, Join(s.dir, ItemText(list, sel)));
        else
            MessageBeep(0);
        return;
    }
    if (text.find_first_of("*?") != std::string::npos) {
        // A wildcard in the name field becomes the filter of the list.
        std::string dirPart;
        size_t slash = text.find_last_of('/');
        if (slash != std::string::npos) {
            dirPart = text.substr(0, slash + 1);
            text = text.substr(slash + 1);
        }
        // Set before Navigate or FillList, because both fill the list through these patterns. If
        // the folder part doesn't exist, the filter applies to the folder already shown.
        s.typedPatterns = SplitPatterns(text);
        if (!dirPart.empty() && IsDirectory(Join(s.dir, dirPart)))
            Navigate(hwnd, s, Join(s.dir, dirPart));
        else
            FillList(hwnd, s);
        return;
    }
    std::string path = Join(s.dir, text);
    if (IsDirectory(path)) {
        Navigate(hwnd, s, path);
        // Emptied so that the next OK isn't taken as the same folder name again, now relative to
        // the new folder.
        SetDlgItemTextA(hwnd, edt1, "");
        return;
    }
    OPENFILENAMEA& ofn = *s.ofn;
    std::string title = Title(s);
    std::string dirPart = ParentOf(path);
    if ((ofn.Flags & OFN_PATHMUSTEXIST) && !IsDirectory(dirPart)) {
        std::string msg =
            text + "\nThe path does not exist.\nPlease verify the correct path was given.";
        MessageBoxA(hwnd, msg.c_str(), title.c_str(), MB_OK | MB_ICONEXCLAMATION);
        return;
    }
    std::string name = path.substr(path.find_last_of('/') + 1);
    // The default extension is added only to a name without any dot: "report" with "txt" becomes
    // "report.txt", while "v1.2" stays. When opening, an existing "report" is taken as it is.
    if (name.find('.') == std::string::npos && ofn.lpstrDefExt && *ofn.lpstrDefExt) {
        std::string withExt = path + "." + ofn.lpstrDefExt;
        if (s.save || !Exists(path))
            path = withExt;
    }
    // Tested after the extension is settled, so that the questions below concern the path that
    // will be returned.
    bool exists = Exists(path);
    if (!s.save && (ofn.Flags & OFN_FILEMUSTEXIST) && !exists) {
        std::string msg =
            text + "\nFile not found.\nPlease verify the correct file name was given.";
        MessageBoxA(hwnd, msg.c_str(), title.c_str(), MB_OK | MB_ICONEXCLAMATION);
        return;
    }
    // Reached for a missing file only without OFN_FILEMUSTEXIST, which has already refused it
    // above.
    if (!s.save && !exists && (ofn.Flags & OFN_CREATEPROMPT)) {
        std::string msg = text + "\nThis file does not exist.\nDo you want to create it?";
        if (MessageBoxA(hwnd, msg.c_str(), title.c_str(), MB_YESNO | MB_ICONQUESTION) != IDYES)
            return;
    }
    if (s.save && exists && (ofn.Flags & OFN_OVERWRITEPROMPT)) {
        std::string msg = text + " already exists.\nDo you want to replace it?";
        if (MessageBoxA(hwnd, msg.c_str(), title.c_str(), MB_YESNO | MB_ICONEXCLAMATION) != IDYES)
            return;
    }
    Finish(hwnd, s, path);
}

// Sets up the controls from the caller's structure, picks the first folder, then sizes and places
// the window.
void Init(HWND hwnd, FileDialogState& s) {
    OPENFILENAMEA& ofn = *s.ofn;
    SetWindowTextA(hwnd, Title(s).c_str());
    SetDlgItemTextA(hwnd, IDOK, s.save ? "&Save" : "&Open");
    s.filters = ParseFilters(ofn.lpstrFilter);
    HWND types = GetDlgItem(hwnd, cmb1);
    for (const Filter& f : s.filters)
        SendMessageA(types, CB_ADDSTRING, 0, reinterpret_cast<LPARAM>(f.description.c_str()));
    // nFilterIndex counts from 1, and 0 selects the first type. With three filters a value of 5
    // becomes index 4 and is clamped to 2.
    int index = ofn.nFilterIndex ? static_cast<int>(ofn.nFilterIndex) - 1 : 0;
    // The guard is needed for std::clamp too: with no filters its upper bound would be -1, below
    // the lower one.
    if (!s.filters.empty())
        SendMessageA(
            types, CB_SETCURSEL,
            static_cast<WPARAM>(std::clamp(index, 0, static_cast<int>(s.filters.size()) - 1)), 0);
    std::string initialName;
    std::string fileDir;
    if (ofn.lpstrFile && *ofn.lpstrFile) {
        std::string given = ofn.lpstrFile;
        size_t slash = given.find_last_of('/');
        if (slash != std::string::npos) {
            // A slash at position 0 is kept, so "/y.txt" gives the folder "/" and not an empty
            // string.
            fileDir = given.substr(0, slash == 0 ? 1 : slash);
            initialName = given.substr(slash + 1);
        } else {
            initialName = given;
        }
    }
    // Must be read before Navigate below, which may change the process's directory.
    s.startDir = CurrentDirectory();
    std::string dir;
    // The first of these that exists wins: the caller's initial folder, the folder of the given
    // file, the current directory. Relative ones are resolved against the current directory.
    if (ofn.lpstrInitialDir && IsDirectory(Join(s.startDir, ofn.lpstrInitialDir)))
        dir = Join(s.startDir, ofn.lpstrInitialDir);
    else if (!fileDir.empty() && IsDirectory(Join(s.startDir, fileDir)))
        dir = Join(s.startDir, fileDir);
    else
        dir = s.startDir;
    if (ofn.Flags & OFN_HIDEREADONLY)
        ShowWindow(GetDlgItem(hwnd, chx1), SW_HIDE);
    else
        CheckDlgButton(hwnd, chx1, (ofn.Flags & OFN_READONLY) ? BST_CHECKED : BST_UNCHECKED);
    if (!(ofn.Flags & OFN_SHOWHELP))
        ShowWindow(GetDlgItem(hwnd, pshHelp), SW_HIDE);
    if ((ofn.Flags & OFN_HIDEREADONLY) && !(ofn.Flags & OFN_SHOWHELP)) {
        // Nothing shows in the bottom row: the dialog ends below the type list.
        RECT cut{0, 0, 0, 16};
        // The 16 is in dialog units, like the template's sizes; SetWindowPos needs pixels.
        MapDialogRect(hwnd, &cut);
        RECT wr;
        GetWindowRect(hwnd, &wr);
        SetWindowPos(hwnd, nullptr, 0, 0, wr.right - wr.left, wr.bottom - wr.top - cut.bottom,
                     SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE);
    }
    SendDlgItemMessageA(hwnd, edt1, EM_LIMITTEXT, MAX_PATH, 0);
    SetDlgItemTextA(hwnd, edt1, initialName.c_str());
    // Comes after the filters and the type selection, since FillList reads both.
    Navigate(hwnd, s, dir);
    // Over the owner, or in the middle of its monitor (of the pointer's without one).
    const RECT monitor = platform::MonitorRectForOwner(ofn.hwndOwner);
    RECT wr, over = monitor;
    // Read again here because the height may have been cut above; the centring needs the final
    // size.
    GetWindowRect(hwnd, &wr);
    // A hidden or minimised owner has no useful place on the screen, so the monitor's rectangle
    // stays in use.
    if (ofn.hwndOwner && IsWindowVisible(ofn.hwndOwner) && !IsIconic(ofn.hwndOwner))
        GetWindowRect(ofn.hwndOwner, &over);
    const POINT at =
        platform::CentredOver(over, monitor, SIZE{wr.right - wr.left, wr.bottom - wr.top});
    SetWindowPos(hwnd, nullptr, at.x, at.y, 0, 0, SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
}

// Draws the rows of both the file list and the folder combo. A non-null list tells the two apart
// further down.
void DrawItem(HWND hwnd, const DRAWITEMSTRUCT& dis) {
    HDC dc = dis.hDC;
    RECT r = dis.rcItem;
    // An item number of -1 means there is no item to draw, as in an empty list.
    if (dis.itemID == static_cast<UINT>(-1))
        return;
    HWND list = dis.CtlID == lst1 ? GetDlgItem(hwnd, lst1) : nullptr;
    std::string text;
    int indent = 0;
    bool folder = true;
    if (list) {
        text = ItemText(list, static_cast<int>(dis.itemID));
        folder = dis.itemData == 1;
    } else {
        HWND combo = GetDlgItem(hwnd, cmb2);
        int n = static_cast<int>(SendMessageA(combo, CB_GETLBTEXTLEN, dis.itemID, 0));
        if (n < 0)
            return;
        text.assign(static_cast<size_t>(n) + 1, '\0');
        SendMessageA(combo, CB_GETLBTEXT, dis.itemID, reinterpret_cast<LPARAM>(text.data()));
        text.resize(static_cast<size_t>(n));
        // The combo holds full paths but shows the last part. The root has no last part and is
        // shown whole.
        if (text != "/")
            text = text.substr(text.find_last_of('/') + 1);
        // The closed field shows its folder without an indent; in the dropped list a folder at
        // depth 2 moves right by twice the scaled step.
        if (!(dis.itemState & ODS_COMBOBOXEDIT))
            indent = static_cast<int>(dis.itemData) * platform::ScaleForDpi(10);
    }
    platform::ui::paint::FillSys(dc, r, COLOR_WINDOW);
    int x = r.left + 2 + indent;
    const int icon = platform::ScaleForDpi(16);
    int iy = r.top + (r.bottom - r.top - icon) / 2;
    platform::ui::paint::ScaledDrawing(dc, x, iy, 16, [&](HDC to, int px, int py) {
        if (folder)
            platform::ui::DrawFolderIcon(to, px, py, !list);
        else
            platform::ui::DrawDocumentIcon(to, px, py);
    });
    HFONT font = reinterpret_cast<HFONT>(SendMessageA(hwnd, WM_GETFONT, 0, 0));
    platform::ui::paint::ScopedSelect select(dc, font);
    int w = platform::ui::paint::LabelWidth(dc, text.c_str(), true);
    const int labelLeft = x + icon + platform::ScaleForDpi(3);
    // The highlight and the focus frame cover this box around the text, not the icon or the full
    // row. The 4 extra pixels leave 2 on either side of the text.
    RECT label{labelLeft, r.top + 1, labelLeft + w + 4, r.bottom - 1};
    bool selected = dis.itemState & ODS_SELECTED;
    COLORREF fg = platform::ui::paint::Color(COLOR_WINDOWTEXT);
    if (selected) {
        platform::ui::paint::FillSys(dc, label, COLOR_HIGHLIGHT);
        fg = platform::ui::paint::Color(COLOR_HIGHLIGHTTEXT);
    }
    RECT t{label.left + 2, r.top, label.right, r.bottom};
    platform::ui::paint::Text(dc, text.c_str(), t, DT_SINGLELINE | DT_VCENTER | DT_NOPREFIX, fg);
    if (dis.itemState & ODS_FOCUS) {
        SetTextColor(dc, RGB(0, 0, 0));
        SetBkColor(dc, RGB(255, 255, 255));
        DrawFocusRect(dc, &label);
    }
}

void DrawUpButton(const DRAWITEMSTRUCT& dis) {
    HDC dc = dis.hDC;
    RECT r = dis.rcItem;
    bool pushed = dis.itemState & ODS_SELECTED;
    DrawFrameControl(dc, &r, DFC_BUTTON, DFCS_BUTTONPUSH | (pushed ? DFCS_PUSHED : 0));
    const int icon = platform::ScaleForDpi(16);
    // The picture moves one pixel right and down while the button is pressed, so that it follows
    // the pushed frame.
    int x = r.left + (r.right - r.left - icon) / 2 + (pushed ? 1 : 0);
    int y = r.top + (r.bottom - r.top - icon) / 2 + (pushed ? 1 : 0);
    // The lambda's x and y hide the outer ones. Its offsets are in the 16-unit size given to
    // ScaledDrawing, not in scaled pixels.
    platform::ui::paint::ScaledDrawing(dc, x, y, 16, [](HDC to, int x, int y) {
        platform::ui::DrawFolderIcon(to, x, y);
        // An arrow pointing up, out of the folder.
        COLORREF black = RGB(0, 0, 0);
        platform::ui::paint::Arrow(to, RECT{x + 5, y + 5, x + 12, y + 9},
                                   platform::ui::paint::Direction::Up, 4, black);
        platform::ui::paint::Fill(to, RECT{x + 8, y + 9, x + 10, y + 13}, black);
    });
    if (dis.itemState & ODS_FOCUS) {
        RECT f = r;
        InflateRect(&f, -3, -3);
        SetTextColor(dc, RGB(0, 0, 0));
        SetBkColor(dc, RGB(255, 255, 255));
        DrawFocusRect(dc, &f);
    }
}

// Sends messages to the helpers. After WM_INITDIALOG a caller's hook sees each message first and
// can take it over.
INT_PTR CALLBACK FileDialogProc(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam) {
    FileDialogState* s = StateOf(hwnd);
    if (msg == WM_INITDIALOG) {
        s = reinterpret_cast<FileDialogState*>(lParam);
        // Stored before Init runs, because filling the controls can send messages back to this
        // procedure, which then looks the state up.
        SetWindowLongA(hwnd, DWL_USER, lParam);
        Init(hwnd, *s);
        SetFocus(GetDlgItem(hwnd, edt1));
        SendDlgItemMessageA(hwnd, edt1, EM_SETSEL, 0, -1);
        // The hook runs after Init, so it finds the controls filled and can change them. It gets
        // the caller's structure as lParam, not the internal state.
        if (s->ofn->Flags & OFN_ENABLEHOOK)
            platform::ui::CallHook(s->ofn->lpfnHook, hwnd, msg, wParam,
                                   reinterpret_cast<LPARAM>(s->ofn));
        // FALSE tells the dialog manager to keep the focus set above on the name field.
        return FALSE;
    }
    // Messages that arrive before WM_INITDIALOG have no state to work on yet.
    if (!s)
        return FALSE;
    if ((s->ofn->Flags & OFN_ENABLEHOOK) &&
        platform::ui::CallHook(s->ofn->lpfnHook, hwnd, msg, wParam, lParam))
        return TRUE;
    switch (msg) {
    case WM_MEASUREITEM: {
        auto* mis = reinterpret_cast<MEASUREITEMSTRUCT*>(lParam);
        HFONT font = reinterpret_cast<HFONT>(SendMessageA(hwnd, WM_GETFONT, 0, 0));
        // A row must hold the taller of the text and the icon, plus 2 pixels.
        mis->itemHeight = static_cast<UINT>(
            std::max(platform::ui::paint::FontHeight(font), platform::ScaleForDpi(16)) + 2);
        return TRUE;
    }
    case WM_DRAWITEM: {
        auto* dis = reinterpret_cast<DRAWITEMSTRUCT*>(lParam);
        if (dis->CtlID == kUpButton)
            DrawUpButton(*dis);
        else
            DrawItem(hwnd, *dis);
        return TRUE;
    }
    case WM_COMMAND: {
        int id = LOWORD(wParam);
        int code = HIWORD(wParam);
        switch (id) {
        case IDOK:
            OnOk(hwnd, *s);
            return TRUE;
        case IDCANCEL:
            if (s->ofn->Flags & OFN_NOCHANGEDIR)
                if (chdir(s->startDir.c_str()) != 0) {
                    // Nothing more to restore.
                }
            // With the error at 0 the caller can tell a cancel from a failure.
            platform::ui::SetCommDlgError(0);
            EndDialog(hwnd, IDCANCEL);
            return TRUE;
        case pshHelp:
            platform::ui::SendCommonHelp(hwnd, s->ofn->hwndOwner, reinterpret_cast<LPARAM>(s->ofn));
            return TRUE;
        case kUpButton:
            if (code == BN_CLICKED && s->dir != "/")
                Navigate(hwnd, *s, ParentOf(s->dir));
            return TRUE;
        case lst1: {
            HWND list = GetDlgItem(hwnd, lst1);
            int sel = static_cast<int>(SendMessageA(list, LB_GETCURSEL, 0, 0));
            if (sel < 0)
                return TRUE;
            bool folder = SendMessageA(list, LB_GETITEMDATA, static_cast<WPARAM>(sel), 0) == 1;
            // Selecting a folder leaves the name field alone, so a name already typed isn't lost
            // while browsing.
            if (code == LBN_SELCHANGE && !folder) {
                SetDlgItemTextA(hwnd, edt1, ItemText(list, sel).c_str());
            } else if (code == LBN_DBLCLK) {
                if (folder) {
                    Navigate(hwnd, *s, Join(s->dir, ItemText(list, sel)));
                } else {
                    SetDlgItemTextA(hwnd, edt1, ItemText(list, sel).c_str());
                    // Goes through OnOk so that a double click gets the same checks and questions
                    // as a typed name.
                    OnOk(hwnd, *s);
                }
            }
            return TRUE;
        }
        case cmb1:
        case cmb2: {
            HWND combo = GetDlgItem(hwnd, id);
            bool dropped = SendMessageA(combo, CB_GETDROPPEDSTATE, 0, 0) != 0;
            // While the list is dropped, moving through it changes nothing until the choice is
            // confirmed. With the list closed, a change made by the arrow keys takes effect at
            // once.
            if (code == CBN_SELENDOK || (code == CBN_SELCHANGE && !dropped)) {
                int sel = static_cast<int>(SendMessageA(combo, CB_GETCURSEL, 0, 0));
                if (sel < 0)
                    return TRUE;
                if (id == cmb1) {
                    // Cleared before the refill, since a typed wildcard would otherwise still win
                    // over the type just picked.
                    s->typedPatterns.clear();
                    FillList(hwnd, *s);
                } else {
                    int n = static_cast<int>(SendMessageA(combo, CB_GETLBTEXTLEN, sel, 0));
                    std::string path(static_cast<size_t>(std::max(n, 0)) + 1, '\0');
                    SendMessageA(combo, CB_GETLBTEXT, sel, reinterpret_cast<LPARAM>(path.data()));
                    path.resize(static_cast<size_t>(std::max(n, 0)));
                    // Picking the folder already shown would only rebuild the same lists and lose
                    // the selection.
                    if (path != s->dir)
                        Navigate(hwnd, *s, path);
                }
            }
            return TRUE;
        }
        }
        return FALSE;
    }
    }
    return FALSE;
}

// Checks the structure, then runs the dialog. The error is reset first, so a value left by an
// earlier dialog isn't read as the result of this one.
BOOL RunFileDialog(LPOPENFILENAMEA ofn, bool save) {
    platform::ui::SetCommDlgError(0);
    if (!ofn || ofn->lStructSize < sizeof(OPENFILENAMEA)) {
        platform::ui::SetCommDlgError(CDERR_STRUCTSIZE);
        return FALSE;
    }
    FileDialogState state;
    state.ofn = ofn;
    state.save = save;
    // Positions and sizes are in dialog units. The labels stand directly before their controls
    // because a label's access key moves the focus to the control after it. The HASSTRINGS styles
    // are needed because the drawing and selection code reads the item text back.
    static const DialogItemTemplate kItems[] = {
        dlg::LText("Look &in:", kLookInLabel, 7, 8, 38, 8),
        dlg::ComboBox(cmb2, 46, 6, 168, 150,
                      CBS_DROPDOWNLIST | CBS_OWNERDRAWFIXED | CBS_HASSTRINGS | WS_VSCROLL),
        dlg::Control("", kUpButton, "button", BS_OWNERDRAW | WS_VISIBLE | WS_TABSTOP, 218, 5, 16,
                     14),
        dlg::ListBox(lst1, 7, 24, 268, 92,
                     LBS_OWNERDRAWFIXED | LBS_HASSTRINGS | LBS_NOINTEGRALHEIGHT | WS_VSCROLL |
                         WS_TABSTOP),
        dlg::LText("File &name:", kNameLabel, 7, 124, 46, 8),
        dlg::EditText(edt1, 56, 122, 152, 12, ES_AUTOHSCROLL),
        dlg::LText("Files of &type:", kTypeLabel, 7, 142, 48, 8),
        dlg::ComboBox(cmb1, 56, 140, 152, 100, CBS_DROPDOWNLIST | WS_VSCROLL),
        dlg::AutoCheckBox("Open as &read-only", chx1, 56, 157, 100, 10),
        dlg::DefPushButton("&Open", IDOK, 219, 121, 56, 14),
        dlg::PushButton("Cancel", IDCANCEL, 219, 139, 56, 14),
        dlg::PushButton("&Help", pshHelp, 219, 156, 56, 14),
    };
    return platform::ui::RunCommonDialog(save ? "Save As" : "Open", 282, 174, kItems,
                                         static_cast<int>(std::size(kItems)), 0, ofn->hwndOwner,
                                         FileDialogProc, reinterpret_cast<LPARAM>(&state));
}

} // namespace

BOOL GetOpenFileNameA(LPOPENFILENAMEA ofn) {
    return RunFileDialog(ofn, false);
}
BOOL GetSaveFileNameA(LPOPENFILENAMEA ofn) {
    return RunFileDialog(ofn, true);
}

// Copies the part after the last slash and returns 0. Returns -1 when there is no name, as in
// "/a/", and otherwise the size needed when the buffer is absent or too small.
short GetFileTitleA(LPCSTR file, LPSTR title, WORD size) {
    if (!file)
        return -1;
    std::string f = file;
    std::string name =
        f.substr(f.find_last_of('/') == std::string::npos ? 0 : f.find_last_of('/') + 1);
    if (name.empty())
        return -1;
    if (!title || size == 0)
        return static_cast<short>(name.size() + 1);
    // The terminating zero must fit: for "/a/b.txt" a size of 5 returns 6, and a size of 6 copies
    // the name.
    if (size <= name.size())
        return static_cast<short>(name.size() + 1);
    memcpy(title, name.c_str(), name.size() + 1);
    return 0;
}
