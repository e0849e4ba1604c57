/*
 * Serves system colours from a table filled on demand through a replaceable source function.
 */
#include "drawing/SysColorCache.h"

#include "platform/core/WinUser.h"

namespace {

constexpr int kCachedColors = 21;
COLORREF g_sysColors[kCachedColors] = {};
SysColorSource g_source = GetSysColor;

} // namespace

COLORREF GetCachedSysColor(int index) {
    if (index < 0 || index >= kCachedColors)
        return g_source(index);
    if (g_sysColors[index] == 0)
        g_sysColors[index] = g_source(index);
    return g_sysColors[index];
}

SysColorSource SetSysColorSource(SysColorSource source) {
    SysColorSource previous = g_source;
    // Entries already filled keep the previous source's colours until ResetSysColorCache runs, so
    // a switch of source usually needs both calls.
    g_source = source ? source : GetSysColor;
    return previous;
}

void ResetSysColorCache() {
    for (COLORREF& color : g_sysColors)
        color = 0;
}
