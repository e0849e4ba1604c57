// MProfileWindowPos: saves and restores a window's screen position under the keys "Top" and
// "Left" of a section.
//
// Reading gives CW_USEDEFAULT (let the platform choose) for a missing key and for a stored
// position that would put the window's caption out of reach: a top outside
// [-caption height, screen height), a left outside [-vertical scroll bar width, screen width),
// and a position whose corner lies on no monitor (a monitor that is gone, the part of the
// screen below the shorter of two monitors): both edges then read CW_USEDEFAULT.
// Saving (on every move of the window) skips a minimised or maximised window, and stores an edge
// at or beyond the screen's right or bottom as CW_USEDEFAULT (-2147483648 in the file).
#pragma once

#include <cstdint>

#include "platform/core/WinTypes.h"
#include "settings/MProfile.h"

class MProfileWindowPos {
public:
    static constexpr const char* kTopKey = "Top";
    static constexpr const char* kLeftKey = "Left";

    MProfileWindowPos(MProfile& profile, UINT sectionId);
    MProfileWindowPos(MProfile& profile, const char* section);
    virtual ~MProfileWindowPos() = default;

    // The window whose position is saved (not owned); set while it is being created.
    void SetWindow(HWND window) { m_window = window; }
    HWND GetWindow() const { return m_window; }

    int32_t ReadTop() const;
    int32_t ReadLeft() const;
    // Save the window's current left (top) edge; nothing while it is minimised or maximised,
    // or when there is no window.
    void SaveLeft() const;
    void SaveTop() const;
    // Saves left, then top: what a move of the window calls.
    void Save() const;

private:
    // The stored value of `key`, or CW_USEDEFAULT unless low <= value < high.
    int32_t ReadEdge(const char* key, int32_t low, int32_t high) const;
    // Each edge on its own, checked against the screen's size only.
    int32_t ReadTopEdge() const;
    int32_t ReadLeftEdge() const;
    // Whether a window at (left, top) starts on a monitor (true when either is CW_USEDEFAULT).
    static bool OnSomeMonitor(int32_t left, int32_t top);
    // The window's screen rectangle, when it exists and is neither minimised nor maximised.
    bool GetSavableRect(RECT* rect) const;

    MProfile* m_profile;
    MString m_section;
    HWND m_window{nullptr};
};
