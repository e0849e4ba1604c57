/*
 * Translates key codes in both directions, by arithmetic for the runs that are contiguous on both
 * sides (letters, digits, function keys) and by a scan of one shared table for the rest. The table
 * maps several keysyms to one virtual key, so going there and back may end at a different keysym.
 * The functions keep no state.
 */
#include "platform/backend/x11/KeyTable.h"

#include <X11/Xlib.h>
#include <X11/Xutil.h>
#include <X11/keysym.h>

#include "platform/core/WinConst.h"

namespace x11 {

namespace {

// One row of the table; it is read by keysym in one direction and by virtual key in the other.
struct KeyPair {
    unsigned long keysym;
    UINT vk;
};

// Keys other than letters, digits and function keys. Where several keysyms give one virtual
// key, the first one is the keysym a grab of that key looks for.
constexpr KeyPair kKeys[] = {
    {XK_BackSpace, VK_BACK},
    {XK_Tab, VK_TAB},
    {XK_ISO_Left_Tab, VK_TAB},
    {XK_Clear, VK_CLEAR},
    {XK_Return, VK_RETURN},
    {XK_Shift_L, VK_SHIFT},
    {XK_Shift_R, VK_SHIFT},
    {XK_Control_L, VK_CONTROL},
    {XK_Control_R, VK_CONTROL},
    {XK_Alt_L, VK_MENU},
    {XK_Alt_R, VK_MENU},
    {XK_Meta_L, VK_MENU},
    {XK_Meta_R, VK_MENU},
    {XK_ISO_Level3_Shift, VK_MENU},
    {XK_Pause, VK_PAUSE},
    {XK_Caps_Lock, VK_CAPITAL},
    {XK_Escape, VK_ESCAPE},
    {XK_space, VK_SPACE},
    {XK_Prior, VK_PRIOR},
    {XK_Next, VK_NEXT},
    {XK_End, VK_END},
    {XK_Home, VK_HOME},
    {XK_Left, VK_LEFT},
    {XK_Up, VK_UP},
    {XK_Right, VK_RIGHT},
    {XK_Down, VK_DOWN},
    {XK_Select, VK_SELECT},
    {XK_Print, VK_SNAPSHOT},
    {XK_Execute, VK_EXECUTE},
    {XK_Insert, VK_INSERT},
    {XK_Delete, VK_DELETE},
    {XK_Help, VK_HELP},
    {XK_Super_L, VK_LWIN},
    {XK_Super_R, VK_RWIN},
    {XK_Menu, VK_APPS},
    {XK_Num_Lock, VK_NUMLOCK},
    {XK_Scroll_Lock, VK_SCROLL},
    // The keypad: digits with Num Lock on, the editing keys with it off.
    {XK_KP_0, VK_NUMPAD0},
    {XK_KP_1, VK_NUMPAD1},
    {XK_KP_2, VK_NUMPAD2},
    {XK_KP_3, VK_NUMPAD3},
    {XK_KP_4, VK_NUMPAD4},
    {XK_KP_5, VK_NUMPAD5},
    {XK_KP_6, VK_NUMPAD6},
    {XK_KP_7, VK_NUMPAD7},
    {XK_KP_8, VK_NUMPAD8},
    {XK_KP_9, VK_NUMPAD9},
    {XK_KP_Multiply, VK_MULTIPLY},
    {XK_KP_Add, VK_ADD},
    {XK_KP_Separator, VK_SEPARATOR},
    {XK_KP_Subtract, VK_SUBTRACT},
    {XK_KP_Decimal, VK_DECIMAL},
    {XK_KP_Divide, VK_DIVIDE},
    {XK_KP_Enter, VK_RETURN},
    {XK_KP_Insert, VK_INSERT},
    {XK_KP_Delete, VK_DELETE},
    {XK_KP_Home, VK_HOME},
    {XK_KP_End, VK_END},
    {XK_KP_Prior, VK_PRIOR},
    {XK_KP_Next, VK_NEXT},
    {XK_KP_Left, VK_LEFT},
    {XK_KP_Up, VK_UP},
    {XK_KP_Right, VK_RIGHT},
    {XK_KP_Down, VK_DOWN},
    {XK_KP_Begin, VK_CLEAR},
    // Punctuation keys of a US layout (the "OEM" keys), both levels.
    {XK_semicolon, 0xBA},
    {XK_colon, 0xBA},
    {XK_equal, 0xBB},
    {XK_plus, 0xBB},
    {XK_comma, 0xBC},
    {XK_less, 0xBC},
    {XK_minus, 0xBD},
    {XK_underscore, 0xBD},
    {XK_period, 0xBE},
    {XK_greater, 0xBE},
    {XK_slash, 0xBF},
    {XK_question, 0xBF},
    {XK_grave, 0xC0},
    {XK_asciitilde, 0xC0},
    {XK_bracketleft, 0xDB},
    {XK_braceleft, 0xDB},
    {XK_backslash, 0xDC},
    {XK_bar, 0xDC},
    {XK_bracketright, 0xDD},
    {XK_braceright, 0xDD},
    {XK_apostrophe, 0xDE},
    {XK_quotedbl, 0xDE},
};

// Bounds the function-key run in both directions, so the two functions accept the same F1 to F24.
constexpr int kFunctionKeys = 24;

} // namespace

UINT VirtualKeyFromKeysym(unsigned long keysym) {
    // Virtual keys of letters are the upper-case ASCII codes: XK_c is 2 past XK_a and gives 'C'.
    if (keysym >= XK_a && keysym <= XK_z)
        return static_cast<UINT>('A' + (keysym - XK_a));
    if (keysym >= XK_A && keysym <= XK_Z)
        return static_cast<UINT>('A' + (keysym - XK_A));
    if (keysym >= XK_0 && keysym <= XK_9)
        return static_cast<UINT>('0' + (keysym - XK_0));
    // The upper bound is exclusive: XK_F1 + 23 is F24, the last one taken.
    if (keysym >= XK_F1 && keysym < XK_F1 + kFunctionKeys)
        return static_cast<UINT>(VK_F1 + (keysym - XK_F1));
    // A keysym stands in the table once, so the order of rows does not matter in this direction.
    for (const KeyPair& k : kKeys)
        if (k.keysym == keysym)
            return k.vk;
    // Shifted digits such as XK_exclam have no row and end here.
    return 0;
}

unsigned long KeysymFromVirtualKey(UINT vk) {
    // Only upper-case codes are letters. The code of 'a', 0x61, is VK_NUMPAD1 and is found in the
    // table as XK_KP_1.
    if (vk >= 'A' && vk <= 'Z')
        return XK_a + (vk - 'A');
    if (vk >= '0' && vk <= '9')
        return XK_0 + (vk - '0');
    if (vk >= VK_F1 && vk < VK_F1 + kFunctionKeys)
        return XK_F1 + (vk - VK_F1);
    // Here the order of rows decides: VK_RETURN gives XK_Return and not XK_KP_Enter, and 0xBA
    // gives XK_semicolon and not XK_colon. A new row for a key already listed belongs below the
    // existing one.
    for (const KeyPair& k : kKeys)
        if (k.vk == vk)
            return k.keysym;
    return NoSymbol;
}

bool IsKeypadKeysym(unsigned long keysym) {
    // IsKeypadKey is Xlib's range test on the keysym value, so it covers the digits and the
    // editing keysyms of the keypad alike.
    return IsKeypadKey(keysym) != 0;
}

} // namespace x11
