// The hot-key service: packed values become platform hot keys on a hidden window, presses are
// delivered to their target, a name is held once, and nothing stays behind once the last
// registration is gone.
#include "tests/watch/WatchTestSupport.h"

#include <vector>

#include "platform/core/WindowSystem.h"

namespace {

using watchtest::WatchTest;

// The stored value carries the virtual key in its low bits and the modifiers as flags from bit 16
// up, which are not the MOD_ values of Windows. Ctrl+Alt+F12 is 0x10000 | 0x40000 | 0x7B = 0x5007B
// and must come out as modifiers 3 with key 123.
constexpr DWORD kCtrl = 1u << 16;
constexpr DWORD kShift = 1u << 17;
constexpr DWORD kAlt = 1u << 18;
constexpr UINT kTestMessage = WM_USER + 7;

// A window of this process that records the messages it gets.
std::vector<MSG> g_received;
LRESULT CALLBACK RecordingProc(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam) {
    // Creating a window sends it messages too; without this filter they would be recorded and the
    // size checks would fail.
    if (msg == kTestMessage)
        g_received.push_back(MSG{hwnd, msg, wParam, lParam, 0, POINT{0, 0}});
    return DefWindowProcA(hwnd, msg, wParam, lParam);
}

class HotKeyManagerTest : public WatchTest {
protected:
    // The recorder is a global that outlives a test, so it is emptied here. The result of
    // RegisterClassA is ignored: a class still registered from an earlier test makes the call
    // fail, but has the same procedure.
    void SetUp() override {
        WatchTest::SetUp();
        g_received.clear();
        WNDCLASSA wc{};
        wc.lpfnWndProc = RecordingProc;
        wc.hInstance = GetModuleHandleA(nullptr);
        wc.lpszClassName = "HotKeyTarget";
        RegisterClassA(&wc);
    }
    static HWND MakeTarget() {
        return CreateWindowExA(0, "HotKeyTarget", "", WS_OVERLAPPED, 0, 0, 10, 10, nullptr, nullptr,
                               GetModuleHandleA(nullptr), nullptr);
    }
    static HotKeyManager& Manager() { return HotKeyManager::Instance(); }
    static const std::vector<platform::HotKeyRecord>& PlatformHotKeys() {
        return platform::WindowSystem::Get().hotKeys;
    }
};

TEST_F(HotKeyManagerTest, PacksTheModifiersOfTheStoredValue) {
    struct Case {
        DWORD value;
        UINT modifiers;
    };
    // The key is the same throughout, so a difference can come only from the flags. The last case
    // also sets bit 28, which must not leak into the modifiers: 2 | 4 | 1 = 7 is expected.
    const Case cases[] = {
        {VK_F12, 0},
        {kCtrl | VK_F12, MOD_CONTROL},
        {kShift | VK_F12, MOD_SHIFT},
        {kAlt | VK_F12, MOD_ALT},
        {kCtrl | kAlt | VK_F12, MOD_CONTROL | MOD_ALT},
        {kCtrl | kShift | kAlt | (1u << 28) | VK_F12, MOD_CONTROL | MOD_SHIFT | MOD_ALT},
    };
    HWND target = MakeTarget();
    for (const Case& c : cases) {
        AddHotKey(target, kTestMessage, 1, 2, c.value, "packing");
        ASSERT_EQ(Manager().GetCount(), 1u) << std::hex << c.value;
        const HotKeyRegistration* r = Manager().GetRegistration(0);
        EXPECT_EQ(r->m_modifiers, c.modifiers) << std::hex << c.value;
        EXPECT_EQ(r->m_key, static_cast<UINT>(VK_F12));
        EXPECT_EQ(r->m_target, target);
        ASSERT_EQ(PlatformHotKeys().size(), 1u);
        EXPECT_EQ(PlatformHotKeys()[0].modifiers, c.modifiers);
        EXPECT_EQ(PlatformHotKeys()[0].virtKey, static_cast<UINT>(VK_F12));
        EXPECT_EQ(PlatformHotKeys()[0].id, r->m_atom);
        // Frees the name and the combination for the next pass, whose AddHotKey would otherwise be
        // refused because "packing" is still held.
        RemoveHotKeys(target);
    }
}

TEST_F(HotKeyManagerTest, TheHiddenWindowIsAnUnseenPopupOfAFrameworkClass) {
    // Has to come before AddHotKey, since the window is made on first use.
    EXPECT_EQ(Manager().GetWindow(), nullptr);
    AddHotKey(MakeTarget(), kTestMessage, 0, 0, kCtrl | 'K', "window");
    HWND hidden = Manager().GetWindow();
    ASSERT_NE(hidden, nullptr);
    EXPECT_FALSE(IsWindowVisible(hidden));
    EXPECT_TRUE(GetWindowLongA(hidden, GWL_STYLE) & WS_POPUP);
    EXPECT_EQ(GetParent(hidden), nullptr);
    RECT r{};
    GetWindowRect(hidden, &r);
    EXPECT_EQ(r.left, 0);
    EXPECT_EQ(r.top, 0);
    EXPECT_EQ(r.right, 100);
    EXPECT_EQ(r.bottom, 100);
    EXPECT_EQ(GetClassLongA(hidden, GCL_STYLE), static_cast<ULONG_PTR>(CS_HREDRAW | CS_VREDRAW));
    EXPECT_EQ(GetClassLongA(hidden, GCL_HBRBACKGROUND),
              reinterpret_cast<ULONG_PTR>(GetStockObject(WHITE_BRUSH)));
    // The platform hot key belongs to the hidden window and not to the target, so WM_HOTKEY
    // arrives there and the manager passes the press on.
    EXPECT_EQ(PlatformHotKeys()[0].hwnd, hidden);
}

TEST_F(HotKeyManagerTest, APressSendsTheMessageToTheTarget) {
    HWND target = MakeTarget();
    AddHotKey(target, kTestMessage, 112, 9, kCtrl | kAlt | VK_F12, "press");
    headless::PressHotKey(MOD_CONTROL | MOD_ALT, VK_F12);
    headless::PumpUntilIdle();
    ASSERT_EQ(g_received.size(), 1u);
    EXPECT_EQ(g_received[0].hwnd, target);
    EXPECT_EQ(g_received[0].wParam, 112u);
    EXPECT_EQ(g_received[0].lParam, 9);
    // The hidden window answers WM_HOTKEY with 1; a press that matches no registration is
    // ignored.
    const HotKeyRegistration* r = Manager().GetRegistration(0);
    // The lParam of WM_HOTKEY holds the modifiers in its low word and the key in its high word.
    // Here the atom is right and the combination wrong; the next call has it the other way round.
    // Both must match, so the count stays at the one real press.
    EXPECT_EQ(
        SendMessageA(Manager().GetWindow(), WM_HOTKEY, r->m_atom, MAKELPARAM(MOD_CONTROL, VK_F11)),
        1);
    EXPECT_EQ(SendMessageA(Manager().GetWindow(), WM_HOTKEY, r->m_atom + 1,
                           MAKELPARAM(MOD_CONTROL | MOD_ALT, VK_F12)),
              1);
    EXPECT_EQ(g_received.size(), 1u);
}

TEST_F(HotKeyManagerTest, APressForATargetThatIsGoneDropsItsRegistration) {
    HWND target = MakeTarget();
    AddHotKey(target, kTestMessage, 0, 0, kCtrl | 'K', "gone");
    // The target goes without a RemoveHotKeys call, so its registration is still listed. The press
    // is where this is noticed: the entry, its platform key and its atom are then released.
    DestroyWindow(target);
    headless::PressHotKey(MOD_CONTROL, 'K');
    headless::PumpUntilIdle();
    EXPECT_EQ(Manager().GetCount(), 0u);
    EXPECT_TRUE(PlatformHotKeys().empty());
    EXPECT_EQ(GlobalFindAtomA("gone"), 0);
    EXPECT_TRUE(g_received.empty());
}

TEST_F(HotKeyManagerTest, ASecondHolderOfTheSameNameIsRefusedAndTheFirstKeepsWorking) {
    HWND first = MakeTarget(), second = MakeTarget();
    AddHotKey(first, kTestMessage, 1, 0, kCtrl | 'K', "same name");
    // A different key is used, so the shared name alone decides the refusal.
    AddHotKey(second, kTestMessage, 2, 0, kCtrl | 'L', "same name");
    EXPECT_EQ(Manager().GetCount(), 1u);
    EXPECT_EQ(PlatformHotKeys().size(), 1u);
    headless::PressHotKey(MOD_CONTROL, 'K');
    headless::PumpUntilIdle();
    ASSERT_EQ(g_received.size(), 1u);
    EXPECT_EQ(g_received[0].hwnd, first);
}

TEST_F(HotKeyManagerTest, ANameHeldByAnotherProgramIsRefused) {
    headless::HoldNameElsewhere("elsewhere", true);
    AddHotKey(MakeTarget(), kTestMessage, 0, 0, kCtrl | 'K', "elsewhere");
    EXPECT_EQ(Manager().GetCount(), 0u);
    EXPECT_TRUE(PlatformHotKeys().empty());
    headless::HoldNameElsewhere("elsewhere", false);
}

TEST_F(HotKeyManagerTest, ACombinationAnotherProgramHoldsIsRefusedAndItsAtomReleased) {
    headless::ReserveHotKeyElsewhere(MOD_CONTROL, 'K');
    AddHotKey(MakeTarget(), kTestMessage, 0, 0, kCtrl | 'K', "taken");
    EXPECT_EQ(Manager().GetCount(), 0u);
    EXPECT_EQ(GlobalFindAtomA("taken"), 0);
    // The window made for it stays until a removal leaves the list empty.
    EXPECT_NE(Manager().GetWindow(), nullptr);
    // No registration is left to remove, but the call still finds the list empty and destroys the
    // hidden window.
    RemoveHotKeys(nullptr);
    EXPECT_EQ(Manager().GetWindow(), nullptr);
}

TEST_F(HotKeyManagerTest, RemovingATargetsKeysKeepsTheOthersAndTheLastRemovalEndsEverything) {
    HWND a = MakeTarget(), b = MakeTarget();
    // The keys of one target lie on both sides of the other's, so the removal has to carry on past
    // an entry it keeps.
    AddHotKey(a, kTestMessage, 1, 0, kCtrl | 'A', "a1");
    AddHotKey(b, kTestMessage, 2, 0, kCtrl | 'B', "b1");
    AddHotKey(a, kTestMessage, 3, 0, kCtrl | 'C', "a2");
    ASSERT_EQ(Manager().GetCount(), 3u);
    // Taken while the class still exists, as is the window handle below: the last removal ends
    // both, and the old values are needed to show that they are gone.
    const MString className = Manager().GetClassName();
    RemoveHotKeys(a);
    ASSERT_EQ(Manager().GetCount(), 1u);
    EXPECT_EQ(Manager().GetRegistration(0)->m_target, b);
    EXPECT_EQ(GlobalFindAtomA("a1"), 0);
    EXPECT_EQ(GlobalFindAtomA("a2"), 0);
    HWND hidden = Manager().GetWindow();
    EXPECT_TRUE(IsWindow(hidden));

    RemoveHotKeys(b);
    EXPECT_EQ(Manager().GetCount(), 0u);
    EXPECT_FALSE(IsWindow(hidden));
    EXPECT_EQ(Manager().GetWindow(), nullptr);
    EXPECT_TRUE(PlatformHotKeys().empty());
    WNDCLASSA wc{};
    EXPECT_FALSE(GetClassInfoA(GetModuleHandleA(nullptr), className, &wc));
}

TEST_F(HotKeyManagerTest, TheEndOfTheSessionReleasesEveryKeyButKeepsTheWindow) {
    AddHotKey(MakeTarget(), kTestMessage, 0, 0, kCtrl | 'K', "session");
    HWND hidden = Manager().GetWindow();
    // A wParam of TRUE says that the session is really ending. Keys and atoms are released, but
    // the window, which is still handling this message, stays.
    SendMessageA(hidden, WM_ENDSESSION, TRUE, 0);
    EXPECT_EQ(Manager().GetCount(), 0u);
    EXPECT_TRUE(PlatformHotKeys().empty());
    EXPECT_EQ(GlobalFindAtomA("session"), 0);
    EXPECT_TRUE(IsWindow(hidden));
    // A session that goes on changes nothing.
    AddHotKey(MakeTarget(), kTestMessage, 0, 0, kCtrl | 'K', "session");
    SendMessageA(hidden, WM_ENDSESSION, FALSE, 0);
    EXPECT_EQ(Manager().GetCount(), 1u);
}

TEST_F(HotKeyManagerTest, AHiddenWindowDestroyedBehindItsBackIsMadeAgain) {
    AddHotKey(MakeTarget(), kTestMessage, 0, 0, kCtrl | 'K', "old window");
    // Null stands for every target, and TRUE keeps the window although the list is now empty;
    // RemoveHotKeys(nullptr) would have destroyed it.
    Manager().RemoveFor(nullptr, TRUE);
    HWND old = Manager().GetWindow();
    ASSERT_TRUE(IsWindow(old));
    // Destroyed directly, so the manager is left with a stale handle. AddHotKey must notice and
    // make a new window, or the press below would have no living window to arrive at.
    DestroyWindow(old);
    HWND target = MakeTarget();
    AddHotKey(target, kTestMessage, 5, 0, kCtrl | 'K', "new window");
    ASSERT_EQ(Manager().GetCount(), 1u);
    EXPECT_TRUE(IsWindow(Manager().GetWindow()));
    headless::PressHotKey(MOD_CONTROL, 'K');
    headless::PumpUntilIdle();
    ASSERT_EQ(g_received.size(), 1u);
    EXPECT_EQ(g_received[0].wParam, 5u);
}

} // namespace
