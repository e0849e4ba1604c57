// The hot key picker: the sleep hot key shown in three modifier check boxes and a drop-down
// combo box with a one-character edit field, and converted to and from the packed value the
// settings file keeps under SleepHotkey:
//
//   bits 0-15   key code: a virtual-key code of HotKeyKeyTable, or the upper-case character code
//               (0 to 255) of a typed character; 0 means no hot key
//   bit 16      Ctrl      bit 17  Shift      bit 18  Alt
//   bit 28      the optional fourth check box (the Setup dialog has none and sets this bit
//               itself in every value that names a key)
#pragma once

#include <cstdint>

#include "platform/fw/CComboBox.h"

// The value and the check boxes that show it. A null box is left out of both conversions.
struct HotKeyFields {
    uint32_t value = 0;
    HWND ctrlBox = nullptr;   // bit 16
    HWND altBox = nullptr;    // bit 18
    HWND shiftBox = nullptr;  // bit 17
    HWND fourthBox = nullptr; // bit 28
};

constexpr uint32_t kHotKeyCtrlBit = 0x10000;
constexpr uint32_t kHotKeyShiftBit = 0x20000;
constexpr uint32_t kHotKeyAltBit = 0x40000;
constexpr uint32_t kHotKeyFourthBit = 0x10000000;
constexpr uint32_t kHotKeyCodeMask = 0xFFFF;

// The virtual-key codes of the key names, in list order: entry i of the combo box's list (the
// string table from id 20951: "None", "Backspace", ..., "F24") names key HotKeyKeyTable[i].
constexpr int kHotKeyKeyCount = 40;
extern const uint16_t HotKeyKeyTable[kHotKeyKeyCount];

// Appends the key names from string `firstStringId` on (up to the first missing or single-blank
// text) to the combo box's list, selects the first entry and limits the edit field to one
// character. False for a null combo box (or one without its window) or an id of 0.
bool FillHotKeyList(CComboBox* comboBox, UINT firstStringId);
// Shows fields->value: each box checked from its bit, the key's list entry selected, or for a
// key code not in the table, the character of its low byte in the edit field. False when either
// argument is null.
bool SetHotKeyControls(CComboBox* comboBox, const HotKeyFields* fields);
// Sets fields->value from the controls: a single typed character (upper-cased) or else the
// selected entry's key, plus the bits of the checked boxes; 0 with no bits when there is no key.
// False when either argument is null.
bool GetHotKeyControls(CComboBox* comboBox, HotKeyFields* fields);
// Whether presses of the packed value can reach any program at all: false when the keyboard has
// no such key or the display keeps the combination for itself (on X11, Ctrl+Alt+F1 to F12 switch
// consoles). True for 0, which names no key.
bool IsHotKeyValueReachable(uint32_t value);
