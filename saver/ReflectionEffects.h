// The reflections: "Reflection - Horizontal" (the picture beside its left-right mirror image)
// and "Reflection - Vertical" (the picture above its upside-down mirror image), revealed from
// the seam outward two pixels per step until both are whole, rested 5 seconds, hidden again
// toward the seam, rested 5 seconds, and so on.
//
// The picture and its mirror image are put side by side (or one above the other) once, in the
// shared canvas; each frame then copies the middle part of it, centred in the window, onto the
// background colour off screen and shows it. Parts beyond the window's edges are cut off.
//
// A frame differs from the one before only in the columns (rows) that appear or disappear at
// the two ends of the revealed part, so only those are built and copied, each off screen and
// with one blit; the rest of the window still shows the last frame. A whole frame is drawn
// after Start, after the canvas is built and after the window was erased.
#pragma once

#include <optional>
#include <vector>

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

    // The window areas in which a frame showing the canvas through `now` (canvas origin at
    // `nowCanvasAt`) differs from one showing it through `was`: the bands of the larger outside
    // the smaller when the canvas stayed put and one holds the other; otherwise both as one
    // rectangle. Empty rectangles show nothing.
    static std::vector<RECT> ChangedAreas(const RECT& was, POINT wasCanvasAt, const RECT& now,
                                          POINT nowCanvasAt);

protected:
    explicit ReflectionEffect(bool horizontal) : SaverEffect(true), m_horizontal(horizontal) {}
    BOOL OnEraseBkgnd(HDC dc) override;
    std::optional<DWORD> RestEndTick() const override {
        return m_hold.IsSet() ? std::optional<DWORD>(m_hold.EndTick()) : std::nullopt;
    }

private:
    // Builds `area` of the frame (background, and the canvas through `strip`) off screen and
    // copies it to the window. False when no off-screen frame could be had.
    bool DrawArea(HDC dc, const RECT& area, const RECT& strip, POINT canvasAt);

    bool m_horizontal;
    int m_revealed = 2;
    int m_change = 2;
    HoldTimer m_hold;
    // What the window shows since the last frame, when known: the revealed part, where the
    // canvas lay for it, and the client size it was drawn for.
    bool m_shownValid = false;
    RECT m_shown{0, 0, 0, 0};
    POINT m_shownCanvasAt{0, 0};
    SIZE m_shownClient{0, 0};
};

class HorizontalReflectionEffect : public ReflectionEffect {
public:
    HorizontalReflectionEffect() : ReflectionEffect(true) {}
};

class VerticalReflectionEffect : public ReflectionEffect {
public:
    VerticalReflectionEffect() : ReflectionEffect(false) {}
};
