// The cache of the 21 classic system colours (COLOR_SCROLLBAR 0 to COLOR_BTNHIGHLIGHT 20).
//
// A colour is asked of the system once and then served from the cache. An entry of 0 counts as
// "not cached", so a system colour that is black is asked for again on every lookup. The main
// window empties the cache when the system colours change.
#pragma once

#include "platform/core/WinTypes.h"

// The system colour `index`: cached for 0 to 20, asked of the system for any other index.
COLORREF GetCachedSysColor(int index);
// Forgets every cached colour.
void ResetSysColorCache();

// Where colours are asked for: GetSysColor unless replaced (tests count the questions).
// Returns the previous source; null restores GetSysColor.
using SysColorSource = DWORD (*)(int index);
SysColorSource SetSysColorSource(SysColorSource source);
