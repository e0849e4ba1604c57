// The keysym <-> virtual-key table: every key the platform names maps both ways, and keys that
// share a virtual key (both cases, left and right modifiers, keypad editing keys) agree.
#include <X11/keysym.h>
#include <gtest/gtest.h>

#include "platform/backend/x11/KeyTable.h"
#include "platform/core/WinConst.h"

namespace {

// The tests check the table in both directions, keysym to virtual key and back, with 0 as the
// answer for "none" each way. Many keysyms may lead to one virtual key, so the way back has to
// settle on one of them. That is why the round trip is checked starting from the virtual key, and
// the preferred keysyms are listed in a test of their own.
constexpr unsigned long kNoSymbol = 0;

struct KeyCase {
    unsigned long keysym;
    UINT vk;
};

TEST(KeyTableTest, MapsKeysymsToVirtualKeys) {
    // Keysyms that share a key stand as separate rows with the same result: semicolon and colon
    // both give 0xBA, and keypad Home gives the same VK_HOME as the Home key.
    const KeyCase cases[] = {
        {XK_a, 'A'},
        {XK_A, 'A'},
        {XK_z, 'Z'},
        {XK_Z, 'Z'},
        {XK_0, '0'},
        {XK_9, '9'},
        {XK_F1, VK_F1},
        {XK_F12, VK_F12},
        {XK_F13, VK_F13},
        {XK_F24, VK_F24},
        {XK_Left, VK_LEFT},
        {XK_Up, VK_UP},
        {XK_Right, VK_RIGHT},
        {XK_Down, VK_DOWN},
        {XK_Home, VK_HOME},
        {XK_End, VK_END},
        {XK_Prior, VK_PRIOR},
        {XK_Next, VK_NEXT},
        {XK_Insert, VK_INSERT},
        {XK_Delete, VK_DELETE},
        {XK_BackSpace, VK_BACK},
        {XK_Tab, VK_TAB},
        {XK_ISO_Left_Tab, VK_TAB},
        {XK_Return, VK_RETURN},
        {XK_Escape, VK_ESCAPE},
        {XK_space, VK_SPACE},
        {XK_Pause, VK_PAUSE},
        {XK_Print, VK_SNAPSHOT},
        {XK_Shift_L, VK_SHIFT},
        {XK_Shift_R, VK_SHIFT},
        {XK_Control_L, VK_CONTROL},
        {XK_Control_R, VK_CONTROL},
        {XK_Alt_L, VK_MENU},
        {XK_Alt_R, VK_MENU},
        {XK_Caps_Lock, VK_CAPITAL},
        {XK_Num_Lock, VK_NUMLOCK},
        {XK_Scroll_Lock, VK_SCROLL},
        {XK_Super_L, VK_LWIN},
        {XK_Menu, VK_APPS},
        {XK_KP_0, VK_NUMPAD0},
        {XK_KP_9, VK_NUMPAD9},
        {XK_KP_Add, VK_ADD},
        {XK_KP_Enter, VK_RETURN},
        {XK_KP_Home, VK_HOME},
        {XK_KP_Delete, VK_DELETE},
        {XK_semicolon, 0xBA},
        {XK_colon, 0xBA},
        {XK_equal, 0xBB},
        {XK_comma, 0xBC},
        {XK_minus, 0xBD},
        {XK_period, 0xBE},
        {XK_slash, 0xBF},
        {XK_grave, 0xC0},
        {XK_bracketleft, 0xDB},
        {XK_backslash, 0xDC},
        {XK_bracketright, 0xDD},
        {XK_apostrophe, 0xDE},
        {XK_quotedbl, 0xDE},
    };
    for (const KeyCase& c : cases)
        EXPECT_EQ(x11::VirtualKeyFromKeysym(c.keysym), c.vk) << std::hex << c.keysym;
}

TEST(KeyTableTest, KeysWithoutAVirtualKeyGiveZero) {
    // F24 is the last function key with a virtual key, so F25 is the first one past the end.
    const unsigned long keysyms[] = {kNoSymbol, XK_F25, XK_eacute, XK_Multi_key};
    for (unsigned long keysym : keysyms)
        EXPECT_EQ(x11::VirtualKeyFromKeysym(keysym), 0u) << std::hex << keysym;
}

TEST(KeyTableTest, EveryVirtualKeyWithAKeysymMapsBack) {
    // Counts the keys that were really compared. Without it, a reverse lookup that always answered
    // 0 would skip every round and pass.
    int mapped = 0;
    // Starts at 1 because 0 means "no virtual key".
    for (UINT vk = 1; vk < 256; ++vk) {
        unsigned long keysym = x11::KeysymFromVirtualKey(vk);
        if (keysym == kNoSymbol)
            continue;
        ++mapped;
        // The opposite trip would not hold: XK_Shift_R gives VK_SHIFT, which leads back to
        // XK_Shift_L.
        EXPECT_EQ(x11::VirtualKeyFromKeysym(keysym), vk) << "vk " << vk;
    }
    // Letters, digits, F1-F24 and the named keys.
    EXPECT_GE(mapped, 26 + 10 + 24 + 40);
}

TEST(KeyTableTest, GrabsLookUpTheUnshiftedKeysym) {
    // Where several keysyms share a virtual key, this fixes the one that is given back: the small
    // letter, the left modifier, the editing key outside the keypad, and semicolon instead of
    // colon.
    const KeyCase cases[] = {
        {XK_k, 'K'},          {XK_1, '1'},
        {XK_F12, VK_F12},     {XK_Shift_L, VK_SHIFT},
        {XK_Home, VK_HOME},   {XK_Delete, VK_DELETE},
        {XK_semicolon, 0xBA},
    };
    for (const KeyCase& c : cases)
        EXPECT_EQ(x11::KeysymFromVirtualKey(c.vk), c.keysym) << "vk " << c.vk;
}

// The virtual key cannot tell these apart, since XK_KP_Home and XK_Home both become VK_HOME. The
// question has to be put to the keysym.
TEST(KeyTableTest, TellsKeypadKeys) {
    EXPECT_TRUE(x11::IsKeypadKeysym(XK_KP_7));
    EXPECT_TRUE(x11::IsKeypadKeysym(XK_KP_Home));
    EXPECT_FALSE(x11::IsKeypadKeysym(XK_7));
    EXPECT_FALSE(x11::IsKeypadKeysym(XK_Home));
}

} // namespace
