// A hot-key registration holds its atom and its platform hot key, and gives both back when it
// is deleted, whether or not the registration got as far as the platform hot key.
#include "tests/watch/WatchTestSupport.h"

#include "platform/core/WindowSystem.h"
#include "watch/HotKeyRegistration.h"

namespace {

using watchtest::WatchTest;

class HotKeyRegistrationTest : public WatchTest {
protected:
    // Fills in the fields only; no atom or platform hot key is held until Register is called.
    static std::unique_ptr<HotKeyRegistration> Make(const char* name, UINT modifiers, UINT key) {
        auto r = std::make_unique<HotKeyRegistration>();
        r->m_atomName = name;
        r->m_modifiers = modifiers;
        r->m_key = key;
        return r;
    }
    static size_t PlatformHotKeys() { return platform::WindowSystem::Get().hotKeys.size(); }
};

TEST_F(HotKeyRegistrationTest, RegistersUnderItsAtomAndReleasesBothWhenDeleted) {
    HWND owner = Frame()->GetSafeHwnd();
    auto r = Make("test name", MOD_CONTROL, VK_F5);
    ASSERT_TRUE(r->Register(owner));
    EXPECT_EQ(r->m_owner, owner);
    EXPECT_NE(r->m_atom, 0);
    EXPECT_EQ(GlobalFindAtomA("test name"), r->m_atom);
    ASSERT_EQ(PlatformHotKeys(), 1u);
    EXPECT_EQ(platform::WindowSystem::Get().hotKeys[0].id, r->m_atom);
    // Deleting the object is the whole release, so whoever owns it decides how long the name and
    // the key stay taken.
    r.reset();
    EXPECT_EQ(GlobalFindAtomA("test name"), 0);
    EXPECT_EQ(PlatformHotKeys(), 0u);
}

TEST_F(HotKeyRegistrationTest, AKeyRefusedByThePlatformKeepsTheAtomUntilDeletion) {
    // The combination is taken but the name is free, so Register gets its atom and then fails on
    // the key. The owner field stays null because no key was registered, while the atom waits for
    // deletion. A caller that gives up on a failed registration must therefore still delete it.
    headless::ReserveHotKeyElsewhere(MOD_CONTROL, VK_F5);
    auto r = Make("test name", MOD_CONTROL, VK_F5);
    EXPECT_FALSE(r->Register(Frame()->GetSafeHwnd()));
    EXPECT_EQ(r->m_owner, nullptr);
    EXPECT_NE(GlobalFindAtomA("test name"), 0);
    r.reset();
    EXPECT_EQ(GlobalFindAtomA("test name"), 0);
    EXPECT_EQ(PlatformHotKeys(), 0u);
}

TEST_F(HotKeyRegistrationTest, ANameHeldByAnotherProgramIsRefusedWithoutTakingAnything) {
    headless::HoldNameElsewhere("test name", true);
    auto r = Make("test name", MOD_CONTROL, VK_F5);
    EXPECT_FALSE(r->Register(Frame()->GetSafeHwnd()));
    // The refusal comes before an atom is acquired, so the field stays 0 and there is nothing to
    // give back.
    EXPECT_EQ(r->m_atom, 0);
    EXPECT_EQ(PlatformHotKeys(), 0u);
    headless::HoldNameElsewhere("test name", false);
}

} // namespace
