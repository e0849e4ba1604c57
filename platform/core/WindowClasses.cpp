// Window classes: registering and unregistering them (the program's and the system's), reading
// their descriptions and class words, and finding the class a new window gets.
#include <algorithm>
#include <cstring>
#include <strings.h>

#include "platform/core/BackendDriver.h"
#include "platform/core/Platform.h"
#include "platform/core/WinUser.h"
#include "platform/core/WindowSystem.h"
#include "platform/core/WindowsShared.h"

using platform::ClassRecord;
using platform::WindowRecord;
using platform::WindowSystem;

namespace {

// Class records live in one shared list, WS().classes, which registration appends to and the
// lookups scan in order. RegisterClassA does the checking and building; the extended and the
// system variants call it and then complete the record it left at the back of the list. Lookups
// first turn a name or atom into text and compare it case-blind, and a program's own class takes
// precedence over a system class of the same name. Windows refer to their class record, so a class
// word changed through one window is seen by the others of that class.
WindowSystem& WS() {
    return WindowSystem::Get();
}

} // namespace

namespace platform {

// Case-blind comparison over the whole name, so "Button" and "BUTTON" are one class. b must be a
// real string: neither null nor an atom can be passed here.
bool NamesEqual(const std::string& a, LPCSTR b) {
    return strcasecmp(a.c_str(), b) == 0;
}

// Class names arrive either as text or as an atom packed into the pointer, and this brings both to
// text. An atom the table does not know gives an empty string, which callers have to expect.
std::string AtomOrName(LPCSTR name) {
    // A pointer whose value fits in 16 bits is an atom: 0xC001 >> 16 is 0, while a real string
    // address lies above that. Null passes this test too, as atom 0, and is not dereferenced.
    if (IS_INTRESOURCE(name)) {
        char buf[256];
        if (GlobalGetAtomNameA(static_cast<ATOM>(reinterpret_cast<ULONG_PTR>(name)), buf,
                               sizeof buf))
            return buf;
        return {};
    }
    return name ? name : "";
}

// Makes three passes over the list, each less strict than the one before, so the order of the
// passes decides which of several classes with one name is chosen. Within a pass the earliest
// registered wins. Null means no class has the name.
std::shared_ptr<ClassRecord> FindClass(LPCSTR name, HINSTANCE instance) {
    std::string n = AtomOrName(name);
    if (n.empty())
        return nullptr;
    // Classes of this module first, then global and system classes.
    for (auto& c : WS().classes)
        if (NamesEqual(c->name, n.c_str()) && c->instance == instance && !c->system)
            return c;
    for (auto& c : WS().classes)
        if (NamesEqual(c->name, n.c_str()) && ((c->style & CS_GLOBALCLASS) || c->system))
            return c;
    // Last resort: a class of that name from any instance, even one not marked global.
    // GetClassInfoA has no such step, so it can fail for a name that is found here.
    for (auto& c : WS().classes)
        if (NamesEqual(c->name, n.c_str()))
            return c;
    return nullptr;
}

} // namespace platform

using platform::AtomOrName;
using platform::NamesEqual;

// ---- Classes ---------------------------------------------------------------------------------

ATOM RegisterClassA(const WNDCLASSA* wc) {
    if (!wc || !wc->lpszClassName || !wc->lpfnWndProc) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return 0;
    }
    std::string name = AtomOrName(wc->lpszClassName);
    if (name.empty()) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return 0;
    }
    // A name is taken if the same instance already has it, or if the new class is global and any
    // instance has it. System classes do not count, so a program may register its own "button",
    // which then hides the system's from its own lookups.
    for (auto& c : WS().classes)
        if (NamesEqual(c->name, name.c_str()) && !c->system &&
            (c->instance == wc->hInstance || (wc->style & CS_GLOBALCLASS))) {
            SetLastError(ERROR_CLASS_ALREADY_EXISTS);
            return 0;
        }
    auto c = std::make_shared<ClassRecord>();
    c->name = name;
    c->style = wc->style;
    c->proc = wc->lpfnWndProc;
    // Negative extra sizes are treated as none, which keeps the slot calculation below from going
    // wrong.
    c->cbClsExtra = std::max(0, wc->cbClsExtra);
    c->cbWndExtra = std::max(0, wc->cbWndExtra);
    c->instance = wc->hInstance;
    c->icon = wc->hIcon;
    c->cursor = wc->hCursor;
    c->background = wc->hbrBackground;
    // A textual menu name is copied into the record and menuName points at that copy, so the
    // caller's buffer may go away. Changing menuNameText later would leave menuName dangling. A
    // resource number or null is no address and is stored as it is.
    if (wc->lpszMenuName && !IS_INTRESOURCE(wc->lpszMenuName)) {
        c->menuNameText = wc->lpszMenuName;
        c->menuName = c->menuNameText.c_str();
    } else {
        c->menuName = wc->lpszMenuName;
    }
    // Rounds the bytes up to whole pointer-sized slots, all zero: with 8-byte slots, 10 bytes give
    // (10 + 7) / 8 = 2 slots, and 0 bytes give none.
    c->extra.assign((c->cbClsExtra + sizeof(LONG_PTR) - 1) / sizeof(LONG_PTR), 0);
    c->processId = platform::CurrentProcessId();
    WS().classes.push_back(c);
    return GlobalAddAtomA(name.c_str());
}
namespace platform {

// Registers a class that belongs to the system (found from any instance, never unregistered by
// the program). Used by the control library for "static", "button", ...
ATOM RegisterSystemClass(const WNDCLASSA& wc) {
    // Works on a copy because the instance is cleared, and the caller's description is const.
    WNDCLASSA copy = wc;
    copy.hInstance = nullptr;
    auto& classes = WS().classes;
    for (auto it = classes.begin(); it != classes.end(); ++it)
        if ((*it)->system && NamesEqual((*it)->name, wc.lpszClassName)) {
            // Windows made with the earlier definition keep it; new ones get this one.
            classes.erase(it);
            // The erase has invalidated the iterator, so the loop must end here. One match is
            // enough, since each registration removes its predecessor.
            break;
        }
    ATOM a = RegisterClassA(&copy);
    // The flag can be set only after success, when the new record is the last in the list. After a
    // failure back() would be some other class.
    if (a)
        WS().classes.back()->system = true;
    return a;
}
} // namespace platform

ATOM RegisterClassExA(const WNDCLASSEXA* wc) {
    if (!wc || wc->cbSize != sizeof(WNDCLASSEXA)) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return 0;
    }
    // The plain structure has no room for the small icon, so that is added to the new record
    // afterwards. This relies on RegisterClassA appending at the back.
    WNDCLASSA plain{wc->style,        wc->lpfnWndProc,  wc->cbClsExtra, wc->cbWndExtra,
                    wc->hInstance,    wc->hIcon,        wc->hCursor,    wc->hbrBackground,
                    wc->lpszMenuName, wc->lpszClassName};
    ATOM atom = RegisterClassA(&plain);
    if (atom)
        WS().classes.back()->iconSmall = wc->hIconSm;
    return atom;
}

BOOL GetClassInfoExA(HINSTANCE instance, LPCSTR className, LPWNDCLASSEXA wc) {
    // The caller must set cbSize before the call, although the structure is otherwise output.
    if (!wc || wc->cbSize != sizeof(WNDCLASSEXA)) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return FALSE;
    }
    WNDCLASSA plain{};
    if (!GetClassInfoA(instance, className, &plain))
        return FALSE;
    wc->style = plain.style;
    wc->lpfnWndProc = plain.lpfnWndProc;
    wc->cbClsExtra = plain.cbClsExtra;
    wc->cbWndExtra = plain.cbWndExtra;
    wc->hInstance = plain.hInstance;
    wc->hIcon = plain.hIcon;
    wc->hCursor = plain.hCursor;
    wc->hbrBackground = plain.hbrBackground;
    wc->lpszMenuName = plain.lpszMenuName;
    wc->lpszClassName = plain.lpszClassName;
    wc->hIconSm = nullptr;
    std::string name = AtomOrName(className);
    std::shared_ptr<ClassRecord> found;
    // Repeats GetClassInfoA's search to reach the record itself for its small icon. Both loops
    // must keep the same matching rule, or the icon could come from a different class than the
    // other fields.
    for (auto& c : WS().classes)
        if (NamesEqual(c->name, name.c_str()) &&
            (c->instance == instance || c->system || (c->style & CS_GLOBALCLASS)))
            if (!found || (found->system && !c->system))
                found = c;
    if (found)
        wc->hIconSm = found->iconSmall;
    return TRUE;
}

BOOL UnregisterClassA(LPCSTR className, HINSTANCE instance) {
    std::string name = AtomOrName(className);
    auto& classes = WS().classes;
    for (auto it = classes.begin(); it != classes.end(); ++it) {
        ClassRecord& c = **it;
        // System classes and those of other instances are passed over, so trying to remove one
        // ends in ERROR_CLASS_DOES_NOT_EXIST.
        if (c.system || !NamesEqual(c.name, name.c_str()) || c.instance != instance)
            continue;
        // A class still in use stays registered; its windows have to be destroyed first.
        if (c.windowCount > 0) {
            SetLastError(ERROR_CLASS_HAS_WINDOWS);
            return FALSE;
        }
        classes.erase(it);
        return TRUE;
    }
    SetLastError(ERROR_CLASS_DOES_NOT_EXIST);
    return FALSE;
}

BOOL GetClassInfoA(HINSTANCE instance, LPCSTR className, LPWNDCLASSA wc) {
    std::string name = AtomOrName(className);
    std::shared_ptr<ClassRecord> found;
    for (auto& c : WS().classes)
        if (NamesEqual(c->name, name.c_str()) &&
            (c->instance == instance || c->system || (c->style & CS_GLOBALCLASS))) {
            // The first match is kept, except that a system class gives way to a later program
            // class. With the system's "button" first and the program's own after it, the
            // program's is reported.
            if (!found || (found->system && !c->system))
                found = c;
        }
    if (!found) {
        SetLastError(ERROR_CLASS_DOES_NOT_EXIST);
        return FALSE;
    }
    // A null wc is allowed and makes the call a plain test of whether the class exists.
    if (wc) {
        wc->style = found->style;
        wc->lpfnWndProc = found->proc;
        wc->cbClsExtra = found->cbClsExtra;
        wc->cbWndExtra = found->cbWndExtra;
        wc->hInstance = found->system ? nullptr : found->instance;
        wc->hIcon = found->icon;
        wc->hCursor = found->cursor;
        wc->hbrBackground = found->background;
        wc->lpszMenuName = found->menuName;
        // Hands back the caller's own pointer, so a class asked for by atom is reported by atom.
        // The menu name, by contrast, may point into the class record.
        wc->lpszClassName = className;
    }
    return TRUE;
}

ULONG_PTR GetClassLongA(HWND hwnd, int index) {
    WindowRecord* w = WS().Find(hwnd);
    if (!w || !w->cls) {
        SetLastError(ERROR_INVALID_WINDOW_HANDLE);
        return 0;
    }
    ClassRecord& c = *w->cls;
    switch (index) {
    case GCL_HMODULE:
        return reinterpret_cast<ULONG_PTR>(c.instance);
    case GCL_STYLE:
        return c.style;
    case GCL_WNDPROC:
        return reinterpret_cast<ULONG_PTR>(c.proc);
    case GCL_HICON:
        return reinterpret_cast<ULONG_PTR>(c.icon);
    case GCL_HICONSM:
        return reinterpret_cast<ULONG_PTR>(c.iconSmall);
    case GCL_HCURSOR:
        return reinterpret_cast<ULONG_PTR>(c.cursor);
    case GCL_HBRBACKGROUND:
        return reinterpret_cast<ULONG_PTR>(c.background);
    case GCL_CBWNDEXTRA:
        return c.cbWndExtra;
    case GCL_CBCLSEXTRA:
        return c.cbClsExtra;
    case GCL_MENUNAME:
        return reinterpret_cast<ULONG_PTR>(c.menuName);
    default:
        // Indexes from 0 up are byte offsets into the class's extra memory, rounded down to a
        // slot: with 8-byte slots, offset 8 reads extra[1]. The sign is tested first because a
        // negative index would become a huge size_t.
        if (index >= 0 && static_cast<size_t>(index) / sizeof(LONG_PTR) < c.extra.size())
            return c.extra[index / sizeof(LONG_PTR)];
        SetLastError(ERROR_INVALID_PARAMETER);
        return 0;
    }
}

ULONG_PTR SetClassLongA(HWND hwnd, int index, LONG_PTR value) {
    WindowRecord* w = WS().Find(hwnd);
    if (!w || !w->cls)
        return 0;
    ClassRecord& c = *w->cls;
    // The old value must be read before the switch overwrites it; it is both the result and the
    // test for a changed icon.
    ULONG_PTR old = GetClassLongA(hwnd, index);
    switch (index) {
    case GCL_STYLE:
        c.style = static_cast<UINT>(value);
        break;
    case GCL_WNDPROC:
        c.proc = reinterpret_cast<WNDPROC>(value);
        break;
    case GCL_HICON:
        c.icon = reinterpret_cast<HICON>(value);
        break;
    case GCL_HICONSM:
        c.iconSmall = reinterpret_cast<HICON>(value);
        break;
    case GCL_HCURSOR:
        c.cursor = reinterpret_cast<HCURSOR>(value);
        break;
    case GCL_HBRBACKGROUND:
        c.background = reinterpret_cast<HBRUSH>(value);
        break;
    default:
        // Named words without a case above, such as GCL_HMODULE or GCL_CBWNDEXTRA, are negative
        // and end up here, so they are left unchanged and the result is 0.
        if (index >= 0 && static_cast<size_t>(index) / sizeof(LONG_PTR) < c.extra.size())
            c.extra[index / sizeof(LONG_PTR)] = value;
        else
            return 0;
    }
    // Top-level windows of this class are reported to the backend when an icon really changes;
    // setting the same handle again costs nothing.
    if ((index == GCL_HICON || index == GCL_HICONSM) && old != static_cast<ULONG_PTR>(value))
        for (HWND top : WS().topLevels)
            if (WindowRecord* t = WS().Find(top); t && t->cls.get() == &c)
                platform::Backend().TopLevelIconChanged(top);
    return old;
}

int GetClassNameA(HWND hwnd, LPSTR buffer, int maxCount) {
    WindowRecord* w = WS().Find(hwnd);
    // The desktop window is accepted without a class record and has a fixed class name.
    bool desktop = platform::IsDesktopWindow(hwnd);
    if ((!desktop && (!w || !w->cls)) || !buffer || maxCount <= 0)
        return 0;
    const std::string& name = desktop ? std::string("#32769") : w->cls->name;
    // Leaves room for the terminating NUL: "button" with maxCount 4 is cut to "but" and the result
    // is 3. With maxCount 1 the buffer gets an empty string and the result is 0.
    int n = std::min<int>(static_cast<int>(name.size()), maxCount - 1);
    memcpy(buffer, name.data(), n);
    buffer[n] = 0;
    return n;
}
