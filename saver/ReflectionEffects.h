// The reflections: "Reflection - Horizontal" (the picture beside its left-right mirror image)
// and "Reflection - Vertical" (the picture above its upside-down mirror image), revealed from
// the seam outward two pixels per step until both are whole, rested 5 seconds, hidden again
// toward the seam, rested 5 seconds, and so on.
//
// The picture and its mirror image are put side by side (or one above the other) once, in the
// shared canvas; each frame then copies the middle part of it, centred in the window, onto the
// background colour off screen and shows it with one blit. Parts beyond the window's edges are
// cut off.
#pragma once

#include <optional>

#include "saver/HoldTimer.h"
#include "saver/SaverEffect.h"

class ReflectionEffect : public SaverEffect {
public:
    void Start() override;
    void Draw(HDC dc, bool fromPaint) override;

    // Builds the shared canvas as the picture and its mirror image at their shown size, with
    // no margin. False when no canvas could be made or there is no bitmap to put on it.
    bool BuildMirrorCanvas(HDC target);

    int GetRevealed() const { return m_revealed; }
    int GetChange() const { return m_change; }
    bool IsHolding() const { return m_hold.IsSet(); }

protected:
    explicit ReflectionEffect(bool horizontal) : SaverEffect(true), m_horizontal(horizontal) {}
    std::optional<DWORD> RestEndTick() const override {
        return m_hold.IsSet() ? std::optional<DWORD>(m_hold.EndTick()) : std::nullopt;
    }

private:
    bool m_horizontal;
    int m_revealed = 2;
    int m_change = 2;
    HoldTimer m_hold;
};

class HorizontalReflectionEffect : public ReflectionEffect {
public:
    HorizontalReflectionEffect() : ReflectionEffect(true) {}
};

class VerticalReflectionEffect : public ReflectionEffect {
public:
    VerticalReflectionEffect() : ReflectionEffect(false) {}
};
