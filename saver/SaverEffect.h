// SaverEffect: the base of every saver effect, and the window object of the saver window (full
// screen) or of the preview control that shows it.
//
// An effect object is the framework object of one window of the system "static" class. The
// EffectFactory makes the object and its window; the owner ends it in two steps: destroy the
// window (which stops the day timer and frees the shared canvas and the picture), then delete
// the object. Destroying the window does not delete the object.
//
// Life of an effect:
//   - Attach steps (right after the window exists): a full-screen window is made topmost when
//     the OnTop setting says so; then Start.
//   - Start reads Speed (the step interval) and Color (the background), arms the day timer
//     (id 98, which repaints the window at the first minute boundary after the date changes)
//     and invalidates the window. Every effect but the Blank Screen then loads its picture.
//   - Painting calls Draw(fromPaint = true) on the paint context. The idle processing calls
//     Step, which for an animated effect draws the next frame (Draw with fromPaint = false on
//     a window context) at most once per step interval.
//   - With input forwarding on (the controller's full-screen saver), pointer moves and key and
//     button releases go to the input sink (SaverInputSink) and the pointer stays hidden.
//   - A full-screen window with an input sink passes WM_DISPLAYCHANGE (the screen's size or its
//     monitors changed) on to the sink (SaverInputSink::OnDisplayChange).
//
// Every frame is built off screen and copied to the window in one blit. The shared canvas is a
// process-wide memory context holding the picture with a margin of background colour, built
// once by the effect that animates and released by Start, by the window's destruction and by
// the next BuildCanvas. Only one effect animates at a time (the preview is not stepped while
// a full-screen saver animates), so one canvas serves them all. The exception is the screen of
// several monitors (MonitorLayoutEffect), whose effects, one per monitor, animate together:
// each of them keeps a canvas of its own (KeepOwnCanvas), which is the shared one while it
// handles a message or steps.
//
// An effect shows what it would show on a screen of its reference size: the screen's by default,
// its monitor's in a layout of several monitors (SetReferenceScreen). A window narrower than
// that is a preview.
#pragma once

#include <memory>
#include <optional>

#include "drawing/TickStopwatch.h"
#include "platform/Win.h"
#include "platform/fw/CStatic.h"
#include "saver/PictureBitmap.h"
#include "saver/SaverInputSink.h"

class MemoryDC;
class PooledBitmap;

class SaverEffect : public CStatic {
public:
    // Timer id of the day check, and the delay of its first run after Start.
    static constexpr UINT_PTR kDayTimerId = 98;
    static constexpr UINT kFirstDayCheckMs = 3000;
    // Control id of the preview in the control panel.
    static constexpr UINT kPreviewControlId = 404;
    // Bitmap resource of the built-in picture.
    static constexpr UINT kBuiltInPictureId = 101;

    // DrawBitmap mirror bits.
    static constexpr UINT kMirrorLeftRight = 1;
    static constexpr UINT kMirrorTopBottom = 2;

    // The size at which this window shows the picture, and whether it is stretched to it.
    struct PictureSize {
        int width = 0;
        int height = 0;
        bool stretch = false;
    };

    // Runs the Setup dialog modally with `parent` as owner and returns how it ended (IDOK when
    // the user accepted and the dialog wrote the settings).
    using SetupDialogRunner = int (*)(CWnd* parent);

    // A plain effect: animated, showing nothing but its background.
    SaverEffect() = default;
    ~SaverEffect() override;

    // ---- The effect's operations -------------------------------------------------------------
    // Runs the Setup dialog; when it ends with OK, starts again with the new settings. Returns
    // whether it ended with OK.
    virtual bool Setup(CWnd* parent);
    // Initialises from the settings (the base sequence above). Effects that show the picture
    // override it: base Start, then LoadPicture, then their own starting state.
    virtual void Start();
    // Draws one frame on `dc`, the window's client area. fromPaint is true for WM_PAINT (paint
    // context), false from Step (window context). The base version draws nothing.
    virtual void Draw(HDC dc, bool fromPaint);

    // One idle step (the idle count does not matter). A still effect returns false and draws
    // nothing. An animated one returns true; it draws a frame when a step interval has passed
    // since the last one (always on the first step after Start) and asks the message loop for
    // its next idle pass at the tick the interval next allows, or at the end of the effect's
    // rest (RestEndTick) when that is later.
    // A layout of several monitors steps the effect of each.
    virtual bool Step(LONG idleCount);

    void SetBackgroundColor(COLORREF color) { m_backgroundColor = color; }
    // A layout of several monitors passes the flag on to the effect of each.
    virtual void SetInputForwarding(bool forward) { m_inputForwarding = forward; }
    void SetInputSink(SaverInputSink* sink) { m_pInputSink = sink; }
    // The size of the screen this effect stands for (its monitor's); until set, the screen's.
    // Set before the window is made.
    void SetReferenceScreen(SIZE size) { m_referenceScreen = size; }
    // From now on the effect keeps a shared canvas of its own (see above). Set before the
    // window is made.
    void KeepOwnCanvas() { m_keepsOwnCanvas = true; }
    // The saver type name id (1025 to 1040) the effect was made for.
    void SetNameId(UINT nameId) { m_nameId = nameId; }
    UINT GetNameId() const { return m_nameId; }

    // Replaces the picture by the file of the Bitmap setting or, when that is empty or cannot
    // be read, by the built-in picture. False (and no picture) when neither can be loaded.
    bool LoadPicture();
    // Deletes the picture, if any.
    void ReleasePicture();

    // Builds the shared canvas for this window: the picture at its shown size (stretched in a
    // preview) with a margin of `margin` pixels of background colour all round. Sets the canvas
    // size. False when the canvas could not be made (nothing to draw this step) or there is no
    // bitmap to put on it (the canvas then holds only the background).
    bool BuildCanvas(HDC target, int margin);
    // Frees the shared canvas if it exists.
    static void ReleaseCanvas();
    // The shared canvas's memory context, or null when there is none.
    static HDC CanvasDc();

    // Copies `bitmap` (source size sw x sh) to (x, y) of `target` at size w x h. Without mirror
    // bits: a plain copy of w x h, or stretched from sw x sh when `stretch`. With mirror bits
    // (stretch is then not consulted): stretched from sw x sh and mirrored left-right (bit 0)
    // and/or top-bottom (bit 1) within the same rectangle.
    static void DrawBitmap(HDC target, HBITMAP bitmap, int x, int y, int w, int h, int sw, int sh,
                           bool stretch, UINT mirror);

    // The picture's size in this window: its own size on the full screen; in a preview (client
    // narrower than the screen) scaled by client width / screen width and client height /
    // screen height, multiplied first, truncated, and stretched.
    PictureSize ScaledPictureSize() const;

    // Subclasses an existing full-screen window onto this object and runs the attach steps.
    bool AttachFullScreen(HWND hwnd);

    // The Setup dialog the effects run; by default one that ends at once with IDCANCEL, until
    // the program installs the real dialog. Returns the previous runner.
    static SetupDialogRunner SetSetupDialogRunner(SetupDialogRunner runner);

    // ---- State, for the owner and tests ----------------------------------------------------
    COLORREF GetBackgroundColor() const { return m_backgroundColor; }
    const PictureBitmap* GetPicture() const { return m_pPicture.get(); }
    bool IsInputForwarding() const { return m_inputForwarding; }
    bool IsAnimated() const { return m_animated; }
    int GetStepInterval() const { return m_stepInterval; }
    SaverInputSink* GetInputSink() const { return m_pInputSink; }
    int GetCanvasWidth() const { return m_canvasWidth; }
    int GetCanvasHeight() const { return m_canvasHeight; }
    int GetRememberedDay() const { return m_rememberedDay; }

protected:
    explicit SaverEffect(bool animated) : m_animated(animated) {}

    // While the effect rests (draws nothing until a tick comes), that tick; nothing otherwise.
    // The base effect never rests.
    virtual std::optional<DWORD> RestEndTick() const { return std::nullopt; }

    // The window's client size.
    SIZE ClientSize() const;
    // The size of the screen the effect stands for (see SetReferenceScreen).
    SIZE ScreenSize() const;
    // Whether this window is a preview (client narrower than the screen).
    bool IsPreview() const;
    // Draws the picture at (x, y) at its shown size `size` (stretched when the size says so).
    void DrawPicture(HDC target, int x, int y, const PictureSize& size) const;
    // Fills the whole client rectangle of `dc` with the background colour.
    void FillBackground(HDC dc) const;
    // Makes `bitmap`, selected into `dc`, the shared canvas (which takes both over). False when
    // the bitmap cannot be selected; the guards then still own both.
    static bool AdoptCanvas(MemoryDC& dc, PooledBitmap& bitmap);

    // ---- Window messages common to every effect ----------------------------------------------
    LRESULT WindowProc(UINT msg, WPARAM wParam, LPARAM lParam) override;
    int OnCreate(LPCREATESTRUCTA cs) override;
    // The standard fill. Effects that cover the whole window themselves answer without drawing.
    BOOL OnEraseBkgnd(HDC dc) override;
    void OnPaint() override;
    void OnTimer(UINT_PTR id) override;
    void OnDestroy() override;
    void OnMouseMove(UINT flags, POINT point) override;
    void OnKeyUp(UINT vk, UINT repeat, UINT flags) override;
    void OnSysKeyUp(UINT vk, UINT repeat, UINT flags) override;
    void OnLButtonUp(UINT flags, POINT point) override;
    void OnMButtonUp(UINT flags, POINT point) override;
    void OnRButtonUp(UINT flags, POINT point) override;
    BOOL OnSetCursor(HWND hwnd, UINT hitTest, UINT message) override;
    LRESULT OnNcHitTest(POINT point) override;

    // Runs the attach steps: topmost for a full-screen window when OnTop says so, then Start.
    void AttachSteps();

    COLORREF m_backgroundColor = 0;
    std::unique_ptr<PictureBitmap> m_pPicture;
    bool m_inputForwarding = false;
    bool m_animated = true;
    int m_stepInterval = 0;
    TickStopwatch m_stepStopwatch;
    SaverInputSink* m_pInputSink = nullptr;
    int m_canvasWidth = 0;
    int m_canvasHeight = 0;
    int m_rememberedDay = 0;

private:
    // While it lives, the effect's own canvas is the shared one (for an effect that keeps one;
    // nothing otherwise). Nested scopes of the same effect change nothing.
    class OwnCanvasScope;
    struct HeldCanvas {
        HDC dc = nullptr;
        HBITMAP bitmap = nullptr;
        HGDIOBJ previousBitmap = nullptr;
    };

    bool Forwarding() const { return m_inputForwarding && m_pInputSink; }
    // Asks the message loop for the idle pass of the next step.
    void RequestNextStep() const;

    std::optional<SIZE> m_referenceScreen;
    UINT m_nameId = 0;
    bool m_keepsOwnCanvas = false;
    int m_canvasScopeDepth = 0;
    // False once the object is deleted (see OwnCanvasScope).
    std::shared_ptr<bool> m_pAlive = std::make_shared<bool>(true);
    HeldCanvas m_ownCanvas;
    HeldCanvas m_canvasAside;
};
