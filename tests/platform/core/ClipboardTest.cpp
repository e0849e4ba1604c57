// The clipboard calls and the primary selection on the headless desktop, which keeps both in
// the process.
#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "platform/Win.h"
#include "platform/backend/headless/Headless.h"
#include "platform/core/Platform.h"

namespace {

// Two windows, m_a and m_b, take turns with the clipboard, in the order it demands: open, empty,
// set or get, close. Block builds the movable, zero-terminated memory that CF_TEXT needs, and
// TextOf reads such memory back. A block belongs to the clipboard once SetClipboardData has
// accepted it, so a test frees only a block that was refused. The primary selection is tested
// beside it as a store of its own, which opening and emptying the clipboard leaves alone.
HGLOBAL Block(const std::string& text) {
    HGLOBAL memory = GlobalAlloc(GMEM_MOVEABLE, text.size() + 1);
    memcpy(GlobalLock(memory), text.c_str(), text.size() + 1);
    GlobalUnlock(memory);
    return memory;
}

// A null handle cannot be locked and reads as "", so a caller that must tell a missing format from
// empty text checks the handle first. The memory is unlocked but not freed, as it still belongs to
// the clipboard.
std::string TextOf(HANDLE memory) {
    const auto* p = static_cast<const char*>(GlobalLock(memory));
    std::string text = p ? p : "";
    GlobalUnlock(memory);
    return text;
}

class ClipboardTest : public ::testing::Test {
protected:
    void SetUp() override {
        headless::ResetDesktop();
        WNDCLASSA wc{};
        wc.lpfnWndProc = DefWindowProcA;
        wc.lpszClassName = "ClipboardTestWindow";
        RegisterClassA(&wc);
        m_a = CreateWindowExA(0, "ClipboardTestWindow", "a", WS_POPUP, 0, 0, 10, 10, nullptr,
                              nullptr, nullptr, nullptr);
        m_b = CreateWindowExA(0, "ClipboardTestWindow", "b", WS_POPUP, 0, 0, 10, 10, nullptr,
                              nullptr, nullptr, nullptr);
    }
    HWND m_a = nullptr;
    HWND m_b = nullptr;
};

TEST_F(ClipboardTest, TextPutByOneWindowIsReadByAnother) {
    ASSERT_TRUE(OpenClipboard(m_a));
    EXPECT_EQ(GetOpenClipboardWindow(), m_a);
    EXPECT_TRUE(EmptyClipboard());
    HGLOBAL memory = Block("45");
    // Success returns the same handle that was passed in, and from here on the block is no longer
    // the test's to free.
    EXPECT_EQ(SetClipboardData(CF_TEXT, memory), memory);
    EXPECT_TRUE(CloseClipboard());
    EXPECT_EQ(GetOpenClipboardWindow(), nullptr);
    // Ownership outlasts closing: m_a put the data there and stays the owner while no window has
    // the clipboard open.
    EXPECT_EQ(GetClipboardOwner(), m_a);
    EXPECT_TRUE(IsClipboardFormatAvailable(CF_TEXT));
    EXPECT_FALSE(IsClipboardFormatAvailable(2));

    ASSERT_TRUE(OpenClipboard(m_b));
    HANDLE read = GetClipboardData(CF_TEXT);
    ASSERT_NE(read, nullptr);
    EXPECT_EQ(TextOf(read), "45");
    EXPECT_EQ(GetClipboardData(2), nullptr);
    EXPECT_TRUE(CloseClipboard());
}

TEST_F(ClipboardTest, OneWindowAtATimeHasItOpen) {
    ASSERT_TRUE(OpenClipboard(m_a));
    EXPECT_TRUE(OpenClipboard(m_a)); // the same window again
    // Cleared so that the code read below can only come from the refused call.
    SetLastError(0);
    EXPECT_FALSE(OpenClipboard(m_b));
    EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_ACCESS_DENIED));
    // One close is enough after two opens by the same window, so opens are not counted.
    EXPECT_TRUE(CloseClipboard());
    EXPECT_TRUE(OpenClipboard(m_b));
    EXPECT_TRUE(CloseClipboard());
}

TEST_F(ClipboardTest, TheCallsNeedItOpen) {
    HGLOBAL memory = Block("x");
    SetLastError(0);
    EXPECT_FALSE(EmptyClipboard());
    EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_CLIPBOARD_NOT_OPEN));
    EXPECT_EQ(SetClipboardData(CF_TEXT, memory), nullptr);
    EXPECT_EQ(GetClipboardData(CF_TEXT), nullptr);
    EXPECT_FALSE(CloseClipboard());
    EXPECT_FALSE(IsClipboardFormatAvailable(CF_TEXT));
    GlobalFree(memory); // not taken
}

TEST_F(ClipboardTest, EmptyingDropsEveryFormatAndNewDataReplacesOld) {
    ASSERT_TRUE(OpenClipboard(m_a));
    EmptyClipboard();
    SetClipboardData(CF_TEXT, Block("first"));
    SetClipboardData(CF_TEXT, Block("second")); // the first block is freed (the sanitizer says)
    SetClipboardData(2, Block("other"));
    EXPECT_EQ(TextOf(GetClipboardData(CF_TEXT)), "second");
    // In Win32 a null handle promises the data for later. Here it gives null, the same answer as a
    // failure.
    EXPECT_EQ(SetClipboardData(CF_TEXT, nullptr), nullptr); // no delayed rendering
    EXPECT_TRUE(EmptyClipboard());
    EXPECT_EQ(GetClipboardData(CF_TEXT), nullptr);
    EXPECT_EQ(GetClipboardData(2), nullptr);
    CloseClipboard();
    EXPECT_FALSE(IsClipboardFormatAvailable(CF_TEXT));
    // With no data there is no owner, although m_a was the last window to open and empty the
    // clipboard.
    EXPECT_EQ(GetClipboardOwner(), nullptr);
}

TEST_F(ClipboardTest, APrimarySelectionIsKeptAndAFreshDesktopStartsEmpty) {
    // No selection is an empty optional, which is different from a selection of empty text.
    EXPECT_FALSE(platform::PrimarySelection().has_value());
    platform::SetPrimarySelection("picked");
    EXPECT_EQ(platform::PrimarySelection(), "picked");
    OpenClipboard(m_a);
    EmptyClipboard();
    SetClipboardData(CF_TEXT, Block("copied"));
    CloseClipboard();
    EXPECT_EQ(platform::PrimarySelection(), "picked"); // the clipboard is another thing

    headless::ResetDesktop();
    EXPECT_FALSE(platform::PrimarySelection().has_value());
    EXPECT_FALSE(IsClipboardFormatAvailable(CF_TEXT));
}

} // namespace
