// EffectFactory: turns the ScreenSaver setting into a new effect with its window.
//
// The setting holds one of the saver type names (string table entries 1024 to 1040), compared
// exactly (case-sensitive). "Random" (1024, also what a missing key means) becomes one of the
// sixteen effects, chosen by the C runtime generator reseeded with the calendar time in whole
// seconds at every call, so calls within the same second choose alike. A name that matches
// nothing gives the Blank Screen.
//
// With WS_POPUP in `style` the full-screen saver is made: a visible popup of the system
// "static" class covering the whole screen, subclassed onto the effect (`parent` and `rect`
// are not used); on a screen shown by several monitors that effect is a MonitorLayoutEffect
// holding one effect of the chosen type per monitor, "Random" chosen once for all. Otherwise the preview: a static control with id 404, child of `parent` at
// `rect` (parent's client coordinates) with `style` plus WS_VISIBLE. Either way the effect has
// started when this returns.
//
// The caller owns the result: it destroys the window, then deletes the object. Null when the
// window could not be made.
#pragma once

#include "platform/Win.h"

class SaverEffect;

// String ids of the saver type names.
constexpr UINT kRandomSaverNameId = 1024;
constexpr UINT kFirstSaverNameId = 1025; // "Blank Screen"
constexpr UINT kLastSaverNameId = 1040;  // "Reflection - Vertical"
constexpr int kEffectCount = 16;

SaverEffect* EffectFactory(HWND parent, const RECT& rect, DWORD style);

// A new, windowless effect object for saver type name `nameId` (1025 to 1040); the Blank
// Screen for any other id. Its GetNameId tells which.
SaverEffect* CreateEffectObject(UINT nameId);

// The full-screen saver of saver type `nameId` for the monitors as they are now (the form
// EffectFactory makes for WS_POPUP); null when its window could not be made. The caller owns
// it as EffectFactory's result.
SaverEffect* CreateFullScreenSaver(UINT nameId);

// The saver type name id the factory would construct for `name` now: "Random" resolved by the
// generator (after the caller's seeding), an unknown name as the Blank Screen's id.
UINT ResolveSaverName(const char* name);
