/*
 * Maps window handles to the objects that handle their messages, making an object when a message
 * arrives for an existing window that has none. Each object counts its nested Proc calls. On
 * WM_NCDESTROY it moves from the live map to a holding list, and the call that brings its count
 * back to zero deletes it.
 */
#include "platform/ui/WindowObjects.h"

#include <algorithm>
#include <memory>
#include <unordered_map>
#include <vector>

namespace platform::ui {

namespace {

struct Registry {
    std::unordered_map<HWND, std::unique_ptr<WindowObject>> live;
    // Objects whose window is gone but whose Proc is still running somewhere up the stack.
    std::vector<std::unique_ptr<WindowObject>> released;
};

Registry& Objects() {
    static Registry* s_registry = new Registry;
    return *s_registry;
}

} // namespace

WindowObject* WindowObjects::FindAny(HWND hwnd) {
    auto& live = Objects().live;
    auto it = live.find(hwnd);
    return it == live.end() ? nullptr : it->second.get();
}

void WindowObjects::Clear() {
    Registry& r = Objects();
    std::vector<std::unique_ptr<WindowObject>> busy;
    // Moved-out entries stay in the map as null pointers, so the clear() below frees only the idle
    // objects.
    for (auto& [hwnd, object] : r.live)
        if (object->m_depth > 0)
            busy.push_back(std::move(object));
    r.live.clear();
    for (auto& object : r.released)
        if (object && object->m_depth > 0)
            busy.push_back(std::move(object));
    r.released = std::move(busy);
}

LRESULT WindowObjects::Run(HWND hwnd, UINT msg, WPARAM wp, LPARAM lp, WindowObject* (*make)()) {
    Registry& r = Objects();
    WindowObject* object = FindAny(hwnd);
    if (!object) {
        if (!IsWindow(hwnd) || msg == WM_NCDESTROY)
            return DefWindowProcA(hwnd, msg, wp, lp);
        object = make();
        object->m_hwnd = hwnd;
        // Stored before Proc runs, so a message sent to the window from inside Proc finds this
        // object instead of making a second one.
        r.live[hwnd] = std::unique_ptr<WindowObject>(object);
    }
    ++object->m_depth;
    LRESULT result = object->Proc(hwnd, msg, wp, lp);
    --object->m_depth;
    if (msg == WM_NCDESTROY && !object->m_released) {
        object->m_released = true;
        auto it = r.live.find(hwnd);
        if (it != r.live.end() && it->second.get() == object) {
            r.released.push_back(std::move(it->second));
            r.live.erase(it);
        }
    }
    // When WM_NCDESTROY arrives inside another Proc call, the depth falls from 2 to 1 here and the
    // object stays; the outer call then reaches 0 and frees it.
    if (object->m_released && object->m_depth == 0) {
        auto& rel = r.released;
        rel.erase(std::remove_if(
                      rel.begin(), rel.end(),
                      [&](const std::unique_ptr<WindowObject>& p) { return p.get() == object; }),
                  rel.end());
    }
    return result;
}

} // namespace platform::ui
