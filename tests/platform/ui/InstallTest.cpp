#include "platform/ui/Install.h"

#include <gtest/gtest.h>

#include "platform/Win.h"
#include "platform/backend/headless/Headless.h"

namespace {

platform::ui::FrameLoaders g_taken;
int g_handOvers = 0;

void Take(const platform::ui::FrameLoaders& loaders) {
    g_taken = loaders;
    ++g_handOvers;
}

TEST(UiInstallTest, TheFrameHookTakesTheLoadersWhenInstalledAndOnEveryInstall) {
    headless::ResetDesktop();
    platform::ui::Install();
    g_handOvers = 0;
    // Installed after the library: the loaders come at once.
    platform::ui::FrameHook previous = platform::ui::SetFrameHook(Take);
    EXPECT_EQ(g_handOvers, 1);
    ASSERT_NE(g_taken.loadMenu, nullptr);
    ASSERT_NE(g_taken.loadAccelerators, nullptr);
    ASSERT_NE(g_taken.translateAccelerator, nullptr);
    // A table that does not exist loads as none.
    EXPECT_EQ(g_taken.loadMenu(65000), nullptr);
    EXPECT_EQ(g_taken.loadAccelerators(65000), nullptr);
    platform::ui::Install();
    EXPECT_EQ(g_handOvers, 2);
    EXPECT_EQ(platform::ui::SetFrameHook(previous), Take);
}

} // namespace
