// The control gallery on a real X server: it opens, its controls answer real clicks and keys
// (a check box, an edit field, a push button), its menu opens from the menu bar and a
// mnemonic chooses Exit, which ends the program.
#include <cstdio>
#include <gtest/gtest.h>
#include <map>
#include <string>

#include "tests/e2e/support/E2ETest.h"

namespace e2e {
namespace {

class UiGalleryTest : public E2ETest {
protected:
    // Starts the gallery and reads where its controls are.
    void Open() {
        m_gallery = &StartProgram(BinDir() + "/ui-gallery", {"--interactive"});
        for (;;) {
            std::optional<std::string> line = m_gallery->WaitForLine("", 10000);
            ASSERT_TRUE(line) << m_gallery->Output();
            if (*line == "READY")
                break;
            char name[32];
            int x = 0, y = 0;
            if (sscanf(line->c_str(), "AT %31s %d %d", name, &x, &y) == 3)
                m_at[name] = {x, y};
        }
        m_xid = m_x.WaitForClass("VELKControlGallery", 5000);
        ASSERT_NE(m_xid, 0u);
        ASSERT_TRUE(WaitUntil([&] { return m_x.Viewable(m_xid); }, 5000));
    }
    void ClickAt(const std::string& name) {
        auto [x, y] = m_at.at(name);
        m_x.MovePointer(x, y);
        m_x.Click(1);
    }
    ChildProcess* m_gallery = nullptr;
    unsigned long m_xid = 0;
    std::map<std::string, std::pair<int, int>> m_at;
};

TEST_F(UiGalleryTest, OpensAndItsControlsAnswerRealClicksAndKeys) {
    Open();
    ASSERT_TRUE(m_at.count("check") && m_at.count("edit") && m_at.count("push") &&
                m_at.count("menu-file"));
    EXPECT_EQ(m_x.Title(m_xid), "VELK Control Gallery");

    // The check box: a click checks it, another clears it.
    ClickAt("check");
    EXPECT_TRUE(m_gallery->WaitForLine("CHECK on", 5000)) << m_gallery->Output();
    ClickAt("check");
    EXPECT_TRUE(m_gallery->WaitForLine("CHECK off", 5000)) << m_gallery->Output();

    // The edit field takes typed characters at the end of its text.
    ClickAt("edit");
    // Keys go where the focus is when they arrive: wait until the click has moved it.
    ASSERT_TRUE(m_gallery->WaitForLine("FOCUS edit", 5000)) << m_gallery->Output();
    m_x.Tap("End");
    m_x.Tap("x");
    std::optional<std::string> edit = m_gallery->WaitForLine("EDIT", 5000);
    ASSERT_TRUE(edit) << m_gallery->Output();
    EXPECT_EQ(*edit, "EDIT C:\\PICS\\SUN.BMPx");

    ClickAt("push");
    EXPECT_TRUE(m_gallery->WaitForLine("PUSHED", 5000)) << m_gallery->Output();

    // The File menu opens from the menu bar; its mnemonic x chooses Exit.
    ClickAt("menu-file");
    Screenshot before = m_x.TakeScreenshot();
    EXPECT_TRUE(WaitUntil(
        [&] {
            // A popup menu window appears over the gallery.
            return m_x.Stacking().size() > 1 || !(m_x.TakeScreenshot() == before);
        },
        3000));
    m_x.Tap("x");
    EXPECT_TRUE(m_gallery->WaitForLine("EXIT", 5000)) << m_gallery->Output();
    std::optional<int> status = m_gallery->WaitExit(5000);
    ASSERT_TRUE(status);
    EXPECT_EQ(*status, 0);
}

} // namespace
} // namespace e2e
