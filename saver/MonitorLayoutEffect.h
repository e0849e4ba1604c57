// MonitorLayoutEffect: the full-screen saver of a screen shown on several monitors.
//
// Its window covers the whole screen as every full-screen saver's does, and holds one child
// window per monitor, each the window of an effect of the same saver type that stands for a
// screen of its monitor's size (SaverEffect::SetReferenceScreen): every monitor shows the effect
// as if it were the whole screen, a picture centred in it, a calendar whole on it, a bounce off
// its edges. The effects themselves know nothing of monitors. What no monitor shows is filled
// with the background colour.
//
// The effects animate together, so each keeps a shared canvas of its own (KeepOwnCanvas), and
// while the layout lives the scratch bitmap pool has a slot more for each monitor past the first
// (ScratchBitmapPool::SetExtraSlots). Their input goes to this window's input sink when forwarding is on, as the window's own does.
//
// The layout is taken when the saver starts; a change of the monitors reaches the input sink
// (SaverInputSink::OnDisplayChange), which makes the saver again. The EffectFactory makes this
// effect when the screen is not one monitor showing all of it (NeedsLayout).
#pragma once

#include <memory>
#include <vector>

#include "saver/SaverEffect.h"

class MonitorLayoutEffect : public SaverEffect {
public:
    // Child window ids start here, one per monitor in the layout's order.
    static constexpr UINT kFirstMonitorId = 500;

    // An empty layout; Start makes one effect of type `nameId` (1025 to 1040) per monitor.
    explicit MonitorLayoutEffect(UINT nameId);
    ~MonitorLayoutEffect() override;

    // The monitors in screen coordinates, the primary first (EnumDisplayMonitors).
    static std::vector<RECT> CurrentMonitors();
    // Whether the screen is shown other than by one monitor showing all of it.
    static bool NeedsLayout();

    // Base Start (background, day timer), then the effects of the monitors, made afresh.
    void Start() override;
    // Steps every monitor's effect; true when any of them animates.
    bool Step(LONG idleCount) override;
    // This window's flag, and the monitors' windows' (which then hide the pointer too).
    void SetInputForwarding(bool forward) override;

    // The effects, one per monitor, in the layout's order.
    const std::vector<SaverEffect*>& GetMonitorEffects() const { return m_effects; }

protected:
    void OnDestroy() override;

private:
    // Ends every monitor's effect: its window, then the object.
    void EndMonitorEffects();

    // Passes the input of one monitor's window on as this window's own (points in this
    // window's client coordinates), when this window forwards input.
    class MonitorInput;

    std::vector<SaverEffect*> m_effects;
    std::vector<std::unique_ptr<MonitorInput>> m_inputs;
};
