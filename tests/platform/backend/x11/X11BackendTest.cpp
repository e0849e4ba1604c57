// What the X11 backend decides without a display: which messages may cross to another process.
// Anyone on a display can send a client message, so only messages whose parameters are plain
// values pass; a message that would carry a pointer never does.
#include <gtest/gtest.h>

#include "platform/backend/x11/X11Backend.h"
#include "platform/core/WinConst.h"

namespace {

struct MessageCase {
    UINT msg;
    WPARAM wParam;
    bool crosses;
};

TEST(X11BackendTest, OnlyValueMessagesCrossProcesses) {
    const MessageCase cases[] = {
        {0xC000, 0, true},
        {0xC123, 0, true},
        {0xFFFF, 0, true},
        {WM_NULL, 0, true},
        {WM_CLOSE, 0, true},
        {WM_SYSCOMMAND, SC_CLOSE, true},
        {WM_SYSCOMMAND, SC_RESTORE, true},
        {WM_SYSCOMMAND, SC_MINIMIZE, true},
        {WM_SETTEXT, 0, false},
        {WM_GETTEXT, 64, false},
        {WM_CREATE, 0, false},
        {WM_NCCREATE, 0, false},
        {WM_WINDOWPOSCHANGED, 0, false},
        {WM_PAINT, 0, false},
        {WM_DESTROY, 0, false},
        {WM_USER, 0, false},
        {WM_USER + 100, 0, false},
        {WM_SYSCOMMAND, 0xF140, false},
        {0x10000, 0, false},
    };
    for (const MessageCase& c : cases)
        EXPECT_EQ(x11::X11Backend::CrossesProcesses(c.msg, c.wParam), c.crosses)
            << std::hex << "message 0x" << c.msg << " wParam 0x" << c.wParam;
}

} // namespace
