// The clipboard and the primary selection with the real program and another X client (xclip):
// text the other client holds is pasted into the time-out field, and text copied or selected
// there is read by the other client.
#include <gtest/gtest.h>

#include <X11/Xlib.h>

#include <chrono>
#include <fstream>
#include <thread>

#include "tests/e2e/support/ProgramTest.h"

namespace e2e {
namespace {

class ClipboardTest : public ProgramTest {
protected:
    // Whether some client owns the selection `name`.
    bool Owned(const char* name) {
        Atom selection = XInternAtom(m_x.Display(), name, False);
        return XGetSelectionOwner(m_x.Display(), selection) != None;
    }

    // xclip holding `text` as the CLIPBOARD selection (in the foreground, so the test ends it).
    void OfferWithXclip(const std::string& text) {
        const std::string path = m_configDir + "/offered.txt";
        std::ofstream(path) << text;
        StartProgram("/usr/bin/xclip", {"-quiet", "-selection", "clipboard", "-i", path},
                     ChildProcess::Errors::Capture);
        ASSERT_TRUE(WaitUntil([&] { return Owned("CLIPBOARD"); }, 5000));
    }

    // What `xclip -o` reads from the selection ("clipboard" or "primary").
    std::string ReadWithXclip(const std::string& selection) {
        ChildProcess& xclip = StartProgram("/usr/bin/xclip", {"-o", "-selection", selection},
                                           ChildProcess::Errors::Capture);
        xclip.WaitExit(5000);
        return xclip.Output();
    }

    // Clicks the time-out field and selects its whole text.
    void SelectTimeoutField() {
        auto g = m_x.Geometry(m_main);
        ASSERT_TRUE(g);
        m_x.MovePointer(g->x + kFieldX, g->y + kFieldY);
        m_x.Click(1);
        std::this_thread::sleep_for(std::chrono::milliseconds(200));
        m_x.Tap("Home");
        m_x.Key("Shift_L", true);
        m_x.Tap("End");
        m_x.Key("Shift_L", false);
    }

    void WithControl(const std::string& key) {
        m_x.Key("Control_L", true);
        m_x.Tap(key);
        m_x.Key("Control_L", false);
    }

    // The time-out field, in the main window's client coordinates.
    static constexpr int kFieldX = 95;
    static constexpr int kFieldY = 224;
};

TEST_F(ClipboardTest, TextFromAnotherProgramIsPastedAndTextCopiedHereIsReadThere) {
    WriteSettings({{"Timeout", "10"}, {"ScreenSaver", "Blank Screen"}});
    StartOrvane();
    OfferWithXclip("45");

    // Ctrl+V replaces the selected "10"; leaving the field stores the new time-out.
    SelectTimeoutField();
    WithControl("v");
    m_x.Tap("Tab");
    EXPECT_TRUE(WaitUntil([&] { return Setting("Timeout") == "45"; }, 5000))
        << "Timeout=" << Setting("Timeout");

    // Text that is no number is refused by the field: it keeps "45" (read back below).
    OfferWithXclip("4x");
    SelectTimeoutField();
    WithControl("v");

    // Selecting makes the text the primary selection; Ctrl+C puts it on the clipboard.
    SelectTimeoutField();
    EXPECT_TRUE(WaitUntil([&] { return ReadWithXclip("primary") == "45"; }, 5000))
        << ReadWithXclip("primary");
    WithControl("c");
    EXPECT_TRUE(WaitUntil([&] { return ReadWithXclip("clipboard") == "45"; }, 5000))
        << ReadWithXclip("clipboard");
    m_x.Tap("Tab");
    EXPECT_EQ(Setting("Timeout"), "45");
}

// A text too long for one request comes in pieces (INCR, as xclip sends anything above its
// chunk size): the pieces are put together and the field takes the first line.
TEST_F(ClipboardTest, ALongTextComesInPiecesAndItsFirstLineIsPasted) {
    WriteSettings({{"Timeout", "10"}, {"ScreenSaver", "Blank Screen"}});
    StartOrvane();
    OfferWithXclip("77\n" + std::string(3 << 20, '9'));
    SelectTimeoutField();
    WithControl("v");
    m_x.Tap("Tab");
    EXPECT_TRUE(WaitUntil([&] { return Setting("Timeout") == "77"; }, 10000))
        << "Timeout=" << Setting("Timeout");
}

} // namespace
} // namespace e2e
