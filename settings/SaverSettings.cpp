/*
 * Ties the program's settings to one section of one shared profile file and holds the rules for
 * using the stored numbers. Each accessor returns a new, unloaded value object, so calling it
 * again reads the file again, while keeping the returned object keeps its cached value. The rule
 * functions either convert a number already read, as TimeoutSeconds and the hotkey functions do,
 * or read a key and correct it in the file, as the speed functions do.
 */
#include "settings/SaverSettings.h"

#include "platform/core/WinConst.h"
#include "platform/core/WinKernel.h"

MProfile& SaverSettings::File() {
    // Built on the first call and kept until the program ends, so the pointers that typed values
    // hold to it stay valid.
    static MProfile s_file(SettingsPath());
    return s_file;
}

void SaverSettings::Initialize() {
    // Changes the path inside the existing object, so values already bound to it use the new path
    // for their next read or write.
    File().SetPath(SettingsPath());
}

MString SaverSettings::SettingsPath() {
    // Asked afresh rather than taken from MProfile's kept Windows directory: the path is taken
    // once, at start-up, and then kept in the settings file object.
    char folder[4096] = "";
    const UINT length = GetWindowsDirectoryA(folder, sizeof folder);
    // On failure the call returns 0, and when the buffer is too small it returns the size needed.
    // In both cases the folder is dropped and the path is the bare file name.
    if (length == 0 || length >= sizeof folder) {
        folder[0] = '\0';
    }
    MString path(folder);
    if (!path.IsEmpty() && path[path.GetLength() - 1] != '/') {
        path += '/';
    }
    return path + MString(kFileNameId);
}

MString SaverSettings::SectionName() {
    return MString(kTitleId);
}

// ---- Typed values --------------------------------------------------------------------------

MProfileString SaverSettings::ScreenSaver() {
    return MProfileString(File(), kTitleId, kScreenSaverKey, MString(kRandomNameId));
}

MProfileString SaverSettings::TimeoutText() {
    // Shares its key with Timeout, but the two objects cache separately: writing through one does
    // not update another that is already loaded.
    return MProfileString(File(), kTitleId, kTimeoutKey, kDefaultTimeoutText);
}

MProfileInt SaverSettings::Timeout(int32_t defaultMinutes) {
    return MProfileInt(File(), kTitleId, kTimeoutKey, defaultMinutes);
}

MProfileLong SaverSettings::Color() {
    return MProfileLong(File(), kTitleId, kColorKey, static_cast<int32_t>(kDefaultColor));
}

MProfileBool SaverSettings::OnTop() {
    return MProfileBool(File(), kTitleId, kOnTopKey, kDefaultOnTop);
}

MProfileString SaverSettings::Bitmap() {
    return MProfileString(File(), kTitleId, kBitmapKey);
}

MProfileBool SaverSettings::RestoreDosApps() {
    return MProfileBool(File(), kTitleId, kRestoreDosAppsKey, kDefaultRestoreDosApps);
}

MProfileInt SaverSettings::Speed() {
    return MProfileInt(File(), kTitleId, kSpeedKey, kDefaultSpeed);
}

MProfileBool SaverSettings::FreeResources() {
    return MProfileBool(File(), kTitleId, kFreeResourcesKey, kDefaultFreeResources);
}

MProfileString SaverSettings::Message() {
    return MProfileString(File(), kTitleId, kMessageKey);
}

MProfileFont SaverSettings::MessageFont() {
    return MProfileFont(File(), kTitleId, kMessageFontKey);
}

MProfileLong SaverSettings::SleepHotkey() {
    return MProfileLong(File(), kTitleId, kSleepHotkeyKey, kDefaultSleepHotkey);
}

MProfileString SaverSettings::BMPDirectory() {
    return MProfileString(File(), kTitleId, kBMPDirectoryKey);
}

MProfileInt SaverSettings::ActiveCorner() {
    return MProfileInt(File(), kTitleId, kActiveCornerKey, kDefaultCorner);
}

MProfileInt SaverSettings::InactiveCorner() {
    return MProfileInt(File(), kTitleId, kInactiveCornerKey, kDefaultCorner);
}

MProfileBool SaverSettings::HideIcon() {
    return MProfileBool(File(), kTitleId, kHideIconKey, kDefaultHideIcon);
}

MProfileWindowPos SaverSettings::WindowPos() {
    return MProfileWindowPos(File(), kTitleId);
}

// ---- Rules ---------------------------------------------------------------------------------

int32_t SaverSettings::TimeoutSeconds(int32_t storedMinutes) {
    // kTimeoutMissing is the default ReadTimeoutSeconds passes in, so it stands for an absent key.
    // The same number stored in the file is treated alike.
    if (storedMinutes == kTimeoutMissing) {
        return kTimeoutMissingSeconds;
    }
    // Zero also arrives here for a key whose text is empty or not a number, because ReadInt gives
    // 0 for those.
    if (storedMinutes == 0) {
        return kTimeoutZeroSeconds;
    }
    // Held within range: a huge value typed into the file must not overflow.
    const int64_t seconds = int64_t{storedMinutes} * 60;
    if (seconds > INT32_MAX) {
        return INT32_MAX;
    }
    if (seconds < INT32_MIN) {
        return INT32_MIN;
    }
    return static_cast<int32_t>(seconds);
}

int32_t SaverSettings::ReadTimeoutSeconds() {
    return TimeoutSeconds(Timeout(kTimeoutMissing).Read());
}

int32_t SaverSettings::ReadSpeedForSetup() {
    MProfileInt speed = Speed();
    const int32_t stored = speed.Read();
    // An out-of-range speed is corrected in the file as well as in the result. Write updates the
    // cache, so the last Read returns the corrected value without reading the file again.
    if (stored < kMinSpeed) {
        speed.Write(kMinSpeed);
    } else if (stored > kMaxSpeed) {
        speed.Write(kMaxSpeed);
    }
    return speed.Read();
}

int32_t SaverSettings::ReadSpeedForEffect() {
    MProfileInt speed = Speed();
    // Only the lower limit is applied here; a speed above kMaxSpeed is returned as stored.
    if (speed.Read() < kMinSpeed) {
        speed.Write(kMinSpeed);
    }
    return speed.Read();
}

bool SaverSettings::IsValidCorner(int32_t code) {
    // Relies on the corner codes being consecutive, with kCornerNone the lowest and
    // kCornerBottomLeft the highest.
    return code >= kCornerNone && code <= kCornerBottomLeft;
}

int32_t SaverSettings::PackSleepHotkey(UINT virtualKey, bool ctrl, bool shift, bool alt) {
    // Without a key the result is 0 whatever modifiers are set, so modifiers alone never make a
    // hotkey.
    if ((virtualKey & kHotkeyKeyMask) == 0) {
        return 0;
    }
    // The mask keeps stray high bits of virtualKey from being taken for modifier flags.
    uint32_t value = (virtualKey & kHotkeyKeyMask) | kHotkeyNamesKey;
    if (ctrl) {
        value |= kHotkeyCtrl;
    }
    if (shift) {
        value |= kHotkeyShift;
    }
    if (alt) {
        value |= kHotkeyAlt;
    }
    return static_cast<int32_t>(value);
}

UINT SaverSettings::HotkeyVirtualKey(int32_t stored) {
    return static_cast<uint32_t>(stored) & kHotkeyKeyMask;
}

UINT SaverSettings::HotkeyModifiers(int32_t stored) {
    // Translates the stored flag bits into the MOD_ flags that RegisterHotKey takes. The
    // kHotkeyNamesKey mark has no counterpart there and is left out.
    const auto value = static_cast<uint32_t>(stored);
    UINT modifiers = 0;
    if (value & kHotkeyCtrl) {
        modifiers |= MOD_CONTROL;
    }
    if (value & kHotkeyShift) {
        modifiers |= MOD_SHIFT;
    }
    if (value & kHotkeyAlt) {
        modifiers |= MOD_ALT;
    }
    return modifiers;
}
