#include "tests/e2e/support/RequestRecorder.h"

#include <X11/Xlib.h>
#include <X11/Xproto.h>
#include <X11/extensions/record.h>

namespace e2e {

namespace {
void CountRequest(XPointer count, XRecordInterceptData* data) {
    if (data->category == XRecordFromClient)
        ++*reinterpret_cast<int*>(count);
    XRecordFreeData(data);
}
} // namespace

RequestRecorder::~RequestRecorder() {
    Stop();
}

bool RequestRecorder::Start(const std::string& display, int majorOpcode) {
    Stop();
    // RECORD sends what it intercepts to a connection of its own, which does nothing else.
    m_control = XOpenDisplay(display.c_str());
    m_data = XOpenDisplay(display.c_str());
    int major = 0, minor = 0;
    if (!m_control || !m_data || !XRecordQueryVersion(m_control, &major, &minor)) {
        Stop();
        return false;
    }
    XRecordRange* range = XRecordAllocRange();
    if (!range) {
        Stop();
        return false;
    }
    range->core_requests.first = static_cast<unsigned char>(majorOpcode);
    range->core_requests.last = static_cast<unsigned char>(majorOpcode);
    XRecordClientSpec clients = XRecordAllClients;
    m_context = XRecordCreateContext(m_control, 0, &clients, 1, &range, 1);
    XFree(range);
    if (!m_context) {
        Stop();
        return false;
    }
    XSync(m_control, False);
    if (!XRecordEnableContextAsync(m_data, m_context, CountRequest,
                                   reinterpret_cast<XPointer>(&m_count))) {
        Stop();
        return false;
    }
    // The context counts from here on: a request the server processes after this round trip is
    // seen.
    XSync(m_control, False);
    return true;
}

int RequestRecorder::Count() {
    if (!m_data)
        return m_count;
    // What was intercepted up to the control connection's round trip has been sent to the data
    // connection before the round trip's reply.
    XSync(m_control, False);
    XRecordProcessReplies(m_data);
    while (XPending(m_data)) {
        XEvent ignored;
        XNextEvent(m_data, &ignored);
    }
    XRecordProcessReplies(m_data);
    return m_count;
}

void RequestRecorder::Stop() {
    if (m_context && m_control) {
        XRecordDisableContext(m_control, m_context);
        XRecordFreeContext(m_control, m_context);
        XSync(m_control, False);
    }
    m_context = 0;
    if (m_data)
        XCloseDisplay(m_data);
    if (m_control)
        XCloseDisplay(m_control);
    m_data = nullptr;
    m_control = nullptr;
}

} // namespace e2e
