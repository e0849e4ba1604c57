// The translation between X keysyms and the platform's virtual-key codes (letters, digits,
// F1-F24, arrows, editing keys, the keypad, modifiers and the punctuation keys of a US layout).
// Pure functions: no display is needed, so they are tested on their own.
#pragma once

#include "platform/core/WinTypes.h"

namespace x11 {

// The virtual key of a keysym; 0 when the key has none. Both cases of a letter give the
// letter's key; the left and right modifier keys give the generic VK_SHIFT, VK_CONTROL and
// VK_MENU, which is what key messages carry.
UINT VirtualKeyFromKeysym(unsigned long keysym);

// The keysym to look a virtual key up by in the keyboard map (letters in lower case, the
// left-hand modifier); 0 (NoSymbol) when the key has none.
unsigned long KeysymFromVirtualKey(UINT virtKey);

// Whether a keysym belongs to the keypad, whose meaning depends on Num Lock.
bool IsKeypadKeysym(unsigned long keysym);

} // namespace x11
