// A program of the application framework that the end-to-end tests start: a main frame of class
// "E2EApp" shown with the show state the program was started with, nothing else (no timers, so
// between events it waits without a deadline). Its icon (resource 1, which the frame sets with
// WM_SETICON after its window exists) is 16 pixels of kIcon16 and 32 pixels of kIcon32. It
// reports on its standard output:
//   APP READY show=N cwd=DIR     once its main window is shown (N: m_nCmdShow)
//   QUERYENDSESSION, ENDSESSION 1, DESTROYED, EXITINSTANCE   as the session ends
#include <cstdint>
#include <cstdio>
#include <unistd.h>
#include <vector>

#include "platform/core/ResourceTable.h"
#include "platform/fw/CFrameWnd.h"
#include "platform/fw/CWinApp.h"

namespace {

PLATFORM_STRING(1, "E2E App");

// The icon's colours (0xAARRGGBB), as the end-to-end tests expect them.
constexpr uint32_t kIcon16 = 0xFFC02020;
constexpr uint32_t kIcon32 = 0xFF2040C0;

void Put16(std::vector<uint8_t>& out, uint32_t v) {
    out.push_back(static_cast<uint8_t>(v));
    out.push_back(static_cast<uint8_t>(v >> 8));
}
void Put32(std::vector<uint8_t>& out, uint32_t v) {
    Put16(out, v & 0xFFFF);
    Put16(out, v >> 16);
}

// An .ICO file of two 32-bit images filled with their colours.
std::vector<uint8_t> IconFile() {
    const std::pair<int, uint32_t> images[] = {{16, kIcon16}, {32, kIcon32}};
    std::vector<std::vector<uint8_t>> bodies;
    for (auto [side, argb] : images) {
        std::vector<uint8_t> body;
        Put32(body, 40);
        Put32(body, static_cast<uint32_t>(side));
        Put32(body, static_cast<uint32_t>(side * 2));
        Put16(body, 1);
        Put16(body, 32);
        for (int i = 0; i < 6; ++i)
            Put32(body, 0);
        for (int i = 0; i < side * side; ++i)
            Put32(body, argb);
        body.insert(body.end(), static_cast<size_t>(4 * side), 0); // the AND mask: all shown
        bodies.push_back(body);
    }
    std::vector<uint8_t> file;
    Put16(file, 0);
    Put16(file, 1);
    Put16(file, 2);
    uint32_t offset = 6 + 16 * 2;
    for (size_t k = 0; k < 2; ++k) {
        file.push_back(static_cast<uint8_t>(images[k].first));
        file.push_back(static_cast<uint8_t>(images[k].first));
        Put16(file, 0);
        Put16(file, 1);
        Put16(file, 32);
        Put32(file, static_cast<uint32_t>(bodies[k].size()));
        Put32(file, offset);
        offset += static_cast<uint32_t>(bodies[k].size());
    }
    for (const auto& body : bodies)
        file.insert(file.end(), body.begin(), body.end());
    return file;
}

void Report(const char* line) {
    printf("%s\n", line);
    fflush(stdout);
}

class AppFrame : public CFrameWnd {
public:
    BOOL PreCreateWindow(CREATESTRUCTA& cs) override {
        WNDCLASSA wc{};
        if (!GetClassInfoA(GetModuleHandleA(nullptr), "E2EApp", &wc)) {
            wc.lpfnWndProc = AfxWndProc;
            wc.hInstance = GetModuleHandleA(nullptr);
            wc.hbrBackground = CreateSolidBrush(RGB(0, 128, 0));
            wc.lpszClassName = "E2EApp";
            RegisterClassA(&wc);
        }
        cs.lpszClass = "E2EApp";
        cs.x = 200;
        cs.y = 150;
        cs.cx = 240;
        cs.cy = 160;
        return CFrameWnd::PreCreateWindow(cs);
    }

protected:
    BOOL OnQueryEndSession() override {
        Report("QUERYENDSESSION");
        return TRUE;
    }
    void OnEndSession(BOOL ending) override {
        Report(ending ? "ENDSESSION 1" : "ENDSESSION 0");
        CFrameWnd::OnEndSession(ending);
    }
    void OnDestroy() override {
        Report("DESTROYED");
        CFrameWnd::OnDestroy();
    }
};

class E2EApp : public CWinApp {
public:
    BOOL InitInstance() override {
        auto* frame = new AppFrame;
        m_pMainWnd = frame;
        if (!frame->LoadFrame(1, WS_OVERLAPPED | WS_CAPTION | WS_SYSMENU | WS_MINIMIZEBOX))
            return FALSE;
        frame->ShowWindow(m_nCmdShow);
        char cwd[512] = {};
        if (!getcwd(cwd, sizeof cwd))
            cwd[0] = 0;
        printf("APP READY show=%d cwd=%s\n", m_nCmdShow, cwd);
        fflush(stdout);
        return TRUE;
    }
    int ExitInstance() override {
        Report("EXITINSTANCE");
        return CWinApp::ExitInstance();
    }
};

E2EApp g_app;

} // namespace

int main() {
    static const std::vector<uint8_t> icon = IconFile();
    platform::AddResource({14, nullptr, 1, nullptr, icon.data(), // RT_GROUP_ICON
                           static_cast<uint32_t>(icon.size()), 0});
    return AfxWinMain();
}
