/*
 * Splits one full-screen window into a child window per monitor and runs a separate effect in
 * each. Start rebuilds the set from the current monitors, Step drives it, and EndMonitorEffects,
 * reached from Start, OnDestroy and the destructor, takes it down. Each child reports its input to
 * a MonitorInput, which converts points and hands the event to the layout's own sink. The layout
 * owns the effects through raw pointers, and they point back at their inputs, so the inputs must
 * outlive them.
 */
#include "saver/MonitorLayoutEffect.h"

#include "drawing/ScratchBitmapPool.h"
#include "saver/EffectFactory.h"

class MonitorLayoutEffect::MonitorInput : public SaverInputSink {
public:
    MonitorInput(MonitorLayoutEffect& layout, SaverEffect& monitor)
        : m_layout(layout), m_monitor(monitor) {}

    void OnMouseMove(UINT flags, POINT point) override {
        if (SaverInputSink* sink = Sink())
            sink->OnMouseMove(flags, Mapped(point));
    }
    void OnKeyUp(UINT vk, UINT repeat, UINT flags) override {
        if (SaverInputSink* sink = Sink())
            sink->OnKeyUp(vk, repeat, flags);
    }
    void OnSysKeyUp(UINT vk, UINT repeat, UINT flags) override {
        if (SaverInputSink* sink = Sink())
            sink->OnSysKeyUp(vk, repeat, flags);
    }
    void OnLButtonUp(UINT flags, POINT point) override {
        if (SaverInputSink* sink = Sink())
            sink->OnLButtonUp(flags, Mapped(point));
    }
    void OnMButtonUp(UINT flags, POINT point) override {
        if (SaverInputSink* sink = Sink())
            sink->OnMButtonUp(flags, Mapped(point));
    }
    void OnRButtonUp(UINT flags, POINT point) override {
        if (SaverInputSink* sink = Sink())
            sink->OnRButtonUp(flags, Mapped(point));
    }

private:
    // Looked up at each event, so a sink or forwarding flag changed later counts at once; null
    // drops the input.
    SaverInputSink* Sink() const {
        return m_layout.IsInputForwarding() ? m_layout.GetInputSink() : nullptr;
    }
    // A child placed at (1280, 0) in the layout turns its own point (10, 20) into (1290, 20).
    POINT Mapped(POINT point) const {
        MapWindowPoints(m_monitor.GetSafeHwnd(), m_layout.GetSafeHwnd(), &point, 1);
        return point;
    }

    MonitorLayoutEffect& m_layout;
    SaverEffect& m_monitor;
};

namespace {

BOOL CALLBACK CollectMonitor(HMONITOR, HDC, LPRECT rect, LPARAM data) {
    reinterpret_cast<std::vector<RECT>*>(data)->push_back(*rect);
    return TRUE;
}

} // namespace

MonitorLayoutEffect::MonitorLayoutEffect(UINT nameId) {
    SetNameId(nameId);
}

MonitorLayoutEffect::~MonitorLayoutEffect() {
    EndMonitorEffects();
}

std::vector<RECT> MonitorLayoutEffect::CurrentMonitors() {
    std::vector<RECT> monitors;
    EnumDisplayMonitors(nullptr, nullptr, CollectMonitor, reinterpret_cast<LPARAM>(&monitors));
    return monitors;
}

bool MonitorLayoutEffect::NeedsLayout() {
    const std::vector<RECT> monitors = CurrentMonitors();
    if (monitors.size() != 1)
        return true;
    const RECT& only = monitors.front();
    return only.left != 0 || only.top != 0 || only.right != GetSystemMetrics(SM_CXSCREEN) ||
           only.bottom != GetSystemMetrics(SM_CYSCREEN);
}

void MonitorLayoutEffect::Start() {
    SaverEffect::Start();
    // Must come before SetExtraSlots below, because it sets the extra slots back to 0.
    EndMonitorEffects();
    const std::vector<RECT> monitors = CurrentMonitors();
    // Every monitor's effect may keep a canvas besides the frame it builds: the pool holds one
    // more bitmap for each monitor past the first.
    ScratchBitmapPool::Instance().SetExtraSlots(static_cast<int>(monitors.size()) - 1);
    for (size_t i = 0; i < monitors.size(); ++i) {
        RECT area = monitors[i];
        // Screen coordinates can be negative: with the layout window at screen x -1280, a monitor
        // starting at screen x 0 lands at client x 1280.
        MapWindowPoints(nullptr, m_hWnd, reinterpret_cast<POINT*>(&area), 2);
        const SIZE size{area.right - area.left, area.bottom - area.top};
        SaverEffect* effect = CreateEffectObject(GetNameId());
        auto input = std::make_unique<MonitorInput>(*this, *effect);
        // These settings must precede CreateEx: creating the window runs SaverEffect::OnCreate,
        // which already starts the effect.
        effect->SetReferenceScreen(size);
        effect->KeepOwnCanvas();
        effect->SetInputForwarding(IsInputForwarding());
        effect->SetInputSink(input.get());
        // The id follows the monitor's index, not the position in m_effects: if the second of
        // three windows fails, ids 500 and 502 remain.
        const UINT id = kFirstMonitorId + static_cast<UINT>(i);
        if (!effect->CreateEx(0, "static", "", WS_CHILD | WS_VISIBLE, area.left, area.top, size.cx,
                              size.cy, m_hWnd,
                              reinterpret_cast<HMENU>(static_cast<ULONG_PTR>(id)))) {
            // That monitor shows the background; the others still show the effect.
            delete effect;
            continue;
        }
        m_effects.push_back(effect);
        m_inputs.push_back(std::move(input));
    }
}

void MonitorLayoutEffect::SetInputForwarding(bool forward) {
    SaverEffect::SetInputForwarding(forward);
    // The monitors' windows keep the pointer hidden as this one does.
    for (SaverEffect* effect : m_effects)
        effect->SetInputForwarding(forward);
}

bool MonitorLayoutEffect::Step(LONG idleCount) {
    bool animated = false;
    // Step stands first in the expression; the other way round, one animated effect would
    // short-circuit the steps of those after it.
    for (SaverEffect* effect : m_effects)
        animated = effect->Step(idleCount) || animated;
    return animated;
}

// WM_DESTROY reaches a parent before its children, so the monitors' windows can still be ended
// here, ahead of the base cleanup.
void MonitorLayoutEffect::OnDestroy() {
    EndMonitorEffects();
    SaverEffect::OnDestroy();
}

void MonitorLayoutEffect::EndMonitorEffects() {
    for (SaverEffect* effect : m_effects) {
        // A window that is already gone is skipped, but its object is still deleted.
        if (IsWindow(effect->GetSafeHwnd()))
            effect->DestroyWindow();
        delete effect;
    }
    m_effects.clear();
    m_inputs.clear();
    ScratchBitmapPool::Instance().SetExtraSlots(0);
}
