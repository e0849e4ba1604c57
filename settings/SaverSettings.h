// SaverSettings: the program's whole persistent configuration, the settings file REVURU.INI
// with its one section (the product title) and its keys.
//
// There is no settings object in memory: every reader makes a typed profile value bound to the
// settings file at the point of use, reads it and drops it, so a value written anywhere is seen
// by every later reader. The file and its keys come into being on their first write; nothing
// ever deletes a key or the file. A missing file, section or key gives the reader's default;
// a value that does not parse gives the kind's fallback (0, false), not the default.
//
// The file lives in the program's configuration folder, $XDG_CONFIG_HOME/velk/REVURU.INI
// (~/.config/velk/ when XDG_CONFIG_HOME is not set); the platform creates the folder on the
// first write.
//
//   SaverSettings::Initialize();                       // once, at start-up
//   int speed = SaverSettings::Speed().Read();         // anywhere, at the point of use
//   SaverSettings::Color().Write(RGB(0, 0, 255));
#pragma once

#include <cstdint>

#include "platform/core/WinTypes.h"
#include "settings/MProfile.h"
#include "settings/MProfileBool.h"
#include "settings/MProfileFont.h"
#include "settings/MProfileInt.h"
#include "settings/MProfileLong.h"
#include "settings/MProfileString.h"
#include "settings/MProfileWindowPos.h"

class SaverSettings {
public:
    // String-table ids of the file name, the section and the key names.
    enum StringId : UINT {
        kTitleId = 2,             // the section: "VELK Orvane Screen Saver"
        kFileNameId = 257,        // "REVURU.INI"
        kScreenSaverKey = 292,    // text: the selected saver type name
        kTimeoutKey = 293,        // integer: minutes of idle time before the saver starts
        kColorKey = 294,          // colour (long): background of the effects
        kOnTopKey = 295,          // boolean: full-screen saver window topmost
        kBitmapKey = 296,         // text: path of the picture file; empty: built-in picture
        kRestoreDosAppsKey = 300, // boolean: restore a minimised DOS window found in front
        kSpeedKey = 301,          // integer: ms between animation frames, 0 to 1000
        kFreeResourcesKey = 302,  // boolean: discard the control panel while minimised
        kMessageKey = 303,        // text: the Message effect's text; empty: the default message
        kMessageFontKey = 304,    // font record: the Message effect's font and colour
        kSleepHotkeyKey = 305,    // long: packed sleep hot key; 0: none
        kBMPDirectoryKey = 306,   // text: directory of the last picture browsed to
        kActiveCornerKey = 308,   // integer: corner that starts the saver at once
        kInactiveCornerKey = 309, // integer: corner that keeps the saver from starting
        kHideIconKey = 312,       // boolean: hide the minimised main window altogether
        kRandomNameId = 1024,     // "Random", the default saver type
    };

    // Defaults of the keys when missing.
    static constexpr int32_t kDefaultTimeoutMinutes = 30;
    static constexpr const char* kDefaultTimeoutText = "30";
    static constexpr COLORREF kDefaultColor = 0; // black
    static constexpr bool kDefaultOnTop = true;
    static constexpr bool kDefaultRestoreDosApps = true;
    static constexpr int32_t kDefaultSpeed = 0;
    static constexpr bool kDefaultFreeResources = false;
    static constexpr int32_t kDefaultSleepHotkey = 0;
    static constexpr int32_t kDefaultCorner = 0;
    static constexpr bool kDefaultHideIcon = false;

    // Speed range, milliseconds between frames; the Setup dialog writes multiples of 10.
    static constexpr int32_t kMinSpeed = 0;
    static constexpr int32_t kMaxSpeed = 1000;

    // The sentinel a reader of Timeout passes as default to tell a missing key from 0.
    static constexpr int32_t kTimeoutMissing = -1;
    static constexpr int32_t kTimeoutMissingSeconds = 1800;
    static constexpr int32_t kTimeoutZeroSeconds = 5;

    // Screen corners of ActiveCorner and InactiveCorner.
    enum Corner : int32_t {
        kCornerNone = 0,
        kCornerTopLeft = 1,
        kCornerTopRight = 2,
        kCornerBottomRight = 3,
        kCornerBottomLeft = 4,
    };

    // SleepHotkey layout: bits 0-15 the virtual-key code, bit 16 Ctrl, 17 Shift, 18 Alt, bit 28
    // set in every value that names a key. 0 means no hot key.
    static constexpr uint32_t kHotkeyKeyMask = 0xFFFF;
    static constexpr uint32_t kHotkeyCtrl = 1u << 16;
    static constexpr uint32_t kHotkeyShift = 1u << 17;
    static constexpr uint32_t kHotkeyAlt = 1u << 18;
    static constexpr uint32_t kHotkeyNamesKey = 1u << 28;

    // ---- The file ------------------------------------------------------------------------
    // The settings file object, one for the whole process. Until Initialize is called it
    // points at the standard place.
    static MProfile& File();
    // Points the settings file at the standard place (SettingsPath). Called once at start-up.
    static void Initialize();
    // The standard place: the configuration folder followed by the file name (string 257).
    static MString SettingsPath();
    // The section name, the product title (string 2).
    static MString SectionName();

    // ---- Typed values bound to the settings file, with the defaults of a missing key ------
    static MProfileString ScreenSaver();
    // As text, the form the control panel shows and writes back (default "30").
    static MProfileString TimeoutText();
    // As an integer; the saver controller reads it with kTimeoutMissing (see TimeoutSeconds).
    static MProfileInt Timeout(int32_t defaultMinutes = kDefaultTimeoutMinutes);
    static MProfileLong Color();
    static MProfileBool OnTop();
    static MProfileString Bitmap();
    static MProfileBool RestoreDosApps();
    static MProfileInt Speed();
    static MProfileBool FreeResources();
    static MProfileString Message();
    static MProfileFont MessageFont();
    static MProfileLong SleepHotkey();
    static MProfileString BMPDirectory();
    static MProfileInt ActiveCorner();
    static MProfileInt InactiveCorner();
    static MProfileBool HideIcon();
    static MProfileWindowPos WindowPos();

    // ---- Rules ---------------------------------------------------------------------------
    // Seconds of idle time for a stored time-out read with kTimeoutMissing as default: a
    // missing key gives 1800, 0 (also an empty or non-numeric value) gives 5, any other n gives
    // n x 60 (held within the 32-bit range).
    static int32_t TimeoutSeconds(int32_t storedMinutes);
    // Reads Timeout afresh and turns it into seconds.
    static int32_t ReadTimeoutSeconds();

    // Speed as the Setup dialog shows it: a stored value below 0 is written back as 0 and one
    // above 1000 as 1000 before it is returned.
    static int32_t ReadSpeedForSetup();
    // Speed as an effect's start uses it: a stored value below 0 is written back as 0; larger
    // values are used as they are.
    static int32_t ReadSpeedForEffect();

    // True for the corner codes 0 to 4.
    static bool IsValidCorner(int32_t code);

    // Packs a sleep hot key; 0 when `virtualKey` is 0 (no key).
    static int32_t PackSleepHotkey(UINT virtualKey, bool ctrl, bool shift, bool alt);
    // The virtual-key code of a stored hot key (bits 0-15).
    static UINT HotkeyVirtualKey(int32_t stored);
    // The platform's modifier flags (MOD_CONTROL, MOD_SHIFT, MOD_ALT) for bits 16-18.
    static UINT HotkeyModifiers(int32_t stored);
};
