// The density an X desktop sets for its programs (Xft.dpi in the root window's resource
// database, as xrdb and the desktops' settings daemons write it), read by the X11 backend from a
// real server (a private Xvfb).
#include <gtest/gtest.h>

#include <string>

// After GoogleTest: Xlib's None macro would break its headers.
#include <X11/Xatom.h>
#include <X11/Xlib.h>

#include "platform/backend/x11/X11DesktopDensity.h"
#include "tests/e2e/support/XvfbServer.h"

namespace {

class DesktopDensityTest : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(m_server.Start(320, 240)) << m_server.Error();
        m_setter = XOpenDisplay(m_server.Display().c_str());
        ASSERT_NE(m_setter, nullptr);
    }
    void TearDown() override {
        if (m_setter)
            XCloseDisplay(m_setter);
    }

    // Writes the resource database as xrdb does; an empty text removes it.
    void SetResources(const std::string& text) {
        Window root = DefaultRootWindow(m_setter);
        if (text.empty())
            XDeleteProperty(m_setter, root, XA_RESOURCE_MANAGER);
        else
            XChangeProperty(m_setter, root, XA_RESOURCE_MANAGER, XA_STRING, 8, PropModeReplace,
                            reinterpret_cast<const unsigned char*>(text.data()),
                            static_cast<int>(text.size()));
        XSync(m_setter, False);
    }

    // What a program connecting now reads.
    int DpiOfANewConnection() {
        Display* display = XOpenDisplay(m_server.Display().c_str());
        EXPECT_NE(display, nullptr);
        if (!display)
            return 0;
        const int dpi = x11::ReadDesktopDpi(display);
        XCloseDisplay(display);
        return dpi;
    }

    e2e::XvfbServer m_server;
    Display* m_setter = nullptr;
};

TEST_F(DesktopDensityTest, XftDpiIsReadRoundedAndAnUnusableValueIgnored) {
    struct Case {
        const char* resources;
        int dpi;
    };
    const Case cases[] = {
        {"", 96},
        {"Xft.dpi:\t192\n", 192},
        {"Xcursor.size: 48\nXft.antialias: 1\nXft.dpi: 143.9\nXft.hinting: 1\n", 144},
        {"*dpi: 120\n", 120},
        {"Xft.dpi: 2000\n", 96},
        {"Xft.dpi: large\n", 96},
        {"Xft.rgba: rgb\n", 96},
    };
    for (const Case& c : cases) {
        SetResources(c.resources);
        EXPECT_EQ(DpiOfANewConnection(), c.dpi) << '"' << c.resources << '"';
    }
}

TEST_F(DesktopDensityTest, AProgramKeepsTheValueItStartedWith) {
    SetResources("Xft.dpi: 144\n");
    Display* running = XOpenDisplay(m_server.Display().c_str());
    ASSERT_NE(running, nullptr);
    SetResources("Xft.dpi: 192\n");
    EXPECT_EQ(x11::ReadDesktopDpi(running), 144);
    EXPECT_EQ(DpiOfANewConnection(), 192);
    XCloseDisplay(running);
}

} // namespace
