#include "saver/SaverEffect.h"

#include <cstdint>
#include <utility>

#include "caltime/CalTime.h"
#include "drawing/DrawGuards.h"
#include "drawing/ScratchBitmapPool.h"
#include "platform/core/Platform.h"
#include "settings/SaverSettings.h"

namespace {

// The shared canvas: one memory context with one pooled bitmap, for the whole program.
struct SharedCanvas {
    HDC dc = nullptr;
    HBITMAP bitmap = nullptr;
    HGDIOBJ previousBitmap = nullptr;
};
SharedCanvas g_canvas;

void Exchange(SharedCanvas& current, HDC& dc, HBITMAP& bitmap, HGDIOBJ& previous) {
    std::swap(current.dc, dc);
    std::swap(current.bitmap, bitmap);
    std::swap(current.previousBitmap, previous);
}

int NoSetupDialog(CWnd*) {
    return IDCANCEL;
}
SaverEffect::SetupDialogRunner g_setupDialog = NoSetupDialog;

int MulDivTruncate(int value, int numerator, int denominator) {
    if (denominator == 0)
        return 0;
    return static_cast<int>(static_cast<int64_t>(value) * numerator / denominator);
}

bool IsVersion30() {
    const DWORD version = GetVersion();
    return LOBYTE(LOWORD(version)) == 3 && HIBYTE(LOWORD(version)) == 0;
}

} // namespace

class SaverEffect::OwnCanvasScope {
public:
    // The effect may be gone when the scope ends: a window object that deletes itself when its
    // window is destroyed, a saver its owner ends on the input it forwarded. Only an effect that
    // keeps its own canvas is remembered, with the flag that says it still lives.
    explicit OwnCanvasScope(SaverEffect& effect) {
        if (!effect.m_keepsOwnCanvas)
            return;
        m_effect = &effect;
        m_alive = effect.m_pAlive;
        if (m_effect->m_canvasScopeDepth++ > 0)
            return;
        // Whatever canvas is current (another monitor's effect's, or none) is set aside.
        HeldCanvas& aside = m_effect->m_canvasAside;
        Exchange(g_canvas, aside.dc, aside.bitmap, aside.previousBitmap);
        HeldCanvas& own = m_effect->m_ownCanvas;
        Exchange(g_canvas, own.dc, own.bitmap, own.previousBitmap);
    }
    ~OwnCanvasScope() {
        if (!m_effect || !*m_alive || --m_effect->m_canvasScopeDepth > 0)
            return;
        HeldCanvas& own = m_effect->m_ownCanvas;
        Exchange(g_canvas, own.dc, own.bitmap, own.previousBitmap);
        HeldCanvas& aside = m_effect->m_canvasAside;
        Exchange(g_canvas, aside.dc, aside.bitmap, aside.previousBitmap);
    }
    OwnCanvasScope(const OwnCanvasScope&) = delete;
    OwnCanvasScope& operator=(const OwnCanvasScope&) = delete;

private:
    SaverEffect* m_effect = nullptr;
    std::shared_ptr<bool> m_alive;
};

SaverEffect::~SaverEffect() {
    if (m_keepsOwnCanvas && m_canvasScopeDepth > 0) {
        // Ended inside one of its own messages: its canvas is the current one. It goes back to
        // the pool, and the canvas set aside is current again, as the scope would have left it.
        ReleaseCanvas();
        Exchange(g_canvas, m_canvasAside.dc, m_canvasAside.bitmap, m_canvasAside.previousBitmap);
    } else if (m_keepsOwnCanvas && m_ownCanvas.dc) {
        // An own canvas still held (the window was never destroyed) goes back to the pool.
        OwnCanvasScope scope(*this);
        ReleaseCanvas();
    }
    *m_pAlive = false;
}

// ---- Operations ----------------------------------------------------------------------------

bool SaverEffect::Setup(CWnd* parent) {
    const bool accepted = g_setupDialog(parent) == IDOK;
    if (accepted)
        Start();
    return accepted;
}

SaverEffect::SetupDialogRunner SaverEffect::SetSetupDialogRunner(SetupDialogRunner runner) {
    SetupDialogRunner previous = g_setupDialog;
    g_setupDialog = runner ? runner : NoSetupDialog;
    return previous;
}

void SaverEffect::Start() {
    ReleaseCanvas();
    m_stepInterval = SaverSettings::ReadSpeedForEffect();
    // The stopwatch is set one interval back so that the first step after Start draws at once,
    // whatever the tick counter reads.
    m_stepStopwatch.Restart(GetTickCount() - static_cast<DWORD>(m_stepInterval));
    m_backgroundColor = static_cast<COLORREF>(SaverSettings::Color().Read());
    m_rememberedDay = CalTime().DayOfYear();
    SetTimer(kDayTimerId, kFirstDayCheckMs);
    Invalidate(TRUE);
}

void SaverEffect::Draw(HDC, bool) {}

bool SaverEffect::Step(LONG) {
    if (!m_animated)
        return false;
    OwnCanvasScope scope(*this);
    if (m_stepInterval > 0 &&
        m_stepStopwatch.ElapsedMilliseconds() < static_cast<DWORD>(m_stepInterval)) {
        RequestNextStep();
        return true;
    }
    m_stepStopwatch.Restart();
    if (HDC dc = GetDC(m_hWnd)) {
        Draw(dc, false);
        ReleaseDC(m_hWnd, dc);
    }
    RequestNextStep();
    return m_animated;
}

void SaverEffect::RequestNextStep() const {
    DWORD next =
        m_stepStopwatch.StartTick() + static_cast<DWORD>(m_stepInterval > 0 ? m_stepInterval : 0);
    // A resting effect draws nothing before its rest ends: passes until then would only wake
    // the program up for nothing, 250 times a second.
    if (const std::optional<DWORD> rest = RestEndTick())
        if (static_cast<int32_t>(*rest - next) > 0)
            next = *rest;
    platform::RequestIdleAt(next);
}

bool SaverEffect::LoadPicture() {
    ReleasePicture();
    m_pPicture = std::make_unique<PictureBitmap>();
    MProfileString setting = SaverSettings::Bitmap();
    const MString& path = setting.Read();
    if (!path.IsEmpty() && m_pPicture->LoadFromFile(path))
        return true;
    if (m_pPicture->LoadFromResource(kBuiltInPictureId))
        return true;
    m_pPicture.reset();
    return false;
}

void SaverEffect::ReleasePicture() {
    m_pPicture.reset();
}

// ---- Shared drawing services ---------------------------------------------------------------

SIZE SaverEffect::ClientSize() const {
    RECT client{0, 0, 0, 0};
    if (m_hWnd)
        ::GetClientRect(m_hWnd, &client);
    return SIZE{client.right - client.left, client.bottom - client.top};
}

SIZE SaverEffect::ScreenSize() const {
    if (m_referenceScreen)
        return *m_referenceScreen;
    return SIZE{GetSystemMetrics(SM_CXSCREEN), GetSystemMetrics(SM_CYSCREEN)};
}

bool SaverEffect::IsPreview() const {
    return ClientSize().cx < ScreenSize().cx;
}

SaverEffect::PictureSize SaverEffect::ScaledPictureSize() const {
    PictureSize size;
    if (!m_pPicture)
        return size;
    const SIZE client = ClientSize();
    const int screenWidth = ScreenSize().cx;
    const int screenHeight = ScreenSize().cy;
    size.width = m_pPicture->GetWidth();
    size.height = m_pPicture->GetHeight();
    if (client.cx < screenWidth) {
        size.width = MulDivTruncate(size.width, client.cx, screenWidth);
        size.height = MulDivTruncate(size.height, client.cy, screenHeight);
        size.stretch = true;
    }
    return size;
}

void SaverEffect::DrawPicture(HDC target, int x, int y, const PictureSize& size) const {
    if (!m_pPicture || !m_pPicture->GetBitmap())
        return;
    DrawBitmap(target, m_pPicture->GetBitmap(), x, y, size.width, size.height,
               m_pPicture->GetWidth(), m_pPicture->GetHeight(), size.stretch, 0);
}

void SaverEffect::FillBackground(HDC dc) const {
    const SIZE client = ClientSize();
    FillSolid(dc, RECT{0, 0, client.cx, client.cy}, m_backgroundColor);
}

HDC SaverEffect::CanvasDc() {
    return g_canvas.dc;
}

void SaverEffect::ReleaseCanvas() {
    if (!g_canvas.dc)
        return;
    if (g_canvas.previousBitmap)
        SelectObject(g_canvas.dc, g_canvas.previousBitmap);
    ScratchBitmapPool::Instance().Release(g_canvas.bitmap);
    DeleteDC(g_canvas.dc);
    g_canvas = SharedCanvas{};
}

bool SaverEffect::AdoptCanvas(MemoryDC& dc, PooledBitmap& bitmap) {
    HGDIOBJ previous = SelectObject(dc.Get(), bitmap.Get());
    if (!previous)
        return false;
    g_canvas.dc = dc.Take();
    g_canvas.bitmap = bitmap.Take();
    g_canvas.previousBitmap = previous;
    return true;
}

bool SaverEffect::BuildCanvas(HDC target, int margin) {
    ReleaseCanvas();
    MemoryDC canvas(target);
    if (!canvas.Ok())
        return false;
    const PictureSize size = ScaledPictureSize();
    m_canvasWidth = size.width + 2 * margin;
    m_canvasHeight = size.height + 2 * margin;
    PooledBitmap bitmap(m_canvasWidth, m_canvasHeight);
    if (!bitmap.Ok() || !AdoptCanvas(canvas, bitmap))
        return false;

    FillSolid(g_canvas.dc, RECT{0, 0, m_canvasWidth, m_canvasHeight}, m_backgroundColor);
    if (!m_pPicture || !m_pPicture->GetBitmap())
        return false;
    DrawBitmap(g_canvas.dc, m_pPicture->GetBitmap(), margin, margin, m_canvasWidth - 2 * margin,
               m_canvasHeight - 2 * margin, m_pPicture->GetWidth(), m_pPicture->GetHeight(),
               size.stretch, 0);
    return true;
}

void SaverEffect::DrawBitmap(HDC target, HBITMAP bitmap, int x, int y, int w, int h, int sw, int sh,
                             bool stretch, UINT mirror) {
    MemoryDC source(target);
    if (!source.Ok())
        return;
    ScopedSelect select(source.Get(), bitmap);
    if (!select.Ok())
        return;
    if (mirror == 0 && !stretch) {
        BitBlt(target, x, y, w, h, source.Get(), 0, 0, SRCCOPY);
    } else if (mirror == 0) {
        StretchBlt(target, x, y, w, h, source.Get(), 0, 0, sw, sh, SRCCOPY);
    } else {
        const bool leftRight = (mirror & kMirrorLeftRight) != 0;
        const bool topBottom = (mirror & kMirrorTopBottom) != 0;
        StretchBlt(target, leftRight ? x + w : x, topBottom ? y + h : y, leftRight ? -w : w,
                   topBottom ? -h : h, source.Get(), 0, 0, sw, sh, SRCCOPY);
    }
}

// ---- Window side ---------------------------------------------------------------------------

bool SaverEffect::AttachFullScreen(HWND hwnd) {
    if (!SubclassWindow(hwnd))
        return false;
    AttachSteps();
    return true;
}

void SaverEffect::AttachSteps() {
    RECT rect{};
    ::GetWindowRect(m_hWnd, &rect);
    // Only a top-level window can be topmost: the effects of a layout of several monitors are
    // children of the full-screen window, which is.
    const bool child = (::GetWindowLongA(m_hWnd, GWL_STYLE) & WS_CHILD) != 0;
    if (!child && rect.right >= GetSystemMetrics(SM_CXSCREEN)) {
        MProfileBool onTop = SaverSettings::OnTop();
        if (onTop.Read() && !IsVersion30())
            SetWindowPos(m_hWnd, HWND_TOPMOST, 0, 0, 0, 0,
                         SWP_NOACTIVATE | SWP_NOMOVE | SWP_NOSIZE);
    }
    Start();
}

LRESULT SaverEffect::WindowProc(UINT msg, WPARAM wParam, LPARAM lParam) {
    // The saver window shows no image of its own. The static control would take any image it
    // is given and repaint (and erase) the whole window, which the cursor request below would
    // then cause at every pointer move.
    if (msg == STM_SETIMAGE)
        return 0;
    // A change of the monitors reaches the full-screen window (a top-level one); its sink lays
    // the saver out again or ends it.
    if (msg == WM_DISPLAYCHANGE && m_pInputSink &&
        !(::GetWindowLongA(m_hWnd, GWL_STYLE) & WS_CHILD)) {
        m_pInputSink->OnDisplayChange();
        return 0;
    }
    OwnCanvasScope scope(*this);
    return CStatic::WindowProc(msg, wParam, lParam);
}

int SaverEffect::OnCreate(LPCREATESTRUCTA cs) {
    const int result = CStatic::OnCreate(cs);
    if (result != -1)
        AttachSteps();
    return result;
}

BOOL SaverEffect::OnEraseBkgnd(HDC dc) {
    FillBackground(dc);
    return TRUE;
}

void SaverEffect::OnPaint() {
    PAINTSTRUCT paint;
    HDC dc = BeginPaint(m_hWnd, &paint);
    if (dc)
        Draw(dc, true);
    EndPaint(m_hWnd, &paint);
}

void SaverEffect::OnTimer(UINT_PTR id) {
    if (id != kDayTimerId)
        return;
    const CalTime now;
    const int day = now.DayOfYear();
    if (day != m_rememberedDay) {
        m_rememberedDay = day;
        Invalidate(FALSE);
    }
    // Fire again at the start of the next minute.
    SetTimer(kDayTimerId, static_cast<UINT>(60 - now.second) * 1000);
}

void SaverEffect::OnDestroy() {
    KillTimer(kDayTimerId);
    ReleaseCanvas();
    ReleasePicture();
    CStatic::OnDestroy();
}

void SaverEffect::OnMouseMove(UINT flags, POINT point) {
    if (Forwarding())
        m_pInputSink->OnMouseMove(flags, point);
}

void SaverEffect::OnKeyUp(UINT vk, UINT repeat, UINT flags) {
    if (Forwarding())
        m_pInputSink->OnKeyUp(vk, repeat, flags);
}

void SaverEffect::OnSysKeyUp(UINT vk, UINT repeat, UINT flags) {
    if (Forwarding())
        m_pInputSink->OnSysKeyUp(vk, repeat, flags);
}

void SaverEffect::OnLButtonUp(UINT flags, POINT point) {
    if (Forwarding())
        m_pInputSink->OnLButtonUp(flags, point);
}

void SaverEffect::OnMButtonUp(UINT flags, POINT point) {
    if (Forwarding())
        m_pInputSink->OnMButtonUp(flags, point);
}

void SaverEffect::OnRButtonUp(UINT flags, POINT point) {
    if (Forwarding())
        m_pInputSink->OnRButtonUp(flags, point);
}

BOOL SaverEffect::OnSetCursor(HWND hwnd, UINT hitTest, UINT message) {
    if (m_inputForwarding) {
        // No cursor is set, so the pointer the controller hid stays hidden.
        SendMessage(STM_SETIMAGE, IMAGE_CURSOR, 0);
        return TRUE;
    }
    return CStatic::OnSetCursor(hwnd, hitTest, message);
}

LRESULT SaverEffect::OnNcHitTest(POINT) {
    return HTCLIENT;
}
