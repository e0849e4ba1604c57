/*
 * Moves text to and from the clipboard through global memory, and closes the clipboard after each
 * successful open.
 */
#include "platform/ui/Clipboard.h"

#include <cstring>

#include "platform/core/WinKernel.h"
#include "platform/core/WinUser.h"

namespace platform::ui {

bool SetClipboardText(HWND owner, const std::string& text) {
    HGLOBAL memory = GlobalAlloc(GMEM_MOVEABLE, text.size() + 1);
    if (!memory)
        return false;
    memcpy(GlobalLock(memory), text.c_str(), text.size() + 1);
    GlobalUnlock(memory);
    if (!OpenClipboard(owner)) {
        GlobalFree(memory);
        return false;
    }
    EmptyClipboard();
    // Success hands the memory to the system; after a failure it is still ours to free.
    bool put = SetClipboardData(CF_TEXT, memory) != nullptr;
    if (!put)
        GlobalFree(memory);
    CloseClipboard();
    return put;
}

std::optional<std::string> ClipboardText(HWND owner) {
    if (!OpenClipboard(owner))
        return std::nullopt;
    std::optional<std::string> text;
    if (HANDLE memory = GetClipboardData(CF_TEXT)) {
        const auto* p = static_cast<const char*>(GlobalLock(memory));
        // GlobalSize bounds the search, so a block without a terminating zero is not overrun.
        if (p)
            text.emplace(p, strnlen(p, GlobalSize(memory)));
        GlobalUnlock(memory);
    }
    CloseClipboard();
    return text;
}

} // namespace platform::ui
