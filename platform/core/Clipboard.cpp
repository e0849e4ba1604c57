// The clipboard calls and the primary selection. CF_TEXT goes to the display's shared selection
// when the backend has one; everything else (and everything on a headless desktop) is kept here.
#include <cstring>
#include <map>
#include <optional>
#include <string>

#include "platform/core/BackendDriver.h"
#include "platform/core/Platform.h"
#include "platform/core/WinKernel.h"
#include "platform/core/WinUser.h"

namespace {

struct ClipboardState {
    bool open = false;
    HWND openBy = nullptr;
    HWND owner = nullptr;               // the window that last emptied the clipboard
    std::map<UINT, HGLOBAL> data;       // what this process put on the clipboard
    HGLOBAL fetched = nullptr;          // the text last read from another program
    std::optional<std::string> primary; // the primary selection without a shared one
};

ClipboardState& State() {
    static ClipboardState* s_state = new ClipboardState;
    return *s_state;
}

bool Shared() {
    return platform::Backend().HasSharedSelections();
}

// The text of a CF_TEXT block: up to its first null, never past its end.
std::string TextOf(HGLOBAL memory) {
    const auto* p = static_cast<const char*>(GlobalLock(memory));
    if (!p)
        return {};
    size_t size = GlobalSize(memory);
    std::string text(p, strnlen(p, size));
    GlobalUnlock(memory);
    return text;
}

HGLOBAL BlockOf(const std::string& text) {
    HGLOBAL memory = GlobalAlloc(GMEM_MOVEABLE, text.size() + 1);
    if (!memory)
        return nullptr;
    auto* p = static_cast<char*>(GlobalLock(memory));
    memcpy(p, text.c_str(), text.size() + 1);
    GlobalUnlock(memory);
    return memory;
}

void DropFetched(ClipboardState& s) {
    if (s.fetched)
        GlobalFree(s.fetched);
    s.fetched = nullptr;
}

void DropData(ClipboardState& s) {
    for (auto& [format, memory] : s.data)
        GlobalFree(memory);
    s.data.clear();
    DropFetched(s);
}

bool CheckOpen() {
    if (State().open)
        return true;
    SetLastError(ERROR_CLIPBOARD_NOT_OPEN);
    return false;
}

// Whether this process's CF_TEXT is what the display's clipboard offers now.
bool OwnTextCurrent(ClipboardState& s) {
    if (!s.data.count(CF_TEXT))
        return false;
    return !Shared() || platform::Backend().OwnsSelection(platform::SelectionKind::Clipboard);
}

} // namespace

BOOL OpenClipboard(HWND owner) {
    ClipboardState& s = State();
    if (s.open && s.openBy != owner) {
        SetLastError(ERROR_ACCESS_DENIED);
        return FALSE;
    }
    s.open = true;
    s.openBy = owner;
    return TRUE;
}

BOOL CloseClipboard() {
    ClipboardState& s = State();
    if (!CheckOpen())
        return FALSE;
    s.open = false;
    s.openBy = nullptr;
    return TRUE;
}

BOOL EmptyClipboard() {
    ClipboardState& s = State();
    if (!CheckOpen())
        return FALSE;
    DropData(s);
    s.owner = s.openBy;
    if (Shared())
        platform::Backend().WithdrawSelection(platform::SelectionKind::Clipboard);
    return TRUE;
}

HANDLE SetClipboardData(UINT format, HANDLE memory) {
    ClipboardState& s = State();
    if (!CheckOpen())
        return nullptr;
    if (!memory || format == 0) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return nullptr;
    }
    auto it = s.data.find(format);
    if (it != s.data.end() && it->second != memory)
        GlobalFree(it->second);
    s.data[format] = memory;
    if (format == CF_TEXT && Shared())
        platform::Backend().OfferSelection(platform::SelectionKind::Clipboard, TextOf(memory));
    return memory;
}

HANDLE GetClipboardData(UINT format) {
    ClipboardState& s = State();
    if (!CheckOpen())
        return nullptr;
    if (format != CF_TEXT || !Shared()) {
        auto it = s.data.find(format);
        return it != s.data.end() ? it->second : nullptr;
    }
    if (OwnTextCurrent(s))
        return s.data[CF_TEXT];
    auto text = platform::Backend().ReadSelection(platform::SelectionKind::Clipboard,
                                                  platform::kClipboardWaitMs);
    DropFetched(s);
    if (!text)
        return nullptr;
    s.fetched = BlockOf(*text);
    return s.fetched;
}

BOOL IsClipboardFormatAvailable(UINT format) {
    ClipboardState& s = State();
    if (format == CF_TEXT && Shared()) {
        // Any other owner is taken to offer text (asking it would mean a round trip).
        auto& backend = platform::Backend();
        if (backend.OwnsSelection(platform::SelectionKind::Clipboard))
            return s.data.count(CF_TEXT) ? TRUE : FALSE;
        return backend.SelectionOwned(platform::SelectionKind::Clipboard) ? TRUE : FALSE;
    }
    return s.data.count(format) ? TRUE : FALSE;
}

HWND GetClipboardOwner() {
    ClipboardState& s = State();
    if (Shared() && !platform::Backend().OwnsSelection(platform::SelectionKind::Clipboard))
        return nullptr;
    return s.data.empty() ? nullptr : s.owner;
}

HWND GetOpenClipboardWindow() {
    return State().open ? State().openBy : nullptr;
}

namespace platform {

void SetPrimarySelection(const std::string& text) {
    if (Shared())
        Backend().OfferSelection(SelectionKind::Primary, text);
    else
        State().primary = text;
}

std::optional<std::string> PrimarySelection() {
    if (Shared())
        return Backend().ReadSelection(SelectionKind::Primary, kClipboardWaitMs);
    return State().primary;
}

void ResetClipboard() {
    ClipboardState& s = State();
    DropData(s);
    s = ClipboardState{};
}

} // namespace platform
