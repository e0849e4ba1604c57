/*
 * Turns the saver type name held in the settings into a running effect. EffectFactory reads the
 * name, ResolveSaverName maps it to a string id, and CreateEffectObject maps the id to a class.
 * The window comes last: CreateFullScreenSaver makes a popup and attaches the effect to it, while
 * the preview creates its control through the effect itself. On a failure the object is deleted
 * here and the caller gets null.
 */
#include "saver/EffectFactory.h"

#include <cstdlib>
#include <cstring>

#include "mlib/MString.h"
#include "platform/core/Clock.h"
#include "saver/BlankScreenEffect.h"
#include "saver/BlindsEffects.h"
#include "saver/BounceEffect.h"
#include "saver/CalendarEffects.h"
#include "saver/CenterExpandingEffect.h"
#include "saver/CenteredEffect.h"
#include "saver/EraserEffect.h"
#include "saver/MessageEffect.h"
#include "saver/MonitorLayoutEffect.h"
#include "saver/ReflectionEffects.h"
#include "saver/SaverEffect.h"
#include "saver/SliderEffects.h"
#include "saver/WallpaperEffect.h"
#include "settings/SaverSettings.h"

namespace {

// Lengths are compared first, so memcmp stays within both strings and a mere prefix does not
// match.
bool SameName(const char* a, const MString& b) {
    const size_t length = std::strlen(a);
    return length == static_cast<size_t>(b.GetLength()) &&
           std::memcmp(a, b.GetString(), length) == 0;
}

} // namespace

namespace {

SaverEffect* NewEffectObject(UINT nameId) {
    switch (nameId) {
    case 1026:
        return new MonthCalendarEffect();
    case 1027:
        return new ThreeMonthCalendarEffect();
    case 1028:
        return new YearCalendarEffect();
    case 1029:
        return new BounceEffect();
    case 1030:
        return new EraserEffect();
    case 1031:
        return new WallpaperEffect();
    case 1032:
        return new SliderLeftToRightEffect();
    case 1033:
        return new SliderRightToLeftEffect();
    case 1034:
        return new CenteredEffect();
    case 1035:
        return new HorizontalBlindsEffect();
    case 1036:
        return new MessageEffect();
    case 1037:
        return new HorizontalReflectionEffect();
    case 1038:
        return new VerticalBlindsEffect();
    case 1039:
        return new CenterExpandingEffect();
    case 1040:
        return new VerticalReflectionEffect();
    default:
        return new BlankScreenEffect();
    }
}

} // namespace

SaverEffect* CreateEffectObject(UINT nameId) {
    SaverEffect* effect = NewEffectObject(nameId);
    // The default case above also serves ids outside the range; they are recorded as 1025 so that
    // GetNameId agrees with the Blank Screen object that was made.
    effect->SetNameId(
        nameId >= kFirstSaverNameId && nameId <= kLastSaverNameId ? nameId : kFirstSaverNameId);
    return effect;
}

SaverEffect* CreateFullScreenSaver(UINT nameId) {
    // A screen of several monitors (or one monitor showing part of it) gets one effect per
    // monitor; one monitor showing the whole screen gets the effect itself.
    const bool layout = MonitorLayoutEffect::NeedsLayout();
    SaverEffect* effect = layout ? new MonitorLayoutEffect(nameId) : CreateEffectObject(nameId);
    HWND hwnd = CreateWindowExA(0, "static", "", WS_POPUP | WS_VISIBLE, 0, 0,
                                GetSystemMetrics(SM_CXSCREEN), GetSystemMetrics(SM_CYSCREEN),
                                nullptr, nullptr, GetModuleHandleA(nullptr), nullptr);
    if (!hwnd) {
        delete effect;
        return nullptr;
    }
    if (!effect->AttachFullScreen(hwnd)) {
        // A window the effect could not take over would be left behind: end it here.
        DestroyWindow(hwnd);
        // The window goes before the object, the same order callers must keep for a finished
        // effect.
        delete effect;
        return nullptr;
    }
    return effect;
}

UINT ResolveSaverName(const char* name) {
    // The remainder is 0 to 15, giving ids 1025 to 1040; 1024 itself is never returned, so
    // "Random" cannot resolve to itself.
    if (SameName(name, MString(kRandomSaverNameId)))
        return kFirstSaverNameId + static_cast<UINT>(std::rand() % kEffectCount);
    for (UINT id = kFirstSaverNameId; id <= kLastSaverNameId; ++id) {
        if (SameName(name, MString(id)))
            return id;
    }
    return kFirstSaverNameId;
}

SaverEffect* EffectFactory(HWND parent, const RECT& rect, DWORD style) {
    MProfileString setting = SaverSettings::ScreenSaver();
    const MString name = setting.Read();
    // Seeding must precede ResolveSaverName, which may draw from the generator.
    std::srand(static_cast<unsigned>(platform::CurrentTime()));
    const UINT nameId = ResolveSaverName(name);
    if (style & WS_POPUP)
        return CreateFullScreenSaver(nameId);

    SaverEffect* effect = CreateEffectObject(nameId);
    const bool made = effect->CreateEx(0, "static", "", style | WS_VISIBLE, rect.left, rect.top,
                                       rect.right - rect.left, rect.bottom - rect.top, parent,
                                       reinterpret_cast<HMENU>(static_cast<ULONG_PTR>(
                                           SaverEffect::kPreviewControlId))) != FALSE;
    // No window exists at this point, so only the object has to be cleaned up.
    if (!made) {
        delete effect;
        return nullptr;
    }
    return effect;
}
