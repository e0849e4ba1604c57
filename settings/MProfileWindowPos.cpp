/*
 * Saves a window's corner and checks it again when it is read, since the screen may have changed
 * in between. Each edge is first tested against its own range, then the pair against the monitors,
 * so ReadTop and ReadLeft each read both keys and give up together when the corner is on no
 * monitor.
 */
#include "settings/MProfileWindowPos.h"

#include "platform/core/WinUser.h"

MProfileWindowPos::MProfileWindowPos(MProfile& profile, UINT sectionId)
    : m_profile(&profile), m_section(sectionId) {}

MProfileWindowPos::MProfileWindowPos(MProfile& profile, const char* section)
    : m_profile(&profile), m_section(section) {}

int32_t MProfileWindowPos::ReadEdge(const char* key, int32_t low, int32_t high) const {
    const int32_t value = m_profile->ReadInt(m_section, key, CW_USEDEFAULT);
    // CW_USEDEFAULT is tested by itself because, as the lowest 32-bit number, it falls outside the
    // range.
    if (value == CW_USEDEFAULT || (low <= value && value < high)) {
        return value;
    }
    return CW_USEDEFAULT;
}

int32_t MProfileWindowPos::ReadTopEdge() const {
    // With a 20-pixel caption and a 1080-pixel screen, -20 to 1079 is accepted.
    return ReadEdge(kTopKey, -GetSystemMetrics(SM_CYCAPTION), GetSystemMetrics(SM_CYSCREEN));
}

int32_t MProfileWindowPos::ReadLeftEdge() const {
    return ReadEdge(kLeftKey, -GetSystemMetrics(SM_CXVSCROLL), GetSystemMetrics(SM_CXSCREEN));
}

bool MProfileWindowPos::OnSomeMonitor(int32_t left, int32_t top) {
    if (left == CW_USEDEFAULT || top == CW_USEDEFAULT)
        return true;
    // The window's corner, or where it enters the screen when it starts a little off it.
    const POINT corner{left < 0 ? 0 : left, top < 0 ? 0 : top};
    // MONITOR_DEFAULTTONULL makes a miss come back as null; the other flags would name a nearby or
    // primary monitor instead.
    return MonitorFromPoint(corner, MONITOR_DEFAULTTONULL) != nullptr;
}

int32_t MProfileWindowPos::ReadTop() const {
    const int32_t top = ReadTopEdge();
    return OnSomeMonitor(ReadLeftEdge(), top) ? top : CW_USEDEFAULT;
}

int32_t MProfileWindowPos::ReadLeft() const {
    const int32_t left = ReadLeftEdge();
    return OnSomeMonitor(left, ReadTopEdge()) ? left : CW_USEDEFAULT;
}

bool MProfileWindowPos::GetSavableRect(RECT* rect) const {
    if (!m_window || IsIconic(m_window) || IsZoomed(m_window)) {
        return false;
    }
    return GetWindowRect(m_window, rect) != FALSE;
}

void MProfileWindowPos::SaveLeft() const {
    RECT rect;
    if (!GetSavableRect(&rect)) {
        return;
    }
    // On a 1920-pixel screen 1919 is stored as it is and 1920 becomes CW_USEDEFAULT. Negative
    // edges are stored unchanged and judged by ReadLeftEdge.
    const int32_t left = rect.left >= GetSystemMetrics(SM_CXSCREEN) ? CW_USEDEFAULT : rect.left;
    m_profile->WriteInt(m_section, kLeftKey, left);
}

void MProfileWindowPos::SaveTop() const {
    RECT rect;
    if (!GetSavableRect(&rect)) {
        return;
    }
    const int32_t top = rect.top >= GetSystemMetrics(SM_CYSCREEN) ? CW_USEDEFAULT : rect.top;
    m_profile->WriteInt(m_section, kTopKey, top);
}

void MProfileWindowPos::Save() const {
    SaveLeft();
    SaveTop();
}
