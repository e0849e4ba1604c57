// The display control classes are registered by static objects in the controls library, before
// main runs. This binary refers to nothing of the registrar's own file: the classes are there
// only if the library made the linker keep it.
#include <gtest/gtest.h>

#include "controls/DisplayClasses.h"
#include "controls/DisplayControlClass.h"
#include "controls/StatusLine.h"
#include "platform/Win.h"
#include "platform/ui/Install.h"

namespace {

TEST(DisplayClassRegistrarTest, RegisteredTheClassesBeforeMain) {
    EXPECT_TRUE(DisplayClassesRegistered());
    EXPECT_TRUE(ColorClassRegistered());
}

TEST(DisplayClassRegistrarTest, CopiedTheControlLibrarysStaticClassNotThePlainOne) {
    // Made at start-up, before any application object installed the control library. (The
    // test main's fresh desktop has forgotten the classes themselves, but not what they copy.)
    platform::ui::Install();
    WNDCLASSA system{};
    ASSERT_TRUE(GetClassInfoA(nullptr, "static", &system));
    EXPECT_EQ(DisplayControlClass<StatusLine>::StaticProc(), system.lpfnWndProc);
}

} // namespace
