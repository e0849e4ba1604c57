#include "platform/core/ForeignWindows.h"

#include <map>
#include <strings.h>

#include "platform/core/WinUser.h"
#include "platform/core/WindowSystem.h"

namespace platform {

namespace {

// Native id -> proxy. Entries of an earlier desktop (WindowSystem::Reset) fail the check in
// Lookup and are replaced.
std::map<uint64_t, HWND>& Proxies() {
    static std::map<uint64_t, HWND> proxies;
    return proxies;
}

LRESULT CALLBACK ProxyProc(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam) {
    // Messages to a proxy go to the other program through the backend; this only serves a
    // caller that calls the procedure directly.
    return DefWindowProcA(hwnd, msg, wParam, lParam);
}

WindowRecord* Lookup(uint64_t nativeId) {
    auto& proxies = Proxies();
    auto it = proxies.find(nativeId);
    if (it == proxies.end())
        return nullptr;
    WindowRecord* w = WindowSystem::Get().Find(it->second);
    if (!w || w->nativeId != nativeId) {
        proxies.erase(it);
        return nullptr;
    }
    return w;
}

void Apply(WindowRecord& w, const ForeignWindowInfo& info) {
    if (!w.cls || w.cls->name != info.className) {
        auto cls = std::make_shared<ClassRecord>();
        cls->name = info.className;
        cls->proc = ProxyProc;
        cls->processId = info.processId;
        cls->windowCount = 1;
        w.cls = cls;
    }
    w.style = WS_OVERLAPPED | WS_CAPTION | WS_SYSMENU | (info.visible ? WS_VISIBLE : 0) |
              (info.minimised ? WS_MINIMIZE : 0);
    w.text = info.title;
    if (!info.minimised) {
        w.rect = info.rect;
        w.normalRect = info.rect;
    }
}

// Other programs whose process is unknown still must not pass for this one.
constexpr DWORD kUnknownProcess = 0xFFFFFFFF;

} // namespace

HWND ForeignProxy(const ForeignWindowInfo& info) {
    if (WindowRecord* w = Lookup(info.nativeId)) {
        Apply(*w, info);
        return w->self;
    }
    WindowSystem& ws = WindowSystem::Get();
    auto rec = std::make_unique<WindowRecord>();
    rec->proc = ProxyProc;
    rec->processId = info.processId ? info.processId : kUnknownProcess;
    rec->nativeId = info.nativeId;
    rec->created = true;
    Apply(*rec, info);
    HWND h = WindowSystem::Handle(ws.windows.Add(std::move(rec)));
    if (!h)
        return nullptr;
    ws.Find(h)->self = h;
    Proxies()[info.nativeId] = h;
    // Only a window we hold a proxy for is followed: its changes and its end.
    Backend().WatchForeign(info.nativeId);
    return h;
}

HWND FindForeignWindow(LPCSTR className, LPCSTR title, HWND after) {
    bool passed = after == nullptr;
    for (const ForeignWindowInfo& info : Backend().ForeignTopLevels()) {
        if (className && strcasecmp(info.className.c_str(), className) != 0)
            continue;
        if (title && info.title != title)
            continue;
        HWND proxy = ForeignProxy(info);
        if (passed)
            return proxy;
        passed = proxy == after;
    }
    return nullptr;
}

HWND ForeignForegroundWindow() {
    uint64_t id = Backend().ForegroundForeign();
    if (!id)
        return nullptr;
    if (WindowRecord* w = Lookup(id))
        return w->self;
    for (const ForeignWindowInfo& info : Backend().ForeignTopLevels())
        if (info.nativeId == id)
            return ForeignProxy(info);
    return nullptr;
}

bool HasForeignProxy(uint64_t nativeId) {
    return Lookup(nativeId) != nullptr;
}

void ForeignWindowChanged(const ForeignWindowInfo& info) {
    if (WindowRecord* w = Lookup(info.nativeId))
        Apply(*w, info);
}

void ForeignWindowGone(uint64_t nativeId) {
    WindowRecord* w = Lookup(nativeId);
    if (!w)
        return;
    WindowSystem& ws = WindowSystem::Get();
    HWND h = w->self;
    if (ws.foreground == h)
        ws.foreground = nullptr;
    ws.windows.Remove(WindowSystem::Key(h));
    Proxies().erase(nativeId);
}

} // namespace platform
