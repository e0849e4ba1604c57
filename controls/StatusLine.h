// StatusLine: the one-line text panel of window class VELKDIL32, with a sunken 3-D frame, drawn
// flicker-free through an off-screen bitmap. The date, time and elapsed-timer displays are
// StatusLines that compute their own text.
//
// Objects are made by the window class (DisplayControlClass): one per window, on its first
// message, deleted after its last. Other code reaches the object through its window
// (CWnd::FromHandlePermanent, say of a dialog's control). The shown text is the creation
// request's window text until SetText changes it; WM_SETTEXT does not change what is shown.
//
// A paint covers every pixel: the face colour (COLOR_BTNFACE), the frame (a COLOR_BTNSHADOW top
// and left edge, a white bottom and right edge, inset 3 pixels from the sides and 1 from top and
// bottom), and the text in the parent's font, aligned by the window's static style (SS_RIGHT,
// else SS_CENTER, else left; SS_NOPREFIX shows '&' literally), vertically centred on one line or
// word-wrapped when the text holds a line break. Nothing is drawn while no part of the control
// can be seen. Colours come from the program's system colour cache.
#pragma once

#include "mlib/MString.h"
#include "platform/fw/CStatic.h"

constexpr const char* kStatusLineClassName = "VELKDIL32";

class StatusLine : public CStatic {
public:
    StatusLine() = default;

    // Shows `text`: stored, the whole control invalidated without erasing and repainted at once.
    void SetText(const char* text);
    const MString& GetText() const { return m_text; }
    // The text colour of the next paint; 0 means the system's COLOR_BTNTEXT (so pure black cannot
    // be chosen). No repaint of its own.
    void SetTextColor(COLORREF color) { m_textColor = color; }
    COLORREF GetTextColor() const { return m_textColor; }
    // Rebuilds and shows the text. The plain status line only repaints what it has.
    virtual void Refresh();

    // Where the text is drawn: the client rectangle less the frame and its insets (5 pixels on
    // the left, 6 on the right, 2 at the top and at the bottom with the default frame).
    RECT TextRect() const;

protected:
    int OnCreate(LPCREATESTRUCTA cs) override;
    LRESULT OnNcHitTest(POINT point) override;
    void OnSize(UINT type, int cx, int cy) override;
    void OnMove(int x, int y) override;
    BOOL OnEraseBkgnd(HDC dc) override;
    void OnPaint() override;
    void PostNcDestroy() override { delete this; }

    // Measures `text` as the control would draw it (the parent's font on a context of the
    // window). False when no device context can be had.
    bool MeasureText(const char* text, int* width) const;
    // The width of TextRect().
    int AvailableTextWidth() const;

private:
    void Draw(HDC dc, const RECT& client) const;
    UINT DrawTextFlags() const;
    HFONT ParentFont() const;

    MString m_text;
    COLORREF m_textColor = 0;
    bool m_frameOn = true;
    int m_horizontalInset = 3;
    int m_verticalInset = 1;
    int m_shadowWidth = 1;
    int m_highlightWidth = 1;
};
