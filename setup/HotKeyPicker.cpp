/*
 * Converts a packed hot key to and from a drop-down list of key names, a one-character edit field
 * and modifier check boxes. The list index is the link between them: FillHotKeyList appends the
 * names in table order, SetHotKeyControls selects the index whose table entry matches the key, and
 * GetHotKeyControls turns the index back into a key through the same table. The list therefore has
 * to be filled before a value is shown. Nothing is kept here between calls; the value and the box
 * handles travel in the caller's HotKeyFields.
 */
#include "setup/HotKeyPicker.h"

#include "mlib/MString.h"
#include "platform/core/Platform.h"

// The order must match the strings the list is filled from, since only the index ties a name to
// its key. Entry 0 is 0, so choosing "None" reads back as no key.
const uint16_t HotKeyKeyTable[kHotKeyKeyCount] = {
    0,                                                                 // None
    VK_BACK,                                                           // Backspace
    VK_CAPITAL,                                                        // Caps Lock
    VK_DOWN,                                                           // Down
    VK_END,                                                            // End
    VK_RETURN,                                                         // Enter
    VK_HOME,                                                           // Home
    VK_INSERT,                                                         // Insert
    VK_LEFT,                                                           // Left
    VK_NUMLOCK,                                                        // Num Lock
    VK_NEXT,                                                           // Page Down
    VK_PRIOR,                                                          // Page Up
    VK_RIGHT,                                                          // Right
    VK_SPACE,                                                          // Space
    VK_TAB,                                                            // Tab
    VK_UP,                                                             // Up
    112,        113, 114, 115, 116, 117, 118, 119, 120, 121, 122, 123, // F1 to F12
    124,        125, 126, 127, 128, 129, 130, 131, 132, 133, 134, 135, // F13 to F24
};

namespace {

bool HasWindow(const CComboBox* comboBox) {
    return comboBox && ::IsWindow(comboBox->m_hWnd);
}

// Pairs a check box, picked by member pointer, with its bit, so showing and reading a value loop
// over the same pairs.
struct Box {
    HWND HotKeyFields::*field;
    uint32_t bit;
};
constexpr Box kBoxes[] = {
    {&HotKeyFields::ctrlBox, kHotKeyCtrlBit},
    {&HotKeyFields::shiftBox, kHotKeyShiftBit},
    {&HotKeyFields::altBox, kHotKeyAltBit},
    {&HotKeyFields::fourthBox, kHotKeyFourthBit},
};

// Virtual-key codes of letters are their upper-case ASCII codes, so a typed 'a' (97) has to become
// 65. Characters outside a to z pass unchanged.
unsigned char UpperCase(unsigned char ch) {
    return ch >= 'a' && ch <= 'z' ? static_cast<unsigned char>(ch - 'a' + 'A') : ch;
}

} // namespace

bool FillHotKeyList(CComboBox* comboBox, UINT firstStringId) {
    if (!HasWindow(comboBox) || firstStringId == 0)
        return false;
    for (UINT id = firstStringId;; ++id) {
        MString name(id);
        if (name.IsEmpty() || name == " ")
            break;
        comboBox->AddString(name);
    }
    comboBox->SetCurSel(0);
    comboBox->LimitText(1);
    return true;
}

bool SetHotKeyControls(CComboBox* comboBox, const HotKeyFields* fields) {
    if (!HasWindow(comboBox) || !fields)
        return false;
    for (const Box& box : kBoxes)
        if (HWND h = fields->*box.field)
            ::SendMessageA(h, BM_SETCHECK, (fields->value & box.bit) ? BST_CHECKED : BST_UNCHECKED,
                           0);
    // Drops the selection FillHotKeyList made; otherwise a key missing from the table would leave
    // that entry selected and the check after the loop would not notice.
    comboBox->SetCurSel(-1);
    const uint32_t key = fields->value & kHotKeyCodeMask;
    for (int i = 0; i < kHotKeyKeyCount; ++i)
        if (HotKeyKeyTable[i] == key) {
            comboBox->SetCurSel(i);
            break;
        }
    if (comboBox->GetCurSel() < 0) {
        const char text[2] = {static_cast<char>(key & 0xFF), '\0'};
        comboBox->SetWindowText(text);
    }
    return true;
}

bool IsHotKeyValueReachable(uint32_t value) {
    const UINT key = value & kHotKeyCodeMask;
    if (key == 0)
        return true;
    // Only the three modifier bits are translated; bit 28 is no modifier and is left out of the
    // question.
    UINT modifiers = 0;
    if (value & kHotKeyCtrlBit)
        modifiers |= MOD_CONTROL;
    if (value & kHotKeyShiftBit)
        modifiers |= MOD_SHIFT;
    if (value & kHotKeyAltBit)
        modifiers |= MOD_ALT;
    return platform::IsHotKeyReachable(modifiers, key);
}

bool GetHotKeyControls(CComboBox* comboBox, HotKeyFields* fields) {
    if (!HasWindow(comboBox) || !fields)
        return false;
    fields->value = 0;
    char text[4] = {};
    ::GetWindowTextA(comboBox->m_hWnd, text, sizeof text);
    // One character alone counts as typed and wins over the list. A name such as "F1" has a second
    // character, so it falls through to the selection; four bytes of buffer are enough to tell the
    // two apart.
    if (text[0] && !text[1]) {
        fields->value = UpperCase(static_cast<unsigned char>(text[0]));
    } else {
        const int index = comboBox->GetCurSel();
        if (index >= 0 && index < kHotKeyKeyCount)
            fields->value = HotKeyKeyTable[index];
    }
    // Modifiers without a key are dropped here, so checked boxes alone still give exactly 0.
    if (fields->value == 0)
        return true;
    for (const Box& box : kBoxes)
        if (HWND h = fields->*box.field)
            if (::SendMessageA(h, BM_GETCHECK, 0, 0) == BST_CHECKED)
                fields->value |= box.bit;
    return true;
}
