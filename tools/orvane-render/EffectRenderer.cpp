#include "EffectRenderer.h"

#include "IdleRunner.h"

#include "platform/Win.h"
#include "platform/backend/headless/Headless.h"
#include "platform/core/Platform.h"
#include "saver/EffectFactory.h"
#include "saver/SaverEffect.h"
#include "settings/SaverSettings.h"

namespace {

constexpr const char* kPanelClass = "OrvaneRenderPanel";
constexpr int kPanelBorder = 8;

void Fill(HDC dc, const RECT& rect, COLORREF color) {
    HBRUSH brush = CreateSolidBrush(color);
    FillRect(dc, &rect, brush);
    DeleteObject(brush);
}

// The window the preview lives in, standing for the control panel.
HWND MakePanel(const RenderJob& job) {
    WNDCLASSA wc{};
    wc.lpfnWndProc = DefWindowProcA;
    wc.hInstance = GetModuleHandleA(nullptr);
    wc.hbrBackground = reinterpret_cast<HBRUSH>(COLOR_BTNFACE + 1);
    wc.lpszClassName = kPanelClass;
    WNDCLASSA existing{};
    if (!GetClassInfoA(wc.hInstance, kPanelClass, &existing) && !RegisterClassA(&wc))
        return nullptr;
    const int width = job.previewWidth + 2 * kPanelBorder;
    const int height = job.previewHeight + 2 * kPanelBorder;
    return CreateWindowExA(0, kPanelClass, "", WS_POPUP | WS_VISIBLE, (job.screenWidth - width) / 2,
                           (job.screenHeight - height) / 2, width, height, nullptr, nullptr,
                           wc.hInstance, nullptr);
}

} // namespace

std::string EffectRenderer::FramePath(const std::string& out, int index, int frames) {
    if (frames <= 1)
        return out;
    const size_t dot = out.rfind('.');
    const size_t slash = out.rfind('/');
    const bool hasExtension =
        dot != std::string::npos && (slash == std::string::npos || dot > slash);
    char number[16];
    std::snprintf(number, sizeof number, "-%04d", index);
    return hasExtension ? out.substr(0, dot) + number + out.substr(dot) : out + number;
}

void EffectRenderer::PaintDesktop(int width, int height) {
    HDC screen = GetDC(nullptr);
    if (!screen)
        return;
    Fill(screen, RECT{0, 0, width, height}, RGB(0, 128, 128));
    // A few desktop icons down the left edge.
    for (int i = 0; i < 4; ++i) {
        const int top = 16 + i * 72;
        Fill(screen, RECT{20, top, 52, top + 32}, RGB(255, 255, 255));
        Fill(screen, RECT{22, top + 2, 50, top + 12}, RGB(0, 0, 128));
        Fill(screen, RECT{12, top + 38, 60, top + 50}, RGB(0, 96, 96));
    }
    // A note window with a title bar and some text.
    const RECT frame{width / 8 + 40, height / 8, width * 5 / 8 + 40, height * 5 / 8};
    Fill(screen, frame, RGB(192, 192, 192));
    Fill(screen, RECT{frame.left + 3, frame.top + 3, frame.right - 3, frame.top + 21},
         RGB(0, 0, 128));
    const RECT client{frame.left + 4, frame.top + 24, frame.right - 4, frame.bottom - 4};
    Fill(screen, client, RGB(255, 255, 255));
    SetBkMode(screen, TRANSPARENT);
    SetTextColor(screen, RGB(255, 255, 255));
    RECT title{frame.left + 8, frame.top + 3, frame.right - 8, frame.top + 21};
    DrawTextA(screen, "Notes - Evening plans", -1, &title, DT_LEFT | DT_VCENTER | DT_SINGLELINE);
    SetTextColor(screen, RGB(0, 0, 0));
    RECT text{client.left + 8, client.top + 6, client.right - 8, client.bottom - 6};
    DrawTextA(screen,
              "Walk down to the lake before sunset.\n\nTake the thermos and the camera.\n"
              "The cabin key is under the blue pot.\n\nBack by nine.",
              -1, &text, DT_LEFT | DT_WORDBREAK);
    ReleaseDC(nullptr, screen);
}

bool EffectRenderer::Render(const RenderJob& job, std::vector<std::string>* written,
                            std::string* error) {
    std::string failedPath;
    const bool ok = Render(
        job,
        [&](HWND window, int frame) {
            const std::string path = FramePath(job.out, frame, job.frames);
            if (!platform::gdi::SaveWindowPng(window, path.c_str(), true)) {
                failedPath = path;
                return false;
            }
            written->push_back(path);
            return true;
        },
        error);
    if (!failedPath.empty())
        *error = "cannot write " + failedPath;
    return ok;
}

bool EffectRenderer::Render(const RenderJob& job, const Capture& capture, std::string* error) {
    headless::ResetDesktop(job.screenWidth, job.screenHeight);
    headless::SetMonitors(job.monitors);
    headless::PumpUntilIdle();
    headless::SetLocalTime(job.now);
    PaintDesktop(job.screenWidth, job.screenHeight);
    SaverSettings::ScreenSaver().Write(job.effect.c_str());

    HWND panel = nullptr;
    SaverEffect* effect = nullptr;
    if (job.preview) {
        panel = MakePanel(job);
        if (panel) {
            headless::PumpUntilIdle();
            const RECT place{kPanelBorder, kPanelBorder, kPanelBorder + job.previewWidth,
                             kPanelBorder + job.previewHeight};
            effect = EffectFactory(panel, place, WS_CHILD);
        }
    } else {
        effect = EffectFactory(nullptr, RECT{0, 0, job.screenWidth, job.screenHeight}, WS_POPUP);
    }
    if (!effect) {
        *error = "cannot make the window of \"" + job.effect + "\"";
        if (panel)
            DestroyWindow(panel);
        return false;
    }
    headless::PumpUntilIdle();

    bool ok = true;
    IdleRunner idle([effect](LONG count) { return effect->Step(count); });
    for (int frame = 0; frame < job.frames && ok; ++frame) {
        idle.RunFor(static_cast<DWORD>(frame == 0 ? job.atMs : job.everyMs));
        if (!capture(effect->GetSafeHwnd(), frame)) {
            *error = "cannot capture frame " + std::to_string(frame);
            ok = false;
        }
    }
    effect->DestroyWindow();
    delete effect;
    if (panel)
        DestroyWindow(panel);
    return ok;
}
