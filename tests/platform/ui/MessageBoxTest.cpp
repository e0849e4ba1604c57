// The message box: its buttons, results, keys, icon and owner.
#include "UiTestSupport.h"

using uitest::ModalScript;

namespace {

// Opens real modal boxes with MessageBoxA and checks them from the inside. Each ModalScript is
// built before its box, because the call does not return until a step has answered the box. The
// steps store what they see in locals captured by reference, and the expectations after the call
// compare those with what was asked for.
class MessageBoxTest : public uitest::UiTest {};

TEST_F(MessageBoxTest, ButtonsAndTheirResults) {
    struct Case {
        UINT type;
        std::vector<int> ids;
        UINT key; // pressed in the box
        int result;
    };
    const Case cases[] = {
        {MB_OK, {IDOK}, VK_RETURN, IDOK},
        {MB_OK, {IDOK}, VK_ESCAPE, IDOK},
        {MB_OKCANCEL, {IDOK, IDCANCEL}, VK_ESCAPE, IDCANCEL},
        {MB_YESNO, {IDYES, IDNO}, VK_RETURN, IDYES},
        {MB_YESNO | MB_DEFBUTTON2, {IDYES, IDNO}, VK_RETURN, IDNO},
        {MB_YESNOCANCEL, {IDYES, IDNO, IDCANCEL}, 'N', IDNO},
        {MB_ABORTRETRYIGNORE, {IDABORT, IDRETRY, IDIGNORE}, 'R', IDRETRY},
        {MB_RETRYCANCEL, {IDRETRY, IDCANCEL}, VK_ESCAPE, IDCANCEL},
    };
    for (const Case& c : cases) {
        std::vector<int> found;
        ModalScript script({ModalScript::Do([&](HWND box) {
            // Probes all seven ids, so a button too many fails the case just as a missing one
            // does.
            for (int id : {IDOK, IDCANCEL, IDABORT, IDRETRY, IDIGNORE, IDYES, IDNO})
                if (GetDlgItem(box, id))
                    found.push_back(id);
            // Letters are typed in lower case and pick a button by its mnemonic: 'N' is sent as
            // "n" and gives IDNO. VK_RETURN (13) and VK_ESCAPE (27) lie below 'A' and go through
            // Key.
            if (c.key >= 'A' && c.key <= 'Z')
                headless::Type(std::string(1, static_cast<char>(tolower(static_cast<int>(c.key)))));
            else
                uitest::Key(c.key);
        })});
        EXPECT_EQ(MessageBoxA(nullptr, "Text", "Title", c.type), c.result) << c.type;
        std::sort(found.begin(), found.end());
        std::vector<int> want = c.ids;
        // Order does not count: MB_YESNOCANCEL lists 6, 7, 2 while the probe finds 2, 6, 7.
        std::sort(want.begin(), want.end());
        EXPECT_EQ(found, want) << c.type;
    }
}

TEST_F(MessageBoxTest, TheOwnerWaitsAndTheBoxShowsItsTextTitleAndIcon) {
    HWND owner = CreateWindowExA(0, "static", "owner", WS_POPUP | WS_VISIBLE, 0, 0, 200, 100,
                                 nullptr, nullptr, nullptr, nullptr);
    std::string caption, text;
    bool ownerDisabled = false;
    bool hasIcon = false;
    ModalScript script({ModalScript::Do([&](HWND box) {
        caption = uitest::TextOf(box);
        text = uitest::TextOf(GetDlgItem(box, 0xFFFF));
        // Has to be read while the box is open, since the owner is enabled again by the time
        // MessageBoxA returns.
        ownerDisabled = !IsWindowEnabled(owner);
        hasIcon = GetDlgItem(box, 0xFFF0) != nullptr;
        EXPECT_EQ(GetWindow(box, GW_OWNER), owner);
        uitest::Click(GetDlgItem(box, IDOK));
    })});
    EXPECT_EQ(MessageBoxA(owner, "The file C:\\X.BMP cannot be located.", "VELK",
                          MB_OK | MB_ICONEXCLAMATION),
              IDOK);
    EXPECT_EQ(caption, "VELK");
    EXPECT_EQ(text, "The file C:\\X.BMP cannot be located.");
    EXPECT_TRUE(ownerDisabled);
    EXPECT_TRUE(hasIcon);
    EXPECT_TRUE(IsWindowEnabled(owner));
    // A null caption reads "Error"; text with '&' keeps it.
    ModalScript script2({ModalScript::Do([&](HWND box) {
        // Overwrites the "VELK" of the first box, so the last check sees this box's caption.
        caption = uitest::TextOf(box);
        uitest::Key(VK_RETURN);
    })});
    MessageBoxA(nullptr, "A & B", nullptr, MB_OK);
    EXPECT_EQ(caption, "Error");
}

} // namespace
